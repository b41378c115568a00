#pragma once

#include <QString>

class QWidget;

namespace tovrel::gui {

/// Names a control by its form name ("编辑框1", "开始" …): the object name, which tests and
/// code find it by, and the accessible description, which the desktop's accessibility bus
/// publishes (Qt does not publish object names there), so automation tools find the same name.
/// The accessible name is the control's caption when it has one.
void set_form_name(QWidget* control, const QString& form_name, const QString& caption = {});

}  // namespace tovrel::gui
