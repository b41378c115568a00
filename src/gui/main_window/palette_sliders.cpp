/*
 * Builds three horizontal sliders whose offsets from their middle shift the palette captured at
 * construction, and installs the result program-wide. Every shift starts from that base palette,
 * not from the one applied last, so moving a slider back to its middle restores the start-up
 * colours instead of compounding changes.
 */
#include "gui/main_window/palette_sliders.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSlider>

#include "gui/artwork/palette_shift.h"
#include "gui/base/form_names.h"

namespace tovrel::gui {
namespace {

constexpr int kHueMiddle = 181;
constexpr int kLevelMiddle = 101;
constexpr int kSliderWidth = 64;

}  // namespace

PaletteSliders::PaletteSliders(QWidget* parent) : QWidget(parent), m_base(QApplication::palette()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_hue = make_slider(QStringLiteral("滑块条1"), QStringLiteral("色调"), kHueMiddle);
    m_saturation = make_slider(QStringLiteral("滑块条2"), QStringLiteral("饱和度"), kLevelMiddle);
    m_brightness = make_slider(QStringLiteral("滑块条3"), QStringLiteral("亮度"), kLevelMiddle);
    for (QSlider* slider : {m_hue, m_saturation, m_brightness})
        layout->addWidget(slider);
}

QSlider* PaletteSliders::make_slider(const QString& form_name, const QString& caption, int middle) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    set_form_name(slider, form_name, caption);
    slider->setToolTip(caption);
    // The range is twice the middle: hue runs 0 to 362 (offset −181 to +181), saturation and
    // brightness run 0 to 202 (offset −101 to +101).
    slider->setRange(0, 2 * middle);
    // Set before the connections below, so building the sliders installs no palette.
    slider->setValue(middle);
    slider->setFixedWidth(kSliderWidth);
    connect(slider, &QSlider::sliderReleased, this, &PaletteSliders::apply);
    // Keys and clicks on the groove move it without a release.
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
        // During a drag, valueChanged fires on every step; skipping it then leaves the single
        // apply to sliderReleased.
        if (!slider->isSliderDown())
            apply();
    });
    return slider;
}

void PaletteSliders::apply() {
    // Example: hue at 200 with the others at 101 shifts the hue by +19 and leaves saturation and
    // brightness unchanged.
    QApplication::setPalette(shift_palette(m_base, m_hue->value() - kHueMiddle,
                                           m_saturation->value() - kLevelMiddle,
                                           m_brightness->value() - kLevelMiddle));
}

}  // namespace tovrel::gui
