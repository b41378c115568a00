#include "core/itemlist/item_list.h"

#include <algorithm>
#include <utility>

#include "core/text/markers.h"

namespace tovrel::itemlist {

void ItemList::add(ItemRow row) {
    {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({std::move(row), false});
    }
    notify(ItemListChange::Rows);
}

bool ItemList::add_unless_listed(ItemRow row) {
    {
        std::lock_guard lock(m_mutex);
        const std::string_view id = text::trim(row.id);
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) {
            return text::trim(e.row.id) == id;
        });
        if (listed)
            return false;
        m_entries.push_back({std::move(row), false});
    }
    notify(ItemListChange::Rows);
    return true;
}

void ItemList::replace_all(std::vector<ItemRow> rows) {
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (ItemRow& row : rows) {
        entries.push_back({std::move(row), false});
    }
    {
        std::lock_guard lock(m_mutex);
        m_entries.swap(entries);
    }
    notify(ItemListChange::Rows);
}

void ItemList::clear() {
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    notify(ItemListChange::Rows);
}

std::size_t ItemList::delete_selected() {
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
        removed = std::erase_if(m_entries, [](const Entry& entry) { return entry.selected; });
    }
    notify(ItemListChange::Rows);
    return removed;
}

std::size_t ItemList::remove_rows(const std::vector<std::size_t>& indexes) {
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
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
        notify(ItemListChange::Rows);
    }
    return removed;
}

std::size_t ItemList::remove_empty_ids() {
    std::size_t removed = 0;
    {
        std::lock_guard lock(m_mutex);
        removed = std::erase_if(m_entries, [](const Entry& entry) { return entry.row.id.empty(); });
    }
    if (removed > 0) {
        notify(ItemListChange::Rows);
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

bool ItemList::set_selected(std::size_t index, bool selected) {
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_entries.size()) {
            return false;
        }
        if (m_entries[index].selected == selected) {
            return true;
        }
        m_entries[index].selected = selected;
    }
    notify(ItemListChange::Selection);
    return true;
}

void ItemList::clear_selection() {
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        for (Entry& entry : m_entries) {
            changed = changed || entry.selected;
            entry.selected = false;
        }
    }
    if (changed) {
        notify(ItemListChange::Selection);
    }
}

bool ItemList::is_selected(std::size_t index) const {
    std::lock_guard lock(m_mutex);
    return index < m_entries.size() && m_entries[index].selected;
}

std::vector<std::size_t> ItemList::selected() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].selected) {
            indexes.push_back(i);
        }
    }
    return indexes;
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

void ItemList::notify(ItemListChange change) {
    std::vector<Observer> observers;
    {
        std::lock_guard lock(m_observers_mutex);
        for (const auto& entry : m_observers) {
            observers.push_back(entry.second);
        }
    }
    for (const Observer& observer : observers) {
        observer(change);
    }
}

}  // namespace tovrel::itemlist
