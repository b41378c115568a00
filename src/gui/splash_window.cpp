/*
 * A start-up window whose two setters ignore their arguments and change nothing.
 */
#include "gui/splash_window.h"

namespace tovrel::gui {

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent) {}

void SplashWindow::set_status(const QString&) {}

void SplashWindow::set_progress(int) {}

}  // namespace tovrel::gui
