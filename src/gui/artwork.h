#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// Pictures drawn at run time until the program's own artwork is made: the application icon,
// the six toolbar icons and the five pictures of the mode strip.

namespace tovrel::gui {

/// The application's icon (window, notification area).
QIcon application_icon();

/// The icon of toolbar button n (1 to 6); a blank icon for another number.
QIcon toolbar_icon(int number);

/// The mode strip's picture n (1 to 5) at the given size.
QPixmap mode_strip_picture(int number, QSize size);

}  // namespace tovrel::gui
