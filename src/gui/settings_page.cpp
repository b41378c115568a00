/*
 * Names the settings page by its form name and keeps the snapshot and settings path; load reads
 * nothing yet.
 */
#include "gui/settings_page.h"

#include <utility>

#include "gui/form_names.h"

namespace tovrel::gui {

SettingsPage::SettingsPage(OptionsSnapshot& options, std::filesystem::path settings_file,
                           QWidget* parent)
    : QWidget(parent), m_options(options), m_settings_file(std::move(settings_file)) {
    set_form_name(this, QStringLiteral("宝贝采集设置"));
}

void SettingsPage::load() {}

}  // namespace tovrel::gui
