/*
 * Runs the page-range question as a dialog the user cannot dismiss. The "确定" button calls
 * try_accept, which parses both boxes and checks them against the page count. On a failed check it
 * shows that verdict's message in a red label; otherwise it stores the range and ends the dialog
 * with Accepted. reject is empty, so Escape does nothing, and closeEvent lets the window close
 * only with an accepted range. After exec returns, the caller reads the answer through range().
 */
#include "gui/dialogs/page_range_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/itemlist/listing_texts.h"
#include "core/itemlist/page_range.h"
#include "gui/base/form_names.h"
#include "gui/base/gui_ui.h"

namespace tovrel::gui {

PageRangeDialog::PageRangeDialog(int page_count, QWidget* parent)
    : QDialog(parent), m_page_count(page_count) {
    setWindowTitle(qt_text(itemlist::kPageRangeCaption));
    // The explanation wraps within this fixed width instead of widening the window.
    setFixedSize(361, 169);
    setModal(true);
    // No close box: the listing goes on only with a range.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QToolButton(this);
    picture->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    picture->setIconSize(QSize(32, 32));
    picture->setAutoRaise(true);
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setToolTip(qt_text(itemlist::kPageRangeCaption));
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* explanation = new QLabel(qt_text(itemlist::kPageRangeExplanation), this);
    explanation->setWordWrap(true);
    set_form_name(explanation, QStringLiteral("标签1"), explanation->text());
    top->addWidget(explanation, 1);
    layout->addLayout(top);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(qt_text(itemlist::kPageRangeFrom), this));
    m_first = new QLineEdit(this);
    set_form_name(m_first, QStringLiteral("编辑框1"), QStringLiteral("起始页码"));
    boxes->addWidget(m_first);
    boxes->addWidget(new QLabel(qt_text(itemlist::kPageRangeTo), this));
    m_last = new QLineEdit(this);
    set_form_name(m_last, QStringLiteral("编辑框2"), QStringLiteral("结尾页码"));
    boxes->addWidget(m_last);
    auto* ok = new QPushButton(qt_text(itemlist::kPageRangeButton), this);
    set_form_name(ok, QStringLiteral("确定"), ok->text());
    // As the default button, Enter in either box runs try_accept.
    ok->setDefault(true);
    boxes->addWidget(ok);
    layout->addLayout(boxes);

    m_error = new QLabel(qt_text(itemlist::kPageRangeInitialError), this);
    m_error->setStyleSheet(QStringLiteral("color: #c00000;"));
    set_form_name(m_error, QStringLiteral("标签4"), m_error->text());
    // The label stays hidden until a check fails, then shows the message for that verdict.
    m_error->hide();
    layout->addWidget(m_error);

    connect(ok, &QPushButton::clicked, this, &PageRangeDialog::try_accept);
}

void PageRangeDialog::try_accept() {
    // Both texts go through page_number_value; only check_page_range decides whether the pair is
    // usable.
    const PageRange range{itemlist::page_number_value(m_first->text().toStdString()),
                          itemlist::page_number_value(m_last->text().toStdString())};
    const itemlist::PageRangeVerdict verdict = itemlist::check_page_range(range, m_page_count);
    if (verdict != itemlist::PageRangeVerdict::Accepted) {
        m_error->setText(qt_text(itemlist::page_range_message(verdict)));
        // The accessible name follows the new text, so whatever reads the label by name sees the
        // current message.
        m_error->setAccessibleName(m_error->text());
        m_error->show();
        return;
    }
    m_error->hide();
    // The range is stored before done() sets the result, so both conditions closeEvent tests hold
    // when the window closes.
    m_range = range;
    done(QDialog::Accepted);
}

// Empty on purpose: Escape and any other reject() call leave the dialog open and its result
// unchanged.
void PageRangeDialog::reject() {}

void PageRangeDialog::closeEvent(QCloseEvent* event) {
    // Closing from the title bar or the system succeeds only after try_accept has accepted a
    // range; any other close is ignored.
    if (result() == QDialog::Accepted && m_range)
        event->accept();
    else
        event->ignore();
}

}  // namespace tovrel::gui
