#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's artwork: SVG pictures compiled in as resources under ":/art" and rendered at the
// size asked for, so they stay sharp at any pixel ratio.

namespace tovrel::gui {

/// The application's icon (window, notification area).
QIcon application_icon();

/// The icon of toolbar button n (1 to 6); a blank icon for another number.
QIcon toolbar_icon(int number);

/// The arrow of the login button beside the address box.
QIcon login_icon();

/// The mode strip's picture n (1 to 5) at the given size.
QPixmap mode_strip_picture(int number, QSize size);

/// Renders the artwork file `name` (e.g. "splash.svg") into a transparent image of the given
/// pixel size; a null image when the file is missing or not valid SVG.
QImage render_artwork(const QString& name, QSize pixels);

/// The resource path of the artwork file `name`, with the resources registered.
QString artwork_path(const QString& name);

}  // namespace tovrel::gui
