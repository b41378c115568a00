#include "core/itemlist/item_list.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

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
    EXPECT_EQ(list.row(3), std::nullopt);
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(ItemListTest, RemovesExactlyTheChosenRows) {
    struct Case {
        const char* name;
        std::vector<ItemRow> rows;
        std::vector<std::size_t> selected;
        bool empty_ids;  // remove empty ids instead of the selected rows
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"second of two same titles", {item("同名", "1"), item("同名", "2")}, {1}, false, {"1"}},
        {"first and last", {item("a", "1"), item("b", "2"), item("c", "3")}, {0, 2}, false, {"2"}},
        {"nothing selected", {item("a", "1"), item("b", "2")}, {}, false, {"1", "2"}},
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
        for (std::size_t index : c.selected) {
            ASSERT_TRUE(list.set_selected(index));
        }
        EXPECT_EQ(list.selected(), c.selected);
        std::size_t removed = c.empty_ids ? list.remove_empty_ids() : list.delete_selected();
        EXPECT_EQ(removed, c.rows.size() - c.left.size());
        EXPECT_EQ(ids(list), c.left);
        if (!c.empty_ids) {
            EXPECT_TRUE(list.selected().empty());
        }
    }
}

TEST(ItemListTest, SelectionMarks) {
    ItemList list;
    list.add(item("a", "1"));
    list.add(item("b", "2"));
    EXPECT_FALSE(list.set_selected(2));
    EXPECT_TRUE(list.set_selected(1));
    EXPECT_TRUE(list.is_selected(1));
    EXPECT_FALSE(list.is_selected(0));
    EXPECT_FALSE(list.is_selected(5));
    list.clear_selection();
    EXPECT_TRUE(list.selected().empty());
}

TEST(ItemListTest, TellsObserversWhatChanged) {
    ItemList list;
    std::vector<ItemListChange> seen;
    int handle = list.on_changed([&seen, &list](ItemListChange change) {
        seen.push_back(change);
        (void)list.size();  // called outside the lock: reading back must not deadlock
    });
    list.add(item("a", "1"));
    list.set_selected(0);
    list.set_selected(0);  // no change, no call
    list.delete_selected();
    list.remove_observer(handle);
    list.add(item("b", "2"));
    EXPECT_EQ(seen, (std::vector<ItemListChange>{ItemListChange::Rows, ItemListChange::Selection,
                                                 ItemListChange::Rows}));
}

TEST(ItemListTest, WorkersReadAndMarkRowsAtTheSameTime) {
    constexpr std::size_t kRows = 1000;
    ItemList list;
    std::vector<ItemRow> rows;
    for (std::size_t i = 0; i < kRows; ++i) {
        rows.push_back(item("标题" + std::to_string(i), std::to_string(i)));
    }
    list.replace_all(rows);
    std::atomic<int> marks{0};
    list.on_changed([&marks](ItemListChange change) {
        if (change == ItemListChange::Selection) {
            ++marks;
        }
    });

    std::atomic<std::size_t> next{0};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int n = 0; n < 5; ++n) {
        workers.emplace_back([&] {
            for (std::size_t m = next++; m < kRows; m = next++) {
                if (list.row(m)->id != std::to_string(m)) {
                    ++mismatches;
                }
                if (m % 2 == 0) {
                    list.set_selected(m);
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(marks, static_cast<int>(kRows / 2));
    EXPECT_EQ(list.delete_selected(), kRows / 2);
    EXPECT_EQ(list.row(0)->id, "1");
}

}  // namespace
}  // namespace tovrel::itemlist
