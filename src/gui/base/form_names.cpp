/*
 * Gives a control its form name as both object name and accessible description; an empty caption
 * leaves the accessible name as it was.
 */
#include "gui/base/form_names.h"

#include <QWidget>

namespace tovrel::gui {

void set_form_name(QWidget* control, const QString& form_name, const QString& caption) {
    control->setObjectName(form_name);
    control->setAccessibleDescription(form_name);
    if (!caption.isEmpty())
        control->setAccessibleName(caption);
}

}  // namespace tovrel::gui
