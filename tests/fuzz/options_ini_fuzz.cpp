// options.ini over any file text: a value set reads back, setting one key leaves every other key
// as it was, and loading the settings, saving them and loading again settles after one save.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/options_snapshot.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "core/text/codepage.h"
#include "core/text/markers.h"
#include "core/ui.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

// Section and key names from the input, kept to what an INI line can hold as a name: the
// keys of the settings file plus a few short names made of letters, digits and Chinese.
std::string name_from(std::string_view part, std::string_view fallback) {
    // Names are chosen by the first byte modulo the ten entries. For example, 0x0B gives 11 % 10 =
    // 1, which is "SAVE". Up to eight more bytes follow, and only the ASCII letters and digits
    // among them are added. The Chinese entry tests names that are not ASCII.
    static constexpr std::string_view kNames[] = {"DL_PIC", "SAVE", "download", "fall", "qcl",
                                                  "qcllr",  "type", "Fall",     "设置", "a"};
    if (part.empty()) {
        return std::string(fallback);
    }
    std::string name(kNames[static_cast<unsigned char>(part[0]) % std::size(kNames)]);
    for (const char c : part.substr(1, 8)) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
        }
    }
    return name;
}

// Trims only spaces and tabs from both ends. A text made only of these, or an empty text, gives an
// empty view.
std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void check_set_and_find(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view other_section, std::string_view other_key,
                        std::string_view value) {
    const std::optional<std::string> before = settings::find_ini_value(file, section, key);
    check(!before || fuzz::valid_utf8(*before), "a value reads as valid UTF-8");

    // The result is the whole new file text, or nothing when the value is refused.
    const std::optional<std::string> written = settings::set_ini_value(file, section, key, value);
    const bool line_break = value.find_first_of("\r\n") != std::string_view::npos;
    // A value is refused exactly when it holds CR or LF. Any other value, even an empty one, must
    // be written.
    check(written.has_value() == !line_break, "only a line break refuses a value");
    if (!written) {
        return;
    }
    const std::optional<std::string> after = settings::find_ini_value(*written, section, key);
    check(after.has_value(), "a value set can be found");
    // The value is expected to read back as it would after going to GBK, losing spaces and tabs at
    // its ends, and coming back as UTF-8. Values of 4096 bytes or more skip this check.
    if (value.size() < 4096) {
        const std::string gbk = text::Utf8ToGbk(value);
        check(*after == text::GbkToUtf8(trim_blanks(gbk)), "a value set reads back");
    }
    // Names compare with ASCII case ignored, so a pair that differs only in case counts as the
    // same key and is skipped.
    if (text::ascii_lower(section) != text::ascii_lower(other_section) ||
        text::ascii_lower(key) != text::ascii_lower(other_key)) {
        check(settings::find_ini_value(*written, other_section, other_key) ==
                  settings::find_ini_value(file, other_section, other_key),
              "setting one key leaves another as it was");
    }
    // Setting the value it already has again changes no byte.
    const std::optional<std::string> again = settings::set_ini_value(*written, section, key, value);
    check(again == written, "setting the same value twice writes the same text");
}

// Keeps controls and values together so that loads can be compared with one == that is made from
// the == of each member.
struct Loaded {
    OptionControls controls;
    Settings values;
    bool operator==(const Loaded&) const = default;
};

Loaded load(const std::filesystem::path& ini) {
    Loaded loaded;
    settings::load_settings(ini, loaded.controls, loaded.values);
    return loaded;
}

void check_settings(std::string_view file) {
    const auto ini = fuzz::scratch_folder() / "options.ini";
    {
        std::ofstream out(ini, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    NullUi ui;
    // The first load reads any text and the first save may rewrite it. That is why the second and
    // third loads are compared, not the first and second.
    Loaded first = load(ini);
    check(fuzz::valid_utf8(first.controls.link_replacement), "a loaded address is valid UTF-8");
    settings::save_settings(ini, first.controls, first.values, ui);
    Loaded second = load(ini);
    settings::save_settings(ini, second.controls, second.values, ui);
    const Loaded third = load(ini);
    check(third == second, "settings saved once load the same after another save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Six parts: the file text, four name seeds and the value. Empty seeds fall back to the names
    // given below.
    const auto part = fuzz::parts(data, size, 6);
    const std::string_view file = part[0];
    check_set_and_find(file, name_from(part[1], "DL_PIC"), name_from(part[2], "fall"),
                       name_from(part[3], "SAVE"), name_from(part[4], "type"), part[5]);
    check_settings(file);
    return 0;
}
