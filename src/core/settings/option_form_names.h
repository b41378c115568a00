#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/options_snapshot.h"
#include "core/package_variant.h"

// The one place where the option controls meet their names on the settings page: each control's
// object name in the window, the OptionControls member it shows, and the options.ini key that
// keeps it. The settings loader takes its keys from here and the window its object names; all
// other code names the options by meaning.

namespace tovrel::settings {

/// A check box: its object name, the option it switches and its key in options.ini.
struct CheckBoxName {
    std::string_view form_name;
    bool OptionControls::*option;
    std::string_view ini_key;
};

/// A control that holds text (a list's chosen item, an edit box): object name, option, key.
struct TextControlName {
    std::string_view form_name;
    std::string OptionControls::*option;
    std::string_view ini_key;
};

/// One radio button: its object name and the choice its group shows while it is selected.
template <typename Choice>
struct RadioButtonName {
    std::string_view form_name;
    Choice choice;
};

/// A box that holds a whole number: object name, option, key.
struct NumberBoxName {
    std::string_view form_name;
    int OptionControls::*option;
    std::string_view ini_key;
};

/// A group of radio buttons showing one option, kept under one key in options.ini.
template <typename Field, typename Choice, std::size_t N>
struct RadioGroupName {
    Field OptionControls::*option;
    std::string_view ini_key;
    std::array<RadioButtonName<Choice>, N> buttons;
};

// clang-format off

/// Description pictures on or off; the file keeps "真" or "假".
inline constexpr CheckBoxName kDescriptionPicturesBox =
    {"选择框6", &OptionControls::download_description_pictures, "download"};

/// The five special options in the order the file keeps them; each is "1" ticked, "2" not.
inline constexpr std::array<CheckBoxName, 5> kSpecialOptionBoxes = {{
    {"选择框1", &OptionControls::cut_long_alias,          "zly"},
    {"选择框2", &OptionControls::drop_sale_properties,    "xsby"},
    {"选择框3", &OptionControls::drop_property_aliases,   "bmby"},
    {"选择框4", &OptionControls::remove_promotion_tables, "qccx"},
    {"选择框5", &OptionControls::custom_to_standard,      "zdyzbb"},
}};

/// The list of failure handlings; the file keeps the chosen item's number.
inline constexpr TextControlName kPictureFailureList =
    {"组合框1", &OptionControls::picture_failure_handling, "fall"};

/// The address box beside the replace choice of the link handling.
inline constexpr TextControlName kLinkReplacementBox =
    {"编辑框4", &OptionControls::link_replacement, "qcllr"};

/// The link handling; the file keeps 1 keep, 2 remove, 3 replace.
inline constexpr RadioGroupName<LinkHandling, LinkHandling, 3> kLinkHandlingButtons = {
    &OptionControls::link_handling, "qcl", {{
        {"单选框5", LinkHandling::Keep},
        {"单选框4", LinkHandling::Remove},
        {"单选框3", LinkHandling::Replace},
    }}};

/// The package variant; the file keeps 4 or 5.
inline constexpr RadioGroupName<std::optional<PackageVariant>, PackageVariant, 2>
    kPackageVariantButtons = {
    &OptionControls::package_variant, "type", {{
        {"单选框1", PackageVariant::Taobao4},
        {"单选框2", PackageVariant::Taobao5},
    }}};

/// The folder on the importing Windows PC; the file keeps it as typed, "" for local references.
inline constexpr TextControlName kImportFolderBox =
    {"导入文件夹", &OptionControls::import_folder, "import_folder"};

/// The least time between two requests to one host, in milliseconds; the file keeps the number.
inline constexpr NumberBoxName kRequestDelayBox =
    {"请求间隔", &OptionControls::request_delay_ms, "request_delay"};

/// The proxy of every request and its password, both as typed; the password is kept in an
/// owner-only file of its own beside options.ini, the key only names it there.
inline constexpr TextControlName kProxyBox = {"代理服务器", &OptionControls::proxy, "proxy"};
inline constexpr TextControlName kProxyPasswordBox =
    {"代理密码", &OptionControls::proxy_password, "proxy_password"};

// clang-format on

}  // namespace tovrel::settings
