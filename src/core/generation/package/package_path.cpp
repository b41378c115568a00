/*
 * Holds where a run writes its package: the chosen file text, the package folder and the package
 * name under one mutex, and the observers under a second mutex. choose() and choose_default()
 * split a path into folder and name and record the choice through set_choice(), which notifies the
 * observers. forget_choice() clears only the choice, so the folder, name and picture folder keep
 * their last values.
 */
#include "core/generation/package/package_path.h"

#include <system_error>
#include <utility>

namespace tovrel::generation {
namespace {

constexpr std::string_view kCsvExtension = ".csv";
constexpr std::string_view kDefaultFilePrefix = "csv";

// The folder part of a path text: everything up to its last separator.
std::filesystem::path folder_of(const std::string& text) {
    // The trailing separator is kept, so D:\out\items gives D:\out\; text with no separator gives
    // an empty folder.
    const auto cut = text.rfind(std::filesystem::path::preferred_separator);
    return cut == std::string::npos ? std::filesystem::path{}
                                    : std::filesystem::path(text.substr(0, cut + 1));
}

// The file-name part of a path text: everything after its last separator.
std::string file_name_of(const std::string& text) {
    const auto cut = text.rfind(std::filesystem::path::preferred_separator);
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

}  // namespace

PackagePath::Choice PackagePath::chosen() const {
    std::lock_guard lock(m_mutex);
    return m_chosen;
}

bool PackagePath::none_chosen() const {
    std::lock_guard lock(m_mutex);
    return !m_chosen.has_value();
}

// Unlike none_chosen(), true only after choose() rejected a name, never before any choice.
bool PackagePath::empty() const {
    std::lock_guard lock(m_mutex);
    return m_chosen.has_value() && m_chosen->empty();
}

bool PackagePath::choose(std::string_view chosen, Ui& ui) {
    std::string text(chosen);
    // A full stop anywhere, even in a folder name, stops .csv from being appended: D:\a.b\items
    // keeps a file name with no extension, so the name is empty and the choice is rejected.
    if (text.find('.') == std::string::npos) {
        text += kCsvExtension;
    }
    const std::string file_name = file_name_of(text);
    const auto stop = file_name.rfind('.');
    // Everything before the file name's last full stop: items.csv gives items, .csv gives an empty
    // name.
    const std::string name = stop == std::string::npos ? std::string{} : file_name.substr(0, stop);
    {
        std::unique_lock lock(m_mutex);
        m_folder = folder_of(text);
        m_name = name;
        set_choice(name.empty() ? std::string{} : text, lock);
    }
    if (name.empty()) {
        ui.show_message(kPathMessageTitle, kCheckFileNameText);
        return false;
    }
    return true;
}

bool PackagePath::choose_default(const std::filesystem::path& desktop, std::string_view seconds,
                                 std::string* error) {
    const auto folder = desktop / std::string(kDefaultPackageFolderName);
    std::error_code failure;
    // An existing folder counts as made; otherwise it is created, and a failure only fills *error.
    const bool made = std::filesystem::is_directory(folder, failure) ||
                      std::filesystem::create_directories(folder, failure);
    if (!made && error != nullptr) {
        *error = folder.string() + "：" + failure.message();
    }
    // With seconds 42 the file is csv42.csv inside the default folder.
    const std::string name = std::string(kDefaultFilePrefix) + std::string(seconds);
    const auto file = folder / (name + std::string(kCsvExtension));
    std::unique_lock lock(m_mutex);
    m_folder = folder;
    m_name = name;
    set_choice(file.string(), lock);
    return made;
}

void PackagePath::forget_choice() {
    std::unique_lock lock(m_mutex);
    set_choice(std::nullopt, lock);
}

std::filesystem::path PackagePath::file() const {
    std::lock_guard lock(m_mutex);
    return m_chosen.value_or(std::string{});
}

std::filesystem::path PackagePath::package_folder() const {
    std::lock_guard lock(m_mutex);
    return m_folder;
}

std::string PackagePath::package_name() const {
    std::lock_guard lock(m_mutex);
    return m_name;
}

std::filesystem::path PackagePath::picture_folder() const {
    std::lock_guard lock(m_mutex);
    return m_folder / m_name;
}

int PackagePath::on_changed(Observer observer) {
    std::lock_guard lock(m_observers_mutex);
    const int handle = m_next_handle++;
    m_observers.emplace_back(handle, std::move(observer));
    return handle;
}

void PackagePath::remove_observer(int handle) {
    std::lock_guard lock(m_observers_mutex);
    std::erase_if(m_observers, [handle](const auto& entry) { return entry.first == handle; });
}

// Unlocks the state before notifying, so observers may read this object, and passes them a copy
// taken under the lock. Observers run under the observer mutex, so they must not call on_changed()
// or remove_observer().
void PackagePath::set_choice(Choice choice, std::unique_lock<std::mutex>& lock) {
    m_chosen = std::move(choice);
    const Choice now = m_chosen;
    lock.unlock();
    std::lock_guard observers(m_observers_mutex);
    for (const auto& [handle, observer] : m_observers) {
        observer(now);
    }
}

}  // namespace tovrel::generation
