#pragma once

#include <QPalette>
#include <QWidget>

class QSlider;

namespace tovrel::gui {

/// The sliders "滑块条1", "滑块条2", "滑块条3": when one is released, the program's palette is
/// the start-up palette shifted in hue by (position − 181), saturation by (position − 101) and
/// brightness by (position − 101). They start at the middle, where nothing is shifted.
class PaletteSliders : public QWidget {
    Q_OBJECT
public:
    explicit PaletteSliders(QWidget* parent = nullptr);

    QSlider* hue() const { return m_hue; }
    QSlider* saturation() const { return m_saturation; }
    QSlider* brightness() const { return m_brightness; }

    /// Applies the three positions to the program's palette now.
    void apply();

private:
    QSlider* make_slider(const QString& form_name, const QString& caption, int middle);

    QPalette m_base;
    QSlider* m_hue = nullptr;
    QSlider* m_saturation = nullptr;
    QSlider* m_brightness = nullptr;
};

}  // namespace tovrel::gui
