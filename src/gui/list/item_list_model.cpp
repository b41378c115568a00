/*
 * Mirrors the core ItemList into a Qt table model. The constructor registers an observer whose
 * callback calls schedule_refresh, which refreshes at once on the model's thread and otherwise
 * queues the refresh there; an atomic flag folds a burst of worker changes into one queued call.
 * refresh compares the list's rows with the model's copy and picks the lightest signal: row
 * insertion when rows were only appended, block removals when rows were only removed, a full reset
 * otherwise. Beside each row it keeps a status text and a failed flag, set by set_outcome and
 * cleared by clear_statuses.
 */
#include "gui/list/item_list_model.h"

#include <QBrush>
#include <QColor>
#include <QMetaObject>
#include <QThread>

#include "gui/base/gui_ui.h"
#include "gui/main_window/window_texts.h"

namespace tovrel::gui {
namespace {

// The headers; ItemListColumns gives the widths.
constexpr std::string_view kColumns[] = {"名称", "价格", "宝贝地址", "ID", kStatusColumn};
// Ties the header table to the Column enum, so adding a column without a header fails to compile.
static_assert(std::size(kColumns) == ItemListModel::ColumnCount);

// Callers pass only the first four columns; data answers Status before calling this.
const std::string& field(const itemlist::ItemRow& row, int column) {
    switch (column) {
        case ItemListModel::Title:
            return row.title;
        case ItemListModel::Price:
            return row.price;
        case ItemListModel::Address:
            return row.address;
        default:
            return row.id;
    }
}

// Where the old rows went in the new ones, when the new rows are the old ones with some
// removed (in order): the index of the old row each new row is; empty when they are not.
std::vector<std::size_t> kept_rows(const std::vector<itemlist::ItemRow>& old_rows,
                                   const std::vector<itemlist::ItemRow>& new_rows) {
    // A greedy scan over the old rows: old [A,B,C,D] with new [A,C] gives {0,2}; new [C,A] gives
    // {}, because after C no A is left.
    std::vector<std::size_t> from;
    std::size_t o = 0;
    for (const itemlist::ItemRow& row : new_rows) {
        while (o < old_rows.size() && !(old_rows[o] == row))
            ++o;
        if (o == old_rows.size())
            return {};
        from.push_back(o++);
    }
    return from;
}

}  // namespace

ItemListModel::ItemListModel(itemlist::ItemList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list) {
    // The list may call this from any thread; schedule_refresh moves the work onto the model's
    // thread.
    m_observer = m_list.on_changed([this] { schedule_refresh(); });
    refresh();
}

ItemListModel::~ItemListModel() {
    // Removing the observer stops the list from calling into a destroyed model.
    m_list.remove_observer(m_observer);
}

void ItemListModel::schedule_refresh() {
    if (QThread::currentThread() == thread()) {
        refresh();
        return;
    }
    // Many changes from a worker cost one refresh.
    if (m_refresh_posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before the refresh, so a change that lands during it queues
            // another.
            m_refresh_posted = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void ItemListModel::refresh() {
    std::vector<itemlist::ItemRow> now = m_list.rows();
    const std::size_t old_size = m_rows.size();
    // The size test comes first, so std::equal never reads past the end of `now`.
    const bool appended =
        now.size() >= old_size && std::equal(m_rows.begin(), m_rows.end(), now.begin());
    if (appended) {
        if (now.size() == old_size)
            return;
        beginInsertRows({}, static_cast<int>(old_size), static_cast<int>(now.size()) - 1);
        m_rows.assign(now.begin(), now.end());
        // Rows that were already there keep their status; new rows start empty and not failed.
        m_status.resize(m_rows.size());
        m_failed.resize(m_rows.size());
        endInsertRows();
        return;
    }
    const std::vector<std::size_t> from = kept_rows(m_rows, now);
    // Anything other than old rows removed in order resets the model and drops every status; an
    // empty list matches with zero rows, so it takes the removal path.
    if (from.size() != now.size()) {
        beginResetModel();
        m_rows = std::move(now);
        m_status.assign(m_rows.size(), QString());
        m_failed.assign(m_rows.size(), false);
        endResetModel();
        return;
    }
    // Remove the rows that went, from the end, one block at a time; the rest keep their
    // selection and status.
    std::vector<bool> stays(old_size, false);
    for (std::size_t index : from)
        stays[index] = true;
    std::size_t end = old_size;
    // Working from the end keeps lower indices valid. Example: stays {T,F,F,T,F} removes row 4
    // first, then rows 1 to 2.
    while (end > 0) {
        if (stays[end - 1]) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && !stays[begin - 1])
            --begin;
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end) - 1);
        m_rows.erase(m_rows.begin() + begin, m_rows.begin() + end);
        m_status.erase(m_status.begin() + begin, m_status.begin() + end);
        m_failed.erase(m_failed.begin() + begin, m_failed.begin() + end);
        endRemoveRows();
        end = begin;
    }
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    // m_status and m_failed are always resized with m_rows, so r is valid for all three.
    const QString& status = m_status[r];
    // The status column lies right of the wide title column; colour and tooltip tell a
    // finished row's outcome in every column.
    if (role == Qt::ForegroundRole && !status.isEmpty())
        return QBrush(m_failed[r] ? QColor(0xc0, 0x20, 0x20) : QColor(0x20, 0x80, 0x30));
    if (role == Qt::ToolTipRole && !status.isEmpty())
        return status;
    // Rows with no status show their display text as the tooltip.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() == Status)
        return status;
    return qt_text(field(m_rows[r], index.column()));
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= ColumnCount)
        return {};
    return qt_text(kColumns[section]);
}

itemlist::ItemRow ItemListModel::row(int index) const {
    if (index < 0 || index >= rowCount())
        return {};
    return m_rows[static_cast<std::size_t>(index)];
}

QString ItemListModel::status(int index) const {
    if (index < 0 || index >= rowCount())
        return {};
    return m_status[static_cast<std::size_t>(index)];
}

void ItemListModel::set_outcome(int index, const std::string& id, bool success,
                                const QString& reason) {
    // A stale index falls back to the first row with this id and no status yet, so rows with the
    // same id are filled in order; an unknown id is ignored.
    if (index < 0 || index >= rowCount() || m_rows[static_cast<std::size_t>(index)].id != id) {
        index = -1;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].id == id && m_status[i].isEmpty()) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0)
            return;
    }
    const auto r = static_cast<std::size_t>(index);
    // A success may still ask something of the seller: its notice follows the word.
    if (success)
        m_status[r] = reason.isEmpty() ? qt_text(kRowDone) : qt_text(kRowDone) + u'：' + reason;
    else
        m_status[r] = qt_text(kRowFailed) + reason;
    m_failed[r] = !success;
    const QModelIndex cell = this->index(index, Status);
    emit dataChanged(cell, cell);
}

void ItemListModel::clear_statuses() {
    std::fill(m_status.begin(), m_status.end(), QString());
    std::fill(m_failed.begin(), m_failed.end(), false);
    // One signal covers the whole status column; an empty model emits nothing.
    if (!m_rows.empty())
        emit dataChanged(index(0, Status), index(rowCount() - 1, Status));
}

}  // namespace tovrel::gui
