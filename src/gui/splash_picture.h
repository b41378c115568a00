#pragma once

#include <QPixmap>

// The start-up window's picture, drawn in code so that it scales with the screen's pixel ratio
// and needs no image plug-in.

namespace tovrel::gui {

/// The picture of the start-up window at the given size in device-independent pixels: the
/// program's name over a parcel that one listing card is copied into.
QPixmap splash_picture(QSize size, qreal device_pixel_ratio = 1.0);

}  // namespace tovrel::gui
