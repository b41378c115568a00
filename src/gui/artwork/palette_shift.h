#pragma once

#include <QPalette>

namespace tovrel::gui {

/// The palette with every colour's hue turned by `hue` degrees and its saturation and
/// brightness moved by `saturation` and `brightness` per cent of the full scale (−100 to 100;
/// values beyond are clamped). Grey stays grey; transparency is kept.
QPalette shift_palette(const QPalette& base, int hue, int saturation, int brightness);

}  // namespace tovrel::gui
