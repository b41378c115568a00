/*
 * Checks the demo shop's data for consistency and against the simulated routes. The listing from
 * demo_shop_items must hold the demo items in order, then the modern items, each matching its item
 * in id, title and price. Each demo item's price and stock must follow from its SKUs. Food facts
 * must appear on food goods and nowhere else, and every property value must come from its category
 * text. Each item's fate is compared with what find_demo_item returns, and every demo item is
 * fetched with each page-source credential to see that the pages agree.
 */
#include "marketsim/demo_items.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/item/item_source.h"
#include "core/text/codepage.h"
#include "marketsim/category_catalog.h"
#include "marketsim/item_media.h"
#include "marketsim/item_pages.h"
#include "marketsim/item_routes.h"
#include "marketsim/modern_catalog.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/shop_catalog.h"
#include "support/web_sim.h"

namespace tovrel::marketsim {
namespace {

// The labels that put a property list into the food-safety block.
constexpr std::string_view kFoodLabels[] = {"食品添加剂", "配料表", "水果种类", "生产许可证编号"};

// std::stod reads the leading number of the text and throws when there is none.
double price_of(const std::string& text) {
    return std::stod(text);
}

// True when any of the item's properties carries one of kFoodLabels as its name.
bool has_food_label(const SimItem& item) {
    return std::any_of(item.properties.begin(), item.properties.end(), [](const SimProperty& p) {
        return std::find(std::begin(kFoodLabels), std::end(kFoodLabels), p.name) !=
               std::end(kFoodLabels);
    });
}

TEST(DemoShop, ItemsLookLikeARealShop) {
    const std::vector<ShopItem>& listed = demo_shop_items();
    // The classic items, then those of today's form.
    ASSERT_EQ(listed.size(), demo_items().size() + modern_items().size());
    for (std::size_t i = 0; i < modern_items().size(); ++i) {
        const ShopItem& shown = listed[demo_items().size() + i];
        EXPECT_EQ(shown.id, modern_items()[i].id);
        EXPECT_EQ(shown.price, yuan_text(modern_items()[i].price_fen));
        EXPECT_EQ(shown.title.find('"'), std::string::npos);
    }
    std::set<std::string> titles;
    for (std::size_t i = 0; i < demo_items().size(); ++i) {
        const DemoItem& d = demo_items()[i];
        const SimItem& item = d.item;
        SCOPED_TRACE(item.id + " " + d.listing_title);
        EXPECT_EQ(listed[i].id, item.id);
        EXPECT_EQ(listed[i].title, d.listing_title);
        EXPECT_EQ(listed[i].price, item.price);
        EXPECT_TRUE(titles.insert(d.listing_title).second) << "titles differ";
        // The length is measured in GBK bytes, not in UTF-8, and the limit is 60.
        EXPECT_LE(text::Utf8ToGbk(d.listing_title).size(), 60u) << "the marketplace's limit";

        // The item's price is its cheapest SKU's, its stock the sum of its SKUs'.
        ASSERT_FALSE(item.skus.empty());
        // Both bounds start from the first SKU. For example, SKU prices 19.90 and 25.00 give a
        // lowest of 19.90, which must equal the item's price.
        double lowest = price_of(item.skus.front().price);
        double highest = lowest;
        int stock = 0;
        for (const SimSku& sku : item.skus) {
            lowest = std::min(lowest, price_of(sku.price));
            highest = std::max(highest, price_of(sku.price));
            stock += std::stoi(sku.stock);
        }
        EXPECT_EQ(price_of(item.price), lowest);
        EXPECT_LE(lowest, highest);
        EXPECT_EQ(std::stoi(item.num), stock);
        EXPECT_GT(stock, 0);

        // Food-safety facts and production dates on food, and only there.
        const bool food = !d.goods->food.empty();
        EXPECT_EQ(has_food_label(item), food);
        // A production end date is expected exactly when the goods carry food data.
        EXPECT_EQ(!item.production_end.empty(), food);

        // Every property value the item names is one its category lists, so nothing becomes a
        // custom value with a made-up id.
        const std::string category = sim_category_text(item.cid);
        ASSERT_FALSE(category.empty());
        for (const DemoProperty& p : d.goods->properties) {
            for (const SimProperty& named : item.properties) {
                if (named.name != p.name)
                    continue;
                // The category text lists each value as its name_alias followed by its pid.
                // Finding that pair shows the value is one the category offers under that
                // property.
                const std::string listed =
                    "\"name_alias\":\"" + named.value + "\",\"pid\":" + std::string(p.pid);
                EXPECT_NE(category.find(listed), std::string::npos) << listed;
            }
        }
    }
}

TEST(DemoShop, FailuresAreFewDeliberateAndExplained) {
    int failing = 0;
    for (const DemoItem& d : demo_items()) {
        SCOPED_TRACE(d.item.id);
        const SimItem* served = find_demo_item(d.item.id);
        // A served item is found with its listing title. An off-shelf item is found with an empty
        // title. A deleted item is not found at all. Only the last two count as failing, and both
        // must give a reason.
        switch (d.fate) {
            case DemoFate::Served:
                EXPECT_TRUE(d.reason.empty());
                ASSERT_NE(served, nullptr);
                EXPECT_EQ(served->title, d.listing_title);
                break;
            case DemoFate::OffShelf:
                ++failing;
                EXPECT_FALSE(d.reason.empty());
                ASSERT_NE(served, nullptr);
                EXPECT_TRUE(served->title.empty());
                break;
            case DemoFate::Deleted:
                ++failing;
                EXPECT_FALSE(d.reason.empty());
                EXPECT_EQ(served, nullptr);
                break;
        }
    }
    EXPECT_GE(failing, 1);
    // The check is failing × 20 ≤ item count: with 40 items, at most 2 may fail.
    EXPECT_LE(failing * 20, static_cast<int>(demo_items().size())) << "at most one in twenty";
}

// Whichever page-serving key a worker draws, it gets the same page for an item.
TEST(DemoShop, BothPageSourcesServeEveryItemAlike) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    add_item_routes(sim.server);
    add_item_media_routes(sim.server);
    // At least two page-source keys are needed for the comparison to mean anything.
    const std::vector<Credential> keys = page_source_credentials();
    ASSERT_GE(keys.size(), 2u);
    for (const DemoItem& d : demo_items()) {
        SCOPED_TRACE(d.item.id);
        std::vector<std::string> pages;
        for (const Credential& c : keys) {
            // Each key fetches the same item; every page must equal the one from the first key.
            pages.push_back(
                generation::FetchItemSource(sim.context(), d.item.id, c.app_key, c.app_secret));
        }
        for (const std::string& page : pages)
            EXPECT_EQ(page, pages.front());
        // The page is compared in GBK bytes, so the expected title element is converted first.
        const std::string title_element = to_gbk("<title>" + d.listing_title + "-淘宝网</title>");
        EXPECT_EQ(pages.front().find(title_element) != std::string::npos,
                  d.fate == DemoFate::Served);
        // A deleted item gives an empty page; an off-shelf item gives a page without the title.
        EXPECT_EQ(pages.front().empty(), d.fate == DemoFate::Deleted);
    }
}

}  // namespace
}  // namespace tovrel::marketsim
