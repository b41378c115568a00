#pragma once

#include <QDialog>
#include <optional>

#include "core/ui.h"

class QCloseEvent;
class QLabel;
class QLineEdit;

namespace tovrel::gui {

/// The page-range question for a listing of more than 35 pages: modal, and it does not close
/// until the range passes the checks.
class PageRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageRangeDialog(int page_count, QWidget* parent = nullptr);

    /// The accepted range; nothing before the dialog was accepted.
    std::optional<PageRange> range() const { return m_range; }

    /// Refused: the question has to be answered ("确定" with a range that passes).
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void try_accept();

    int m_page_count;
    std::optional<PageRange> m_range;
    QLineEdit* m_first = nullptr;
    QLineEdit* m_last = nullptr;
    QLabel* m_error = nullptr;
};

}  // namespace tovrel::gui
