/*
 * Draws the mode strip as a picture chosen by number and scaled to the widget's size, with the
 * description label laid over it. set_picture only records the number and schedules a repaint.
 * paintEvent rebuilds the cached pixmap only when the number or the size differs from what it last
 * drew, so other repaints reuse it.
 */
#include "gui/main_window/mode_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gui/artwork/artwork.h"
#include "gui/base/form_names.h"

namespace tovrel::gui {

ModeStrip::ModeStrip(QWidget* parent) : QWidget(parent) {
    set_form_name(this, QStringLiteral("画板8"));
    setFixedHeight(kHeight);
    m_description = new QLabel(this);
    set_form_name(m_description, QStringLiteral("透明标签14"));
    QPalette dark = m_description->palette();
    dark.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    m_description->setPalette(dark);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_description);
}

void ModeStrip::set_picture(int number) {
    m_picture = number;
    update();
}

void ModeStrip::set_description(const QString& text) {
    m_description->setText(text);
    m_description->setAccessibleName(text);
}

QString ModeStrip::description() const {
    return m_description->text();
}

void ModeStrip::paintEvent(QPaintEvent*) {
    // m_drawn_picture starts at 0 and m_picture at 1, so the first paint builds the pixmap; a
    // later resize or picture change rebuilds it once.
    if (m_drawn_picture != m_picture || m_drawn.size() != size()) {
        m_drawn = mode_strip_picture(m_picture, size());
        m_drawn_picture = m_picture;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_drawn);
}

}  // namespace tovrel::gui
