/*
 * Loads and saves four keys of section DL_PIC (import folder, request spacing, proxy, proxy
 * password) and turns the saved values into the request politeness settings. Loading puts the raw
 * file text into the controls and only checked values into Settings. Saving checks the controls in
 * order and stops at the first bad value with a message; write puts a key in the file only when it
 * is on or already present. The proxy password is kept in an owner-only file beside the ini, and
 * apply_politeness joins it back onto the parsed proxy.
 */
#include "core/settings/import_and_network_settings.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "core/platform/file_io.h"
#include "core/platform/replace_file.h"
#include "core/settings/import_folder_setting.h"
#include "core/settings/ini_file.h"
#include "core/settings/option_form_names.h"
#include "core/text/markers.h"
#include "core/web/proxy_address.h"

namespace tovrel::settings {
namespace {

constexpr std::string_view kSection = "DL_PIC";
constexpr std::string_view kInfoTitle = "信息：";
// Read back for a missing key: no value can hold a line break.
constexpr std::string_view kMissing = "\n";

// Every read uses the empty fallback, so a missing key and an empty value both come back as "".
std::string read(const std::filesystem::path& ini, std::string_view key) {
    return read_ini_value(ini, kSection, key);
}

// A spacing from the file: a whole number of milliseconds up to the limit, else off.
int delay_from_file(std::string_view text) {
    text = text::trim_spaces(text);
    int value = 0;
    // Example: " 1500 " gives 1500, while "1.5", "-3", "70000" and "" give 0. from_chars must
    // consume the whole trimmed text, and the value must lie within 0..kMaxRequestDelayMs.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxRequestDelayMs)
        return 0;
    return value;
}

// The proxy's password is a secret: it lives in a file of its own beside options.ini that only
// its owner may read, never in options.ini, which is shared and shown freely.
constexpr std::string_view kPasswordFileName = "proxy_password";

// With ini "cfg/options.ini" the file is "cfg/proxy_password"; an ini with no parent folder gives
// the relative path "proxy_password".
std::filesystem::path password_file(const std::filesystem::path& ini) {
    return ini.parent_path() / kPasswordFileName;
}

std::string read_password(const std::filesystem::path& ini) {
    // The password file wins whenever read_file returns bytes, even when it is empty. The ini key
    // is consulted only when the read gives nullopt.
    if (std::optional<std::string> bytes = platform::read_file(password_file(ini)))
        return std::move(*bytes);
    // A password someone wrote into options.ini by hand still counts.
    return read(ini, kProxyPasswordBox.ini_key);
}

bool write_password(const std::filesystem::path& ini, std::string_view password) {
    const auto file = password_file(ini);
    // An empty password means no file. Removal errors are ignored, and success is judged by the
    // file being gone afterwards.
    if (password.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return !std::filesystem::exists(file, ignored);
    }
    // The null error pointer drops the reason, so the caller learns only true or false.
    return platform::replace_file_contents(file, password, nullptr,
                                           platform::FileAccess::OwnerOnly);
}

std::string proxy_setting(std::string_view text) {
    text = text::trim_spaces(text);
    // A proxy that parse_proxy rejects counts as off, while the control keeps the raw text so the
    // user can correct it.
    return web::parse_proxy(text) ? std::string(text) : std::string();
}

}  // namespace

void load_import_and_network_settings(const std::filesystem::path& ini, OptionControls& controls,
                                      Settings& values) {
    controls.import_folder = read(ini, kImportFolderBox.ini_key);
    // A folder that fails windows_import_folder counts as off in Settings, though the control
    // still shows what the file holds.
    values.import_folder = windows_import_folder(controls.import_folder).value_or(std::string());

    const int delay = delay_from_file(read(ini, kRequestDelayBox.ini_key));
    controls.request_delay_ms = delay;
    values.request_delay_ms = delay;

    controls.proxy = read(ini, kProxyBox.ini_key);
    values.proxy = proxy_setting(controls.proxy);
    controls.proxy_password = read_password(ini);
    values.proxy_password = controls.proxy_password;
}

ImportAndNetworkSave save_import_and_network_settings(const std::filesystem::path& ini,
                                                      const OptionControls& controls,
                                                      Settings& values, Ui& ui, bool& all_written) {
    // A key that is off is written only over a value already in the file.
    auto write = [&](std::string_view key, std::string_view value) {
        // kMissing can never be a stored value, so getting it back means the key is absent. In
        // that case an empty value skips the write and the file keeps its bytes.
        if (value.empty() && read_ini_value(ini, kSection, key, kMissing) == kMissing)
            return;
        // A failed write only clears all_written; the later keys are still saved.
        if (!write_ini_value(ini, kSection, key, value))
            all_written = false;
    };

    const std::string_view folder = text::trim_spaces(controls.import_folder);
    std::string import_folder;
    // An empty box is off and skips the check. A non-empty one is stored in its normalised form,
    // e.g. "d:/x" becomes "D:\x\".
    if (!folder.empty()) {
        const auto checked = windows_import_folder(folder);
        if (!checked) {
            ui.show_message(kInfoTitle, kBadImportFolderText);
            // Returning here leaves this key and every later key unwritten, and their Settings
            // values unchanged.
            return ImportAndNetworkSave::BadImportFolder;
        }
        import_folder = *checked;
    }
    write(kImportFolderBox.ini_key, import_folder);
    values.import_folder = import_folder;

    // The spacing is clamped, not rejected: -5 saves as 0 (off) and 90000 saves as 60000.
    const int delay = std::clamp(controls.request_delay_ms, 0, kMaxRequestDelayMs);
    write(kRequestDelayBox.ini_key, delay == 0 ? std::string() : std::to_string(delay));
    values.request_delay_ms = delay;

    const std::string_view proxy = text::trim_spaces(controls.proxy);
    if (!proxy.empty()) {
        const auto parsed = web::parse_proxy(proxy);
        if (!parsed) {
            ui.show_message(kInfoTitle, web::kBadProxyText);
            return ImportAndNetworkSave::BadProxy;
        }
        // A proxy text holding a password is refused so that the password never reaches
        // options.ini. The import folder and spacing are already saved by this point.
        if (!parsed->password.empty()) {
            ui.show_message(kInfoTitle, kProxyPasswordApartText);
            return ImportAndNetworkSave::BadProxy;
        }
    }
    write(kProxyBox.ini_key, proxy);
    values.proxy = std::string(proxy);
    // A password an older options.ini held in the clear is taken out of it.
    write(kProxyPasswordBox.ini_key, {});
    // The password is saved as typed, without trimming, and an empty one deletes the password
    // file.
    if (!write_password(ini, controls.proxy_password))
        all_written = false;
    values.proxy_password = controls.proxy_password;
    return ImportAndNetworkSave::Saved;
}

void apply_politeness(const Settings& values, web::Politeness& politeness) {
    politeness.set_delay(std::chrono::milliseconds(values.request_delay_ms));
    std::optional<web::ProxyAddress> proxy;
    // The proxy text is parsed again here; text that does not parse gives no proxy at all.
    if (!values.proxy.empty())
        proxy = web::parse_proxy(values.proxy);
    // A password inside the proxy text takes precedence; the stored password fills in only when
    // the parsed proxy has none.
    if (proxy && proxy->password.empty())
        proxy->password = values.proxy_password;
    politeness.set_proxy(std::move(proxy));
}

}  // namespace tovrel::settings
