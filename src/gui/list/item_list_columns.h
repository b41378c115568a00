#pragma once

#include <QObject>
#include <QStyledItemDelegate>

class QTableView;

namespace tovrel::gui {

/// Draws the item list's cells: a title that does not fit is cut at its end, an address in its
/// middle (where the item id sits at the end and the host at the start stay readable).
class ItemListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    /// The drawing options of a cell, with the cut of its column.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

/// Keeps all five columns of the item list in view at any width of the list: price and ID as
/// wide as their longest usual text, the status and the address a share of the rest, and the
/// title what is left. The widths follow every change of the list's width.
class ItemListColumns : public QObject {
    Q_OBJECT
public:
    /// Lays out the columns of `view` (whose model is an ItemListModel) and follows its width.
    explicit ItemListColumns(QTableView* view);

    /// Sets the widths for the list's present width.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_view;
    // Kept apart from the view: the viewport outlives the view's own destructor, and its last
    // events must not call into a view that is half torn down.
    QObject* m_viewport;
};

}  // namespace tovrel::gui
