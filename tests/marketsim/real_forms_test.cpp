#include <string>

#include <gtest/gtest.h>

#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_pages.h"
#include "marketsim/json_text.h"

// The simulator must answer in the forms the real services use; a kinder answer would hide
// faults in the readers.
namespace tovrel::marketsim {
namespace {

TEST(MarketsimRealForms, JsonStringsAsTheStockServiceWritesThem) {
    EXPECT_EQ(json_ascii("广东汕头"), R"(\u5E7F\u4E1C\u6C55\u5934)");
    EXPECT_EQ(json_ascii("//a\"b\\"), R"(\/\/a\"b\\)");
    EXPECT_EQ(json_ascii("\xF0\x9F\x98\x80"), R"(\uD83D\uDE00)");
    EXPECT_EQ(json_escaped("a\"/"), "a\\\"/");
}

TEST(MarketsimRealForms, StockAnswersEscapeTheirCities) {
    for (const SimItem& item : sim_items()) {
        if (item.mall || !item.send_city)
            continue;
        SCOPED_TRACE(item.id);
        const std::string sib = sib_answer_utf8(item);
        EXPECT_NE(sib.find("\"sendCity\":\"" + json_ascii(item.location) + "\""),
                  std::string::npos);
        EXPECT_EQ(sib.find(item.location), std::string::npos);
    }
}

TEST(MarketsimRealForms, MallPagesCarryPropertyPicturesBeforeTheSkuMapOnOneLine) {
    int mall_pages = 0;
    for (const SimItem& item : sim_items()) {
        if (!item.mall || item.skus.empty())
            continue;
        SCOPED_TRACE(item.id);
        ++mall_pages;
        const std::string page = item_page_utf8(item, 0);
        const std::size_t pictures = page.find("\"propertyPics\":{\";");
        const std::size_t skus = page.find("\"skuMap\":{");
        ASSERT_NE(pictures, std::string::npos);
        ASSERT_NE(skus, std::string::npos);
        EXPECT_LT(pictures, skus);
        EXPECT_EQ(page.find('\n', pictures), page.find('\n', skus));
    }
    EXPECT_GT(mall_pages, 0);
}

}  // namespace
}  // namespace tovrel::marketsim
