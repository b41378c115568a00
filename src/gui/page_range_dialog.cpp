/*
 * Keeps the listing's page count for the range checks; no range is held yet.
 */
#include "gui/page_range_dialog.h"

namespace tovrel::gui {

PageRangeDialog::PageRangeDialog(int page_count, QWidget* parent)
    : QDialog(parent), m_page_count(page_count) {}

}  // namespace tovrel::gui
