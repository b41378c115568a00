#include "gui/artwork/palette_shift.h"

#include <QColor>
#include <algorithm>

namespace tovrel::gui {
namespace {

int clamped(int value, int low, int high) {
    return std::clamp(value, low, high);
}

QColor shift_colour(const QColor& colour, int hue, int saturation, int brightness) {
    int h = 0;
    int s = 0;
    int v = 0;
    int a = 0;
    colour.getHsv(&h, &s, &v, &a);
    if (h >= 0)
        h = ((h + hue) % 360 + 360) % 360;
    s = clamped(s + clamped(saturation, -100, 100) * 255 / 100, 0, 255);
    v = clamped(v + clamped(brightness, -100, 100) * 255 / 100, 0, 255);
    // An achromatic colour has no hue to turn; it gets a saturation only with a hue of its own.
    if (h < 0)
        return QColor::fromHsv(-1, 0, v, a);
    return QColor::fromHsv(h, s, v, a);
}

}  // namespace

QPalette shift_palette(const QPalette& base, int hue, int saturation, int brightness) {
    // The way through HSV rounds; no shift must give the start-up palette back exactly.
    if (hue % 360 == 0 && saturation == 0 && brightness == 0)
        return base;
    QPalette out = base;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (role == QPalette::NoRole)
                continue;
            out.setColor(group, role,
                         shift_colour(base.color(group, role), hue, saturation, brightness));
        }
    }
    return out;
}

}  // namespace tovrel::gui
