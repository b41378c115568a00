#pragma once

#include <QAbstractTableModel>
#include <atomic>
#include <vector>

#include "core/itemlist/item_list.h"

namespace tovrel::gui {

/// The table the list view "超级列表框1" shows: the rows of the core's ItemList in its four
/// columns, plus a status column that tells how each row of the latest run ended. The list may
/// change on any thread (listing reader, run workers); the model follows on its own thread,
/// keeping the view's selection for rows that stay.
class ItemListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    /// The columns, in order.
    enum Column { Title, Price, Address, Id, Status, ColumnCount };

    explicit ItemListModel(itemlist::ItemList& list, QObject* parent = nullptr);
    ~ItemListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// The row at index as the model shows it; empty past the end.
    itemlist::ItemRow row(int index) const;
    /// The status text of a row ("" before it has finished).
    QString status(int index) const;

    /// Marks row `index` (from 0) of the run as written or failed with its reason. A row whose
    /// id differs from `id` is looked up by id instead.
    void set_outcome(int index, const std::string& id, bool success, const QString& reason);
    /// Forgets every status (a new run starts).
    void clear_statuses();
    /// Takes the list's rows now (the model does this by itself after every change).
    void refresh();

private:
    void schedule_refresh();

    itemlist::ItemList& m_list;
    int m_observer = 0;
    std::atomic<bool> m_refresh_posted{false};
    std::vector<itemlist::ItemRow> m_rows;
    std::vector<QString> m_status;
    std::vector<bool> m_failed;
};

}  // namespace tovrel::gui
