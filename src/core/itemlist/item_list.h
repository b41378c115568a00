#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tovrel::itemlist {

/// One row of the ItemList: the four text columns.
struct ItemRow {
    std::string title;    ///< column 0 "名称"
    std::string price;    ///< column 1 "价格" (may be empty)
    std::string address;  ///< column 2 "宝贝地址"
    std::string id;       ///< column 3 "ID", the key a run works from

    bool operator==(const ItemRow&) const = default;
};

/// A row as a run froze it at its start, with the key that names the same row later however
/// the list has changed meanwhile.
struct FrozenRow {
    ItemRow row;
    std::uint64_t key = 0;
};

/// The ItemList: rows in the order they were added, duplicates allowed. Row indexes count from 0.
/// Safe to use from several threads; observers are told of every change of the rows after it,
/// outside the lock, on the thread that made it.
class ItemList {
public:
    using Observer = std::function<void()>;

    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    /// Appends a row.
    void add(ItemRow row);
    /// Appends a row unless a row with the same ID (blanks around it aside) is
    /// in the list already. True when it was appended.
    bool add_unless_listed(ItemRow row);
    /// Replaces every row with the given ones, as one change.
    void replace_all(std::vector<ItemRow> rows);
    /// Removes every row.
    void clear();
    /// Removes the rows at the given indexes (from 0, any order; indexes past the end and
    /// repeats are ignored); the others keep their order. Returns how many went.
    std::size_t remove_rows(const std::vector<std::size_t>& indexes);
    /// Removes the rows whose ID is empty. Returns how many went.
    std::size_t remove_empty_ids();

    /// The number of rows.
    std::size_t size() const;
    /// Whether the list has no rows.
    bool empty() const { return size() == 0; }
    /// The row at index (from 0), or nullopt past the end.
    std::optional<ItemRow> row(std::size_t index) const;
    /// A copy of every row, in order.
    std::vector<ItemRow> rows() const;

    /// A copy of every row with its key, in order: what a run works on from its start.
    std::vector<FrozenRow> freeze() const;
    /// Removes the rows of these keys (rows already gone are skipped); the others keep their
    /// order. Returns how many went.
    std::size_t remove_frozen(const std::vector<std::uint64_t>& keys);

    /// Registers an observer of changes; returns a handle for remove_observer.
    int on_changed(Observer observer);
    /// Unregisters an observer.
    void remove_observer(int handle);

private:
    struct Entry {
        ItemRow row;
        std::uint64_t key = 0;
    };

    Entry entry(ItemRow row);
    void notify();

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint64_t m_next_key = 1;

    std::mutex m_observers_mutex;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_next_handle = 1;
};

}  // namespace tovrel::itemlist
