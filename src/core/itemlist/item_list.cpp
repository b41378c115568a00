/*
 * Keeps the item rows behind one mutex and the change observers behind another. Each change locks
 * the rows, edits them, releases the lock and only then calls notify, so observers run on the
 * changing thread and may read the list back. Every entry gets a key from a counter that only
 * grows. That lets freeze hand a run copies of rows, and lets remove_frozen later drop exactly
 * those rows even after inserts and removals have shifted the indexes.
 */
#include "core/itemlist/item_list.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/text/markers.h"

namespace tovrel::itemlist {

// Called with the lock held.
ItemList::Entry ItemList::entry(ItemRow row) {
    // m_next_key is shared by every adder, hence the lock. Keys start at 1 and are never reused,
    // so a removed row's key cannot name a later row.
    return Entry{std::move(row), m_next_key++};
}

void ItemList::add(ItemRow row) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry(std::move(row)));
    }
    notify();
}

bool ItemList::add_unless_listed(ItemRow row) {
    {
        std::lock_guard lock(m_mutex);
        // Blanks around either id are ignored: " 123 " counts as listed when "123" is.
        const std::string_view id = text::trim(row.id);
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) {
            return text::trim(e.row.id) == id;
        });
        if (listed)
            return false;
        m_entries.push_back(entry(std::move(row)));
    }
    notify();
    return true;
}

void ItemList::replace_all(std::vector<ItemRow> rows) {
    {
        // Fresh keys are taken for every row, so keys frozen before the replacement match none of
        // the new rows.
        std::lock_guard lock(m_mutex);
        m_entries.clear();
        m_entries.reserve(rows.size());
        for (ItemRow& row : rows) {
            m_entries.push_back(entry(std::move(row)));
        }
    }
    notify();
}

void ItemList::clear() {
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    notify();
}

std::size_t ItemList::remove_rows(const std::vector<std::size_t>& indexes) {
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
        // One flag per current row: indexes past the end are dropped and repeats set the same
        // flag. With 5 rows and indexes {3, 1, 3, 9}, rows 1 and 3 go and 2 is returned.
        std::vector<bool> doomed(m_entries.size(), false);
        for (const std::size_t index : indexes) {
            if (index < doomed.size())
                doomed[index] = true;
        }
        std::vector<Entry> kept;
        kept.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!doomed[i])
                kept.push_back(std::move(m_entries[i]));
        }
        removed = m_entries.size() - kept.size();
        m_entries = std::move(kept);
    }
    if (removed > 0) {
        notify();
    }
    return removed;
}

std::size_t ItemList::remove_empty_ids() {
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
        // Only an id that is empty counts; an id made of blanks stays.
        removed = std::erase_if(m_entries, [](const Entry& entry) { return entry.row.id.empty(); });
    }
    if (removed > 0) {
        notify();
    }
    return removed;
}

std::size_t ItemList::size() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::optional<ItemRow> ItemList::row(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    if (index >= m_entries.size()) {
        return std::nullopt;
    }
    return m_entries[index].row;
}

std::vector<ItemRow> ItemList::rows() const {
    std::lock_guard lock(m_mutex);
    std::vector<ItemRow> copy;
    copy.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        copy.push_back(entry.row);
    }
    return copy;
}

std::vector<FrozenRow> ItemList::freeze() const {
    std::lock_guard lock(m_mutex);
    std::vector<FrozenRow> frozen;
    frozen.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        frozen.push_back({entry.row, entry.key});
    }
    return frozen;
}

std::size_t ItemList::remove_frozen(const std::vector<std::uint64_t>& keys) {
    // The set is built before locking, keeping the lock short and each lookup logarithmic.
    const std::set<std::uint64_t> doomed(keys.begin(), keys.end());
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
        removed = std::erase_if(
            m_entries, [&doomed](const Entry& entry) { return doomed.contains(entry.key); });
    }
    if (removed > 0) {
        notify();
    }
    return removed;
}

int ItemList::on_changed(Observer observer) {
    std::lock_guard lock(m_observers_mutex);
    int handle = m_next_handle++;
    m_observers.emplace_back(handle, std::move(observer));
    return handle;
}

void ItemList::remove_observer(int handle) {
    std::lock_guard lock(m_observers_mutex);
    std::erase_if(m_observers, [handle](const auto& entry) { return entry.first == handle; });
}

void ItemList::notify() {
    // Observers are copied and called after the lock is released, so one that registers or removes
    // an observer does not lock m_observers_mutex a second time.
    std::vector<Observer> observers;
    {
        std::lock_guard lock(m_observers_mutex);
        for (const auto& entry : m_observers) {
            observers.push_back(entry.second);
        }
    }
    for (const Observer& observer : observers) {
        observer();
    }
}

}  // namespace tovrel::itemlist
