/*
 * Checks ItemList, a row store that keeps insertion order and duplicates, removes rows by index or
 * by frozen key, and tells observers of changes. freeze copies each row together with a key;
 * remove_frozen later removes just the rows still holding those keys, so a long run can act on its
 * snapshot while other code edits the list. The last test reads and appends from several threads
 * at once.
 */
#include "core/itemlist/item_list.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

// Address and id both come from the id and the price is fixed, so rows with equal title and id
// compare equal.
ItemRow item(std::string title, std::string id) {
    return {.title = std::move(title), .price = "9.90", .address = "http://item/" + id, .id = id};
}

std::vector<std::string> ids(const ItemList& list) {
    std::vector<std::string> out;
    for (const ItemRow& row : list.rows()) {
        out.push_back(row.id);
    }
    return out;
}

TEST(ItemListTest, KeepsOrderAndDuplicates) {
    ItemList list;
    list.add(item("连衣裙", "1"));
    list.add(item("衬衫", "2"));
    list.add(item("连衣裙", "1"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.row(0), item("连衣裙", "1"));
    EXPECT_EQ(list.row(2), item("连衣裙", "1"));
    // row returns nullopt past the end rather than failing.
    EXPECT_EQ(list.row(3), std::nullopt);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(ItemListTest, RemovesExactlyTheChosenRows) {
    struct Case {
        const char* name;
        std::vector<ItemRow> rows;
        std::vector<std::size_t> chosen;
        bool empty_ids;  // remove empty ids instead of the chosen rows
        std::vector<std::string> left;
    };
    // remove_rows ignores indexes past the end and repeats of an index, and returns only the rows
    // really removed: {2, 0, 2} on three rows removes two and leaves "2". remove_empty_ids drops
    // every row with an empty id, adjacent ones included.
    const Case cases[] = {
        {"second of two same titles", {item("同名", "1"), item("同名", "2")}, {1}, false, {"1"}},
        {"first and last", {item("a", "1"), item("b", "2"), item("c", "3")}, {0, 2}, false, {"2"}},
        {"last and first, twice",
         {item("a", "1"), item("b", "2"), item("c", "3")},
         {2, 0, 2},
         false,
         {"2"}},
        {"past the end", {item("a", "1"), item("b", "2")}, {2, 7}, false, {"1", "2"}},
        {"nothing chosen", {item("a", "1"), item("b", "2")}, {}, false, {"1", "2"}},
        {"every row", {item("a", "1"), item("b", "2")}, {0, 1}, false, {}},
        {"empty ids in a row",
         {item("a", ""), item("b", ""), item("c", "3"), item("d", ""), item("e", "5")},
         {},
         true,
         {"3", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemList list;
        list.replace_all(c.rows);
        std::size_t removed = c.empty_ids ? list.remove_empty_ids() : list.remove_rows(c.chosen);
        // The removed count must equal the rows put in minus the rows left.
        EXPECT_EQ(removed, c.rows.size() - c.left.size());
        EXPECT_EQ(ids(list), c.left);
    }
}

// A run removes the rows it froze at its start, wherever they stand once it ends.
TEST(ItemListTest, FrozenRowsAreFoundAfterTheListChanged) {
    struct Case {
        const char* name;
        std::vector<std::size_t> frozen_chosen;  // indexes into the freeze
        std::function<void(ItemList&)> meanwhile;
        std::vector<std::string> left;
    };
    // A key belongs to one insertion, not to a row's content: re-added rows and rows set by
    // replace_all get new keys, so old frozen keys remove nothing. A key whose row is already gone
    // is skipped. In "the first row removed" rows b and c keep their keys after row a goes, so the
    // list ends empty.
    const Case cases[] = {
        {"nothing changed", {0, 2}, [](ItemList&) {}, {"2"}},
        {"rows taken out and put back are new rows",
         {0, 2},
         [](ItemList& l) {
             // The copy is taken before the rows are removed, so the re-added rows carry the old
             // contents under new keys.
             auto rows = l.rows();
             rows.insert(rows.begin(), item("新", "9"));
             l.remove_rows({0, 1, 2});
             for (const ItemRow& r : rows)
                 l.add(r);
         },
         {"9", "1", "2", "3"}},
        {"the first row removed", {1, 2}, [](ItemList& l) { l.remove_rows({0}); }, {}},
        {"a chosen row already gone", {0, 2}, [](ItemList& l) { l.remove_rows({2}); }, {"2"}},
        {"a same row added", {0}, [](ItemList& l) { l.add(item("a", "1")); }, {"2", "3", "1"}},
        {"the list replaced",
         {0, 1, 2},
         [](ItemList& l) { l.replace_all(l.rows()); },
         {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemList list;
        list.replace_all({item("a", "1"), item("b", "2"), item("c", "3")});
        // freeze returns the rows in list order, each with its key.
        const std::vector<FrozenRow> frozen = list.freeze();
        ASSERT_EQ(frozen.size(), 3u);
        EXPECT_EQ(frozen[1].row, item("b", "2"));
        c.meanwhile(list);
        std::vector<std::uint64_t> keys;
        for (std::size_t index : c.frozen_chosen) {
            keys.push_back(frozen[index].key);
        }
        list.remove_frozen(keys);
        EXPECT_EQ(ids(list), c.left);
    }
}

TEST(ItemListTest, TellsObserversOfEachChange) {
    ItemList list;
    int seen = 0;
    // The callback reads the list itself, which works only because observers run after the lock is
    // released.
    int handle = list.on_changed([&seen, &list] {
        ++seen;
        (void)list.size();  // called outside the lock: reading back must not deadlock
    });
    list.add(item("a", "1"));
    list.remove_rows({5});  // no change, no call
    // An unknown key changes nothing and calls no observer.
    list.remove_frozen({12345});
    list.remove_rows({0});
    // After remove_observer the callback no longer runs, so the final add is not counted and seen
    // ends at 2.
    list.remove_observer(handle);
    list.add(item("b", "2"));
    EXPECT_EQ(seen, 2);
}

TEST(ItemListTest, WorkersReadWhileRowsAreAdded) {
    constexpr std::size_t kRows = 1000;
    ItemList list;
    std::vector<ItemRow> rows;
    for (std::size_t i = 0; i < kRows; ++i) {
        rows.push_back(item("标题" + std::to_string(i), std::to_string(i)));
    }
    list.replace_all(rows);
    std::atomic<int> changes{0};
    list.on_changed([&changes] { ++changes; });
    // Keys are frozen before the workers start appending, so they name only the original 1000
    // rows.
    const std::vector<FrozenRow> frozen = list.freeze();

    std::atomic<std::size_t> next{0};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int n = 0; n < 5; ++n) {
        workers.emplace_back([&] {
            // next hands each index to exactly one worker, and appends land after the original
            // rows, so row(m) must still hold id m while other threads add.
            for (std::size_t m = next++; m < kRows; m = next++) {
                if (list.row(m)->id != std::to_string(m)) {
                    ++mismatches;
                }
                if (m % 2 == 0) {
                    list.add(item("新", "n" + std::to_string(m)));
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(mismatches, 0);
    // One change per append: 500 even indexes out of 1000.
    EXPECT_EQ(changes, static_cast<int>(kRows / 2));
    std::vector<std::uint64_t> even;
    for (std::size_t i = 0; i < kRows; i += 2) {
        even.push_back(frozen[i].key);
    }
    // Removing the 500 frozen even rows leaves 500 originals plus 500 appended rows, 1000 in all,
    // with original id "1" now first.
    EXPECT_EQ(list.remove_frozen(even), kRows / 2);
    EXPECT_EQ(list.size(), kRows);
    EXPECT_EQ(list.row(0)->id, "1");
}

}  // namespace
}  // namespace tovrel::itemlist
