#include "core/options_snapshot.h"

namespace tovrel {

PackageVariant chosen_package_variant(const OptionControls& controls) {
    // With neither choice selected the window shows no 4.X, and everything reads it as 5.X.
    return controls.package_variant.value_or(PackageVariant::Taobao5);
}

OptionControls OptionsSnapshot::get() const {
    std::lock_guard lock(m_mutex);
    return m_controls;
}

void OptionsSnapshot::set(const OptionControls& controls) {
    std::lock_guard lock(m_mutex);
    m_controls = controls;
}

void OptionsSnapshot::update(const std::function<void(OptionControls&)>& change) {
    std::lock_guard lock(m_mutex);
    change(m_controls);
}

Settings OptionsSnapshot::settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void OptionsSnapshot::set_settings(const Settings& values) {
    std::lock_guard lock(m_mutex);
    m_settings = values;
}

}  // namespace tovrel
