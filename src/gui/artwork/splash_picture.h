#pragma once

#include <QPixmap>

// The start-up window's picture: SVG artwork rendered at the screen's pixel ratio, with the
// program's name and tagline written over it.

namespace tovrel::gui {

/// The picture of the start-up window at the given size in device-independent pixels: the
/// program's name over a listing card copied into a parcel.
QPixmap splash_picture(QSize size, qreal device_pixel_ratio = 1.0);

}  // namespace tovrel::gui
