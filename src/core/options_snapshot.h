#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "core/package_variant.h"

namespace tovrel {

/// What happens to the links in item descriptions. The window can leave all three choices
/// cleared; a save then treats that as a replacement.
enum class LinkHandling {
    None,     ///< no choice selected
    Keep,     ///< the links stay as they are
    Remove,   ///< every link is taken out
    Replace,  ///< every link points at the replacement address
};

/// The state of every collection option as the settings page shows it. Workers read these at
/// the moment they use them, so a change counts for the next item even before it is saved.
/// The window's names for these controls live in core/settings/option_form_names.h only.
struct OptionControls {
    /// Download the pictures of item descriptions (a run follows the saved Settings copy).
    bool download_description_pictures = false;
    /// What happens to a description picture that fails to download, as the text of the chosen
    /// item of its list (one of settings::kFailureHandlingItems); empty when none is chosen.
    std::string picture_failure_handling;
    LinkHandling link_handling = LinkHandling::None;  ///< what happens to description links
    std::string link_replacement;                     ///< the address that replaces every link
    bool cut_long_alias = false;           ///< cut custom sale-property names to 16 GBK bytes
    bool drop_sale_properties = false;     ///< leave the sale properties (SKUs) out
    bool drop_property_aliases = false;    ///< leave the sale-property aliases out
    bool remove_promotion_tables = false;  ///< remove promotion tables from descriptions
    bool custom_to_standard = false;       ///< turn mall custom sale properties into standard
    /// The package variant chosen; none while neither choice is selected (before the settings
    /// are loaded).
    std::optional<PackageVariant> package_variant;

    // A package for another PC and polite requests: each off while empty or 0.
    std::string import_folder = {};   ///< the folder on the importing Windows PC, as typed
    int request_delay_ms = 0;         ///< least time between two requests to one host, in ms
    std::string proxy = {};           ///< proxy address of every request, as typed
    std::string proxy_password = {};  ///< the proxy's password, kept apart from its address

    bool operator==(const OptionControls&) const = default;
};

/// The variant the controls stand for now, saved or not: 4.X only while 4.X is chosen.
PackageVariant chosen_package_variant(const OptionControls& controls);

/// The values copied from the option controls only when the settings are loaded or saved; a run
/// reads these, so a change of them counts only once it is saved.
struct Settings {
    int download = 0;          ///< description pictures: 1 download, 0 not
    int failure_handling = 0;  ///< 1 keep, 2 delete, 3 download again then delete; 0 until set
    /// The variant of the next package; 5.X until the settings are loaded, as in the default file.
    PackageVariant package_variant = PackageVariant::Taobao5;

    // Copied the same way, checked first: a value that does not pass counts as off.
    /// The import folder in the references' form ("D:\数据包\"); "" keeps local references.
    std::string import_folder = {};
    int request_delay_ms = 0;         ///< least time between two requests to one host; 0 off
    std::string proxy = {};           ///< a readable proxy address; "" direct
    std::string proxy_password = {};  ///< the proxy's password when its address names none

    bool operator==(const Settings&) const = default;
};

/// A thread-safe copy of the option controls and the Settings values: the UI thread updates it on
/// every change, workers of a run read copies of it and never touch a control.
class OptionsSnapshot {
public:
    /// A copy of the option controls as they are now.
    OptionControls get() const;
    /// Replaces the whole state of the option controls.
    void set(const OptionControls& controls);
    /// Changes the option controls in one locked step.
    void update(const std::function<void(OptionControls&)>& change);

    /// A copy of the Settings values.
    Settings settings() const;
    /// Replaces the Settings values (at load and at save only).
    void set_settings(const Settings& values);

private:
    mutable std::mutex m_mutex;
    OptionControls m_controls;
    Settings m_settings;
};

}  // namespace tovrel
