/*
 * Sizes the item list's columns from font metrics. Price and ID each get the wider of a sample
 * text and their header caption, plus padding. Status and address take shares of the remaining
 * width, and the title, in Stretch mode, takes what is left. An event filter on the viewport
 * reruns fit on every resize, and the delegate cuts addresses in the middle and other cells at
 * their end.
 */
#include "gui/list/item_list_columns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "gui/list/item_list_model.h"

namespace tovrel::gui {
namespace {

// The widest usual texts of the columns of a set width, and the shares of the width left over
// that the address and the status take (the title takes the rest).
const QString kPriceSample = QStringLiteral("99999.99");
const QString kIdSample = QStringLiteral("000000000000");
const QString kStatusSample = QStringLiteral("失败：宝贝已下架");
// Percent of the width left after price and ID; with a rest of 610 pixels, 22 gives 134.
constexpr int kAddressShare = 22;
constexpr int kStatusShare = 22;
constexpr int kPercent = 100;
// Room for the cell's margins around its text.
constexpr int kCellPadding = 14;
// The least a title or an address is narrowed to, in average characters.
constexpr int kLeastCharacters = 6;

}  // namespace

void ItemListDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode =
        index.column() == ItemListModel::Address ? Qt::ElideMiddle : Qt::ElideRight;
}

ItemListColumns::ItemListColumns(QTableView* view)
    : QObject(view), m_view(view), m_viewport(view->viewport()) {
    m_view->setItemDelegate(new ItemListDelegate(m_view));
    m_view->setTextElideMode(Qt::ElideRight);
    // With no horizontal scroll bar, every column has to fit the viewport, which fit ensures.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = m_view->horizontalHeader();
    // A minimum of 1 lets setColumnWidth narrow a column below the style's default minimum.
    header->setMinimumSectionSize(1);
    for (int c = 0; c < ItemListModel::ColumnCount; ++c)
        header->setSectionResizeMode(c, QHeaderView::Fixed);
    // Title is the only column fit does not size; Stretch gives it the leftover width.
    header->setSectionResizeMode(ItemListModel::Title, QHeaderView::Stretch);
    m_viewport->installEventFilter(this);
    fit();
}

void ItemListColumns::fit() {
    const QFontMetrics metrics = m_view->fontMetrics();
    const QFontMetrics header_metrics = m_view->horizontalHeader()->fontMetrics();
    const auto text_width = [&](const QString& sample, int column) {
        const QString caption = m_view->model()->headerData(column, Qt::Horizontal).toString();
        return std::max(metrics.horizontalAdvance(sample),
                        header_metrics.horizontalAdvance(caption)) +
               kCellPadding;
    };
    const int price = text_width(kPriceSample, ItemListModel::Price);
    const int id = text_width(kIdSample, ItemListModel::Id);
    const int least = metrics.averageCharWidth() * kLeastCharacters + kCellPadding;
    // The rest never drops below three least widths, so status, address and title keep room in a
    // narrow list.
    const int rest = std::max(m_view->viewport()->width() - price - id, 3 * least);
    // Example: viewport 800, price 80, ID 110 gives rest 610; status is the larger of 134 and the
    // sample's width, capped at 610/3 = 203.
    const int status = std::min(
        std::max(rest * kStatusShare / kPercent, text_width(kStatusSample, ItemListModel::Status)),
        rest / 3);
    const int address = std::max(rest * kAddressShare / kPercent, least);
    m_view->setColumnWidth(ItemListModel::Price, price);
    m_view->setColumnWidth(ItemListModel::Address, address);
    m_view->setColumnWidth(ItemListModel::Id, id);
    m_view->setColumnWidth(ItemListModel::Status, status);
}

bool ItemListColumns::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    // Resize events are only observed and then passed on, so the viewport still handles them.
    return QObject::eventFilter(watched, event);
}

}  // namespace tovrel::gui
