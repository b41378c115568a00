#pragma once

#include <QDialog>
#include <optional>

#include "core/ui.h"

namespace tovrel::gui {

/// The page-range question for a listing of more than 35 pages: modal, and it does not close
/// until the range passes the checks.
class PageRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageRangeDialog(int page_count, QWidget* parent = nullptr);

    /// The accepted range; nothing before the dialog was accepted.
    std::optional<PageRange> range() const { return m_range; }

private:
    int m_page_count;
    std::optional<PageRange> m_range;
};

}  // namespace tovrel::gui
