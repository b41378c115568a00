/*
 * Builds the fixed 896 by 64 banner. paintEvent paints an orange gradient behind the children. The
 * mode toolbar is centred vertically at the left, the read-only maker's note starts at x 430, and
 * the animation box sits at the right edge. The window reaches the toolbar and the animation
 * through accessors.
 */
#include "gui/main_window/banner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>

#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"
#include "gui/main_window/animation_box.h"
#include "gui/main_window/mode_toolbar.h"
#include "gui/main_window/window_texts.h"

namespace tovrel::gui {
namespace {

constexpr int kNoteX = 430;
constexpr int kNoteWidth = 310;
constexpr int kAnimationWidth = 140;

}  // namespace

Banner::Banner(QWidget* parent) : QWidget(parent) {
    set_form_name(this, QStringLiteral("透明标签3"));
    setFixedSize(kWidth, kHeight);
    // Own colours, set explicitly, so a palette shift of the window leaves the banner alone.
    QPalette own = palette();
    own.setColor(QPalette::ButtonText, Qt::white);
    own.setColor(QPalette::WindowText, Qt::white);
    own.setColor(QPalette::Text, Qt::white);
    own.setColor(QPalette::Base, QColor(0, 0, 0, 0));
    setPalette(own);

    m_toolbar = new ModeToolbar(this);
    // The toolbar's top is half the spare height, (64 minus the button height) / 2.
    m_toolbar->move(0, (kHeight - ModeToolbar::kButtonHeight) / 2);

    m_note = new QPlainTextEdit(this);
    set_form_name(m_note, QStringLiteral("编辑框8"));
    m_note->setPlainText(qt_text(kMakerNote));
    m_note->setReadOnly(true);
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setFocusPolicy(Qt::NoFocus);
    // With no background fill here and a transparent Base colour, the note shows the banner's
    // gradient behind its text.
    m_note->viewport()->setAutoFillBackground(false);
    m_note->setGeometry(kNoteX, 6, kNoteWidth, kHeight - 12);
    QFont small = m_note->font();
    small.setPixelSize(12);
    m_note->setFont(small);

    m_animation = new AnimationBox(this);
    // 6 px from the right edge and 4 px from the top and bottom: x = 896 - 140 - 6 = 750, height
    // 56.
    m_animation->setGeometry(kWidth - kAnimationWidth - 6, 4, kAnimationWidth, kHeight - 8);
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0xff, 0x7a, 0x1a));
    fill.setColorAt(1, QColor(0xe0, 0x4a, 0x00));
    p.fillRect(rect(), fill);
}

}  // namespace tovrel::gui
