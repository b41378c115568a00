#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"

namespace tovrel::generation {

/// What a path box shows while no path is chosen.
inline constexpr std::string_view kPathBoxHint =
    "点‘更改’可设置数据包保存位置，如不设置，默认保存在桌面！";
/// The folder on the desktop that takes packages when no path is chosen.
inline constexpr std::string_view kDefaultPackageFolderName = "Tovrel生成数据包";
/// Shown (title "提示") when a chosen path gives no file name to name the pictures after.
inline constexpr std::string_view kCheckFileNameText = "请检查文件名是否正确！";
inline constexpr std::string_view kPathMessageTitle = "提示";

/// Where a run writes its package: the chosen CSV file (none until a path is chosen), the
/// PackageFolder and the PackageName, from which the PictureFolder follows. Safe to use from
/// several threads; observers get the new choice after each change, on the thread that made it.
class PackagePath {
public:
    /// Nothing: no path chosen (a run takes the default); "": a rejected choice emptied it.
    using Choice = std::optional<std::string>;
    using Observer = std::function<void(const Choice& choice)>;

    /// No path chosen.
    PackagePath() = default;
    PackagePath(const PackagePath&) = delete;
    PackagePath& operator=(const PackagePath&) = delete;

    /// The chosen path as its text.
    Choice chosen() const;
    /// True while no path is chosen.
    bool none_chosen() const;
    /// True when a rejected choice left an empty path.
    bool empty() const;

    /// "更改": takes the chosen path (".csv" appended when the whole path has no full stop) and
    /// the PackageFolder and PackageName from it. When the file name gives no PackageName, shows
    /// "请检查文件名是否正确！" and leaves an empty path; returns false then.
    bool choose(std::string_view chosen, Ui& ui);

    /// Chooses the default path: desktop/"Tovrel生成数据包"/"csv" + seconds + ".csv", creating
    /// that folder when it is missing. False with a reason when it cannot be created; the path
    /// is chosen either way.
    bool choose_default(const std::filesystem::path& desktop, std::string_view seconds,
                        std::string* error = nullptr);

    /// Forgets the chosen path, so that the next run takes a new default; PackageFolder and
    /// PackageName stay.
    void forget_choice();

    /// The package file: the chosen path; empty when none is chosen.
    std::filesystem::path file() const;
    /// The folder of the package file.
    std::filesystem::path package_folder() const;
    /// The package file's name without its extension.
    std::string package_name() const;
    /// PackageFolder / PackageName: the folder that takes the run's pictures.
    std::filesystem::path picture_folder() const;

    /// Registers an observer of the box text; returns a handle for remove_observer.
    int on_changed(Observer observer);
    /// Unregisters an observer.
    void remove_observer(int handle);

private:
    void set_choice(Choice choice, std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    Choice m_chosen;
    std::filesystem::path m_folder;
    std::string m_name;

    std::mutex m_observers_mutex;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_next_handle = 1;
};

}  // namespace tovrel::generation
