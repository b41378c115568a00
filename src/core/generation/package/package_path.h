#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui.h"

namespace tovrel::generation {

/// The path box's text while no path is chosen.
inline constexpr std::string_view kPathBoxHint =
    "点‘更改’可设置数据包保存位置，如不设置，默认保存在桌面！";
/// The folder on the desktop that takes packages when no path is chosen.
inline constexpr std::string_view kDefaultPackageFolderName = "Tovrel生成数据包";
/// Shown (title "提示") when a chosen path gives no file name to name the pictures after.
inline constexpr std::string_view kCheckFileNameText = "请检查文件名是否正确！";
inline constexpr std::string_view kPathMessageTitle = "提示";

/// Where a run writes its package: the path box's text (the CSV file), the PackageFolder and the
/// PackageName, from which the PictureFolder follows. Safe to use from several threads;
/// observers get the new box text after each change, on the thread that made it.
class PackagePath {
public:
    using Observer = std::function<void(const std::string& box_text)>;

    /// A path box that holds the hint.
    PackagePath() = default;
    PackagePath(const PackagePath&) = delete;
    PackagePath& operator=(const PackagePath&) = delete;

    /// The path box's text.
    std::string box_text() const;
    /// True when the box holds exactly the hint (no path chosen).
    bool holds_hint() const;
    /// True when the box is empty (a rejected choice emptied it).
    bool empty() const;

    /// "更改": puts the chosen path into the box (".csv" appended when the whole path has no
    /// full stop) and takes the PackageFolder and PackageName from it. When the file name gives
    /// no PackageName, shows "请检查文件名是否正确！" and empties the box; returns false then.
    bool choose(std::string_view chosen, Ui& ui);

    /// Puts the default path into the box: desktop/"Tovrel生成数据包"/"csv" + seconds + ".csv",
    /// creating that folder when it is missing. False with a reason when it cannot be created;
    /// the box holds the path either way.
    bool choose_default(const std::filesystem::path& desktop, std::string_view seconds,
                        std::string* error = nullptr);

    /// Puts the hint back into the box; PackageFolder and PackageName stay.
    void reset_hint();

    /// The package file: the box's text as a path.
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
    void set_box(std::string text, std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::string m_box{kPathBoxHint};
    std::filesystem::path m_folder;
    std::string m_name;

    std::mutex m_observers_mutex;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_next_handle = 1;
};

}  // namespace tovrel::generation
