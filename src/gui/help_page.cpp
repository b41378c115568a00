/*
 * Creates the "帮助" page widget and registers it under that form name.
 */
#include "gui/help_page.h"

#include "gui/form_names.h"

namespace tovrel::gui {

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
    set_form_name(this, QStringLiteral("帮助"));
}

void HelpPage::show_topic(const QString&) {}

}  // namespace tovrel::gui
