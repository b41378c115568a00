/*
 * Reads and writes the options.ini settings: it builds the default file from the key table, loads
 * the file into the OptionControls and Settings values, and saves them back key by key. Callers
 * pass only a key name from option_form_names.h, and section_of finds its section in kSettingKeys.
 * ensure_settings_file writes the default text only when no regular file exists. load_settings
 * maps file strings to controls with per-key fallbacks. save_settings writes in page order and
 * stops at the first missing choice, so later keys keep their old file values. Both end by handing
 * the import-folder and network keys to the import_and_network_settings functions.
 */
#include "core/settings/settings.h"

#include <optional>
#include <system_error>

#include "core/platform/replace_file.h"
#include "core/platform/run_paths.h"
#include "core/settings/import_and_network_settings.h"
#include "core/settings/ini_file.h"
#include "core/settings/option_form_names.h"
#include "core/text/codepage.h"

namespace tovrel::settings {
namespace {

constexpr std::string_view kOptionsSection = "DL_PIC";
constexpr std::string_view kSaveSection = "SAVE";
constexpr std::string_view kTrue = "真";
constexpr std::string_view kFalse = "假";

// One key of options.ini; a nullopt default makes default_settings_file leave the key out.
struct SettingKey {
    std::string_view section;
    std::string_view key;
    std::optional<std::string_view> default_value;  // nullopt: not in the default file
};

// Every key of the file, in file order, with the value the default file gives it.
// clang-format off
constexpr SettingKey kSettingKeys[] = {
    {kOptionsSection, "download",    kTrue},
    {kOptionsSection, "taobao_only", kFalse},  // written by default, read by nothing
    {kOptionsSection, "fall",        "3"},
    {kOptionsSection, "qcl",         "1"},
    {kOptionsSection, "qcllr",       ""},
    {kOptionsSection, "zly",         "2"},
    {kOptionsSection, "xsby",        "2"},
    {kOptionsSection, "bmby",        std::nullopt},
    {kOptionsSection, "qccx",        std::nullopt},
    {kOptionsSection, "zdyzbb",      std::nullopt},
    {kSaveSection,    "type",        "5"},
};
// clang-format on

std::string_view section_of(std::string_view key) {
    // Linear lookup by key name alone, so key names must be unique across sections; "type" gives
    // SAVE, while a key not in the table, such as "proxy" or "request_delay", falls through to
    // DL_PIC.
    for (const SettingKey& entry : kSettingKeys) {
        if (entry.key == key) {
            return entry.section;
        }
    }
    return kOptionsSection;
}

std::string read_key(const std::filesystem::path& ini, std::string_view key,
                     std::string_view fallback = {}) {
    return read_ini_value(ini, section_of(key), key, fallback);
}

// The file keeps the variant as its version number; only exactly "4" reads as 4.X.
PackageVariant variant_from_file(std::string_view value) {
    // A missing key reads as "", which gives Taobao5 and so agrees with the default "type=5".
    return value == "4" ? PackageVariant::Taobao4 : PackageVariant::Taobao5;
}

std::string_view file_value_of(PackageVariant variant) {
    return variant == PackageVariant::Taobao4 ? "4" : "5";
}

}  // namespace

std::filesystem::path settings_path(const std::filesystem::path& home) {
    return platform::RunPaths(home).settings_file();
}

// A header line is written whenever an entry's section differs from the last one written, so keys
// of one section must stay together in the table; the result is "[DL_PIC]", download=真,
// taobao_only=假, fall=3, qcl=1, qcllr=, zly=2, xsby=2, "[SAVE]", type=5.
std::string default_settings_file() {
    std::string text;
    std::string_view section;
    auto add_line = [&text](std::string_view line) {
        // The separator goes before every line but the first, so no CR LF follows the last line.
        if (!text.empty()) {
            text.append("\r\n");
        }
        text.append(line);
    };
    for (const SettingKey& entry : kSettingKeys) {
        if (!entry.default_value) {
            continue;
        }
        if (entry.section != section) {
            section = entry.section;
            add_line("[" + std::string(section) + "]");
        }
        add_line(std::string(entry.key) + "=" + std::string(*entry.default_value));
    }
    // The file is kept in GBK, and 真 and 假 are not ASCII, so the text is encoded before it is
    // written.
    return text::Utf8ToGbk(text);
}

bool ensure_settings_file(const std::filesystem::path& home, std::string* error) {
    const std::filesystem::path ini = settings_path(home);
    std::error_code code;
    // An existing file is never replaced, whatever it holds; with the error_code overload, a
    // failed check reads as false and the code goes on to create the file.
    if (std::filesystem::is_regular_file(ini, code)) {
        return true;
    }
    // When the folder already exists this sets no error code, so only a real failure stops here.
    std::filesystem::create_directories(ini.parent_path(), code);
    if (code) {
        if (error != nullptr) {
            *error = "cannot create " + ini.parent_path().string() + ": " + code.message();
        }
        return false;
    }
    return platform::replace_file_contents(ini, default_settings_file(), error);
}

void load_settings(const std::filesystem::path& ini, OptionControls& controls, Settings& values) {
    // The fallback of 真 makes a missing key mean on; any other stored value, 假 or anything else,
    // means off.
    const bool download = read_key(ini, kDescriptionPicturesBox.ini_key, kTrue) == kTrue;
    controls.download_description_pictures = download;
    values.download = download ? 1 : 0;

    // An empty or missing key selects item 3; "2" selects handling 2 and kFailureHandlingItems[1].
    // fall[0] - '0' is only reached for these exact one-character strings.
    const std::string fall = read_key(ini, kPictureFailureList.ini_key);
    if (fall.empty()) {
        controls.picture_failure_handling = std::string(kFailureHandlingItems[2]);
        values.failure_handling = 3;
    } else if (fall == "1" || fall == "2" || fall == "3") {
        const int handling = fall[0] - '0';
        controls.picture_failure_handling = std::string(kFailureHandlingItems[handling - 1]);
        values.failure_handling = handling;
    }  // any other value leaves the chosen item and the handling as they were

    const std::string qcl = read_key(ini, kLinkHandlingButtons.ini_key);
    // A missing key reads as Remove (2), although the default file writes qcl=1.
    if (qcl.empty() || qcl == "2") {
        controls.link_handling = LinkHandling::Remove;
    } else if (qcl == "1") {
        controls.link_handling = LinkHandling::Keep;
    } else if (qcl == "3") {
        controls.link_handling = LinkHandling::Replace;
    }  // any other value changes no choice

    controls.link_replacement = read_key(ini, kLinkReplacementBox.ini_key);

    // A box is ticked unless its value is empty or "2", so bmby, qccx and zdyzbb, which the
    // default file leaves out, load unticked.
    for (const CheckBoxName& box : kSpecialOptionBoxes) {
        const std::string value = read_key(ini, box.ini_key);
        controls.*box.option = !value.empty() && value != "2";
    }

    const PackageVariant variant = variant_from_file(read_key(ini, kPackageVariantButtons.ini_key));
    controls.package_variant = variant;
    values.package_variant = variant;

    load_import_and_network_settings(ini, controls, values);
}

SaveResult save_settings(const std::filesystem::path& ini, const OptionControls& controls,
                         Settings& values, Ui& ui) {
    SaveResult result;
    // A failed write only clears all_written; the save goes on, so the later keys are still tried.
    auto write = [&](std::string_view key, std::string_view value) {
        if (!write_ini_value(ini, section_of(key), key, value)) {
            result.all_written = false;
        }
    };

    write(kDescriptionPicturesBox.ini_key, controls.download_description_pictures ? kTrue : kFalse);
    values.download = controls.download_description_pictures ? 1 : 0;

    if (controls.picture_failure_handling.empty()) {
        ui.show_message(kSettingsInfoTitle, kNoFailureHandlingText);
        result.outcome = SaveOutcome::NoFailureHandling;
        return result;
    }
    // The list text is matched against the items, and item i is stored as i + 1; "删除图片" writes
    // "2". When no item matches, fall and failure_handling stay as they were and the save goes on.
    for (std::size_t i = 0; i < kFailureHandlingItems.size(); ++i) {
        if (controls.picture_failure_handling == kFailureHandlingItems[i]) {
            write(kPictureFailureList.ini_key, std::to_string(i + 1));
            values.failure_handling = static_cast<int>(i + 1);
        }
    }

    switch (controls.link_handling) {
        case LinkHandling::Keep:
            write(kLinkHandlingButtons.ini_key, "1");
            break;
        case LinkHandling::Remove:
            write(kLinkHandlingButtons.ini_key, "2");
            break;
        case LinkHandling::Replace:
        // None is handled as Replace. "3" is written before the address check, so a stop here
        // leaves qcl=3 beside the old qcllr.
        case LinkHandling::None:
            write(kLinkHandlingButtons.ini_key, "3");
            if (controls.link_replacement.empty()) {
                ui.show_message(kSettingsInfoTitle, kNoReplacementLinkText);
                result.outcome = SaveOutcome::NoReplacementLink;
                return result;
            }
            write(kLinkReplacementBox.ini_key, controls.link_replacement);
            break;
    }

    for (const CheckBoxName& box : kSpecialOptionBoxes) {
        write(box.ini_key, controls.*box.option ? "1" : "2");
    }

    const PackageVariant variant = chosen_package_variant(controls);
    write(kPackageVariantButtons.ini_key, file_value_of(variant));
    values.package_variant = variant;

    // The helper receives all_written so it can clear it; a bad folder or proxy returns at once
    // and skips the saved message.
    switch (save_import_and_network_settings(ini, controls, values, ui, result.all_written)) {
        case ImportAndNetworkSave::Saved:
            break;
        case ImportAndNetworkSave::BadImportFolder:
            result.outcome = SaveOutcome::BadImportFolder;
            return result;
        case ImportAndNetworkSave::BadProxy:
            result.outcome = SaveOutcome::BadProxy;
            return result;
    }

    // Shown whenever every step ran, even when some write failed.
    ui.show_message(kSavedTitle, kSavedText);
    return result;
}

}  // namespace tovrel::settings
