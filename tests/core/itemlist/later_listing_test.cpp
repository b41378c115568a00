/*
 * Checks listing extraction against saved real pages and simulated shop pages: narrow_listing_page
 * cuts a page down, and extract_listing_items tries the templates from list_templates(), returning
 * the items in page order and a pointer to the template that matched. It also checks that
 * find_item_id reads a padded "itemId :" marker only when no classic marker gives an id.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/itemlist/address_markers.h"
#include "core/itemlist/listing_templates.h"
#include "marketsim/shop_catalog.h"
#include "support/temp_home.h"

// Listing names with more than one class and padded item ids, as the later (2017–2018) pages
// write them, over the real captures; and the classic layouts untouched by them.
namespace tovrel::itemlist {
namespace {

// The classic layouts are the first seven entries of list_templates(), so the first later-layout
// template sits at index 7.
constexpr std::size_t kClassicTemplates = 7;

TEST(LaterListing, RealShopSearchPageGivesItsItemsAsShown) {
    const std::string page = test::read_fixture("realpages/shop-search-tmall-2018.html");
    ASSERT_FALSE(page.empty());
    const ListingPageItems found = extract_listing_items(narrow_listing_page(page));
    ASSERT_NE(found.matched, nullptr);
    // matched points into the array that list_templates() returns, so subtracting data() yields
    // the template's index.
    EXPECT_EQ(static_cast<std::size_t>(found.matched - list_templates().data()), kClassicTemplates);
    const std::string piano = "音格格手卷电子钢琴便携式88键初学者成人家用键盘专业加厚版入门";
    const std::string digital = "音格格电钢琴 88键重锤专业成人电子数码智能钢琴初学者家用电钢";
    // The seven items of the search result (the five after the pager are recommendations).
    const std::vector<ListedItem> expected = {
        {"540733157404", piano, "448.00"},
        {"541636851254", piano, "358.00"},
        {"562562530239", "音格格多功能电子琴61键成人初学者入门幼师儿童教学专业钢琴88", "358.00"},
        {"566433079625", "音格格卡林巴拇指琴17音手指钢琴初学者入门便携式kalimba手指琴", "358.00"},
        {"543674124559", digital, "2680.00"},
        {"555480682603", digital, "3980.00"},
        {"563597401194", digital, "3380.00"},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past found.items.
    ASSERT_EQ(found.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found.items[i].id, expected[i].id);
        EXPECT_EQ(found.items[i].title, expected[i].title);
        EXPECT_EQ(found.items[i].price, expected[i].price);
    }
}

TEST(LaterListing, ClassicPagesKeepTheirTemplates) {
    // The real 2014 fragments and every simulated classic layout are decided by a classic
    // template, as before.
    const std::string fragments = test::read_fixture("realpages/shop-search-fragments-2014.html");
    const ListingPageItems real = extract_listing_items(narrow_listing_page(fragments));
    ASSERT_NE(real.matched, nullptr);
    EXPECT_LT(static_cast<std::size_t>(real.matched - list_templates().data()), kClassicTemplates);
    // Simulated classic page n must be decided by template n - 1, which fixes the order of the
    // classic templates in list_templates().
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE(page);
        const auto p = marketsim::shop_listing_page("tpl", {"", page});
        ASSERT_TRUE(p.has_value());
        const ListingPageItems found =
            extract_listing_items(narrow_listing_page(marketsim::listing_page_html(*p)));
        ASSERT_NE(found.matched, nullptr);
        EXPECT_EQ(found.matched - list_templates().data(), page - 1);
    }
}

TEST(LaterListing, SimulatedLaterPagesGiveTheirItems) {
    // The simulated shop's own item lists are the expected answer, compared field by field.
    for (int page = 1; page <= marketsim::kLaterShopPages; ++page) {
        SCOPED_TRACE(page);
        const auto p = marketsim::shop_listing_page("later", {"", page});
        ASSERT_TRUE(p.has_value());
        const ListingPageItems found =
            extract_listing_items(narrow_listing_page(marketsim::listing_page_html(*p)));
        ASSERT_EQ(found.items.size(), p->items.size());
        for (std::size_t i = 0; i < found.items.size(); ++i) {
            EXPECT_EQ(found.items[i].id, p->items[i].id);
            EXPECT_EQ(found.items[i].title, p->items[i].title);
            EXPECT_EQ(found.items[i].price, p->items[i].price);
        }
    }
}

// Classic markers are tried first, so "5" beats "6", and a classic marker of only blanks lets the
// padded one decide. The padded key must start at "itemId", so "rstItemId" does not match, and its
// value must be digits.
TEST(LaterListing, PaddedItemIdsOnlyWhenNoClassicMarkerFindsOne) {
    struct Case {
        const char* name;
        std::string page;
        std::string id;
    };
    // clang-format off
    const Case cases[] = {
        {"real later ordinary page", test::read_fixture("realpages/ordinary-item-2017-rendered.html"),
                                                                       "45383717461"},
        {"real mall page: classic marker", test::read_fixture("realpages/mall-item-2017-rendered.html"),
                                                                       "543520169712"},
        {"padded, double quotes",      "itemId   :  \"77\",",          "77"},
        {"classic first",              "itemId:'5', x itemId  : '6',", "5"},
        {"blank classic, padded later", "itemId:\"  \", itemId : '8',", "8"},
        {"a longer key is not the id", "rstItemId : '9',",             ""},
        {"no digits",                  "itemId : 'abc',",              ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_item_id(c.page), c.id);
    }
}

}  // namespace
}  // namespace tovrel::itemlist
