#include "core/generation/item/item_sku.h"

#include "core/text/json_unescape.h"
#include "core/text/marker_table.h"
#include "core/text/markers.h"
#include "core/text/pattern_matcher.h"
#include "core/text/pattern_search.h"

namespace tovrel::generation {
namespace {

// clang-format off
// A SKU key is "pid:vid;pid:vid" and never holds a quote (nor, like ".", a line feed). Keeping quotes out of the key group
// stops a match from starting at a key of another map with the same form (the mall page's
// propertyPics stands before the SKU map on the same line) and running across it.
constexpr std::string_view kMallSkuPattern =
    R"re(";([^"\n]*?);":{.*?"price":"(.*?)","priceCent":.*?,"skuId":.*?,"stock":(.*?)})re";
constexpr std::string_view kNegativePairPattern = R"re(-\d*?:-\d*?;)re";

// Generations of the ordinary page's SKU map, tried in turn: the older one spread over lines
// with blanks around the colons, the newer one on one line, and the later pages' one-line map
// that opens each SKU with its oversold flag.
constexpr std::string_view kOrdinarySkuPatterns[] = {
    R"re(";([^"\n]*?);":\s*?{\s*?"skuId" : ".*?",\s*?"oversold":\s*?"false"\s*?,\s*?"price" : "(.*?)",\s*?"stock" :\s*?".*?"\s*?\s*?})re",
    R"re(";([^"\n]*?);":{"price":"(.*?)","skuId":")re",
    R"re(";([^"\n]*?);":{"oversold":(?:true|false),"price":"(.*?)","skuId":")re",
};

// Later pages name their stock address in a configuration object whose keys are padded with
// blanks; only its path and query are taken, the host stays the stock service's own.
constexpr std::string_view kLaterSibPathPatterns[] = {
    R"re(wholeSibUrl\s*:\s*'//[^/'\s]*(/[^'\s]*)')re",
};

// The later stock answer is one line of JSON: each SKU keyed by ";pid:vid;" with its stock a
// bare number inside the SKU's braces.
constexpr std::string_view kLaterSkuStockOpen = R"re(";)re";
constexpr std::string_view kLaterSkuStockClose = R"re(;":\{[^{}]*?"stock":"?(\d+))re";
// clang-format on

// The item's stock: padded in the spread-out answer, a bare number next to its stock type in
// the later one-line answer.
constexpr text::MarkerPair kSibStockMarker = {"stock#引号:        #引号", "#引号", 1};
constexpr std::string_view kLaterSibStockPatterns[] = {
    R"re("stock":(\d+),"stockType")re",
};

constexpr std::string_view kSibUrlMarker = "wholeSibUrl#引号:#引号";
constexpr std::string_view kSibPath = "/json/sib.htm";

// The stock service lays each SKU out on its own lines with fixed indentation.
std::string stock_pattern(std::string_view key) {
    std::string p(key);
    p += ";\":{";
    p += "\r\n" + std::string(44, ' ');
    p += "\"oversold\":\"false\",";
    p += "\r\n" + std::string(16, ' ');
    p += "\"stock\": \"(.*?)\"";
    return p;
}

}  // namespace

std::string mall_sku_props(std::string_view page) {
    text::PatternMatcher matcher;
    matcher.create(kMallSkuPattern);
    const std::size_t n = matcher.search(page);
    std::string sku_props;
    for (std::size_t i = 1; i <= n; ++i) {
        sku_props = matcher.sub_match(i, 2) + ":" + matcher.sub_match(i, 3) +
                    "::" + matcher.sub_match(i, 1) + ";" + sku_props;
    }
    return text::PatternReplace(sku_props, kNegativePairPattern, "");
}

std::vector<PageSku> ordinary_page_skus(std::string_view page) {
    text::PatternMatcher matcher;
    std::size_t n = 0;
    for (std::string_view pattern : kOrdinarySkuPatterns) {
        matcher.create(pattern);
        n = matcher.search(page);
        if (n > 0)
            break;
    }
    std::vector<PageSku> skus;
    for (std::size_t i = 1; i <= n; ++i)
        skus.push_back({matcher.sub_match(i, 1), matcher.sub_match(i, 2)});
    return skus;
}

std::string sib_address(std::string_view page, std::string_view sku_skip_host) {
    std::string address = text::TextBetween(page, kSibUrlMarker, "#引号");
    if (!address.empty())
        return address;
    const std::string query = text::TextBetween(page, kSibUrlMarker, "'");
    const std::string later_path =
        query.empty() ? text::first_pattern_group(page, kLaterSibPathPatterns) : std::string();
    return "//" + std::string(sku_skip_host) +
           (later_path.empty() ? std::string(kSibPath) + query : later_path);
}

std::string sib_header_text(const web::Endpoints& endpoints, std::string_view item_id) {
    struct HeaderLine {
        std::string_view name;
        std::string value;
    };
    const HeaderLine lines[] = {
        {"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"},
        {"Referer", "https://" + endpoints.MarketItemHost + "/item.htm?id=" + std::string(item_id)},
        {"User-Agent", "Mozilla/4.0"},
        {"Host", endpoints.SkuSkipHost},
        {"Pragma", "no-cache"},
    };
    // Every line ends in CR LF, the last one too: the request routine appends its own lines
    // (Accept-Language) and would otherwise glue them onto "Pragma: no-cache".
    std::string out;
    for (const HeaderLine& line : lines)
        out += std::string(line.name) + ": " + line.value + "\r\n";
    return out;
}

std::string sib_item_stock(std::string_view sib) {
    // The service escapes every non-ASCII character; the value is read before it is written.
    std::string stock = text::json_unescape(text::text_between(sib, kSibStockMarker));
    return stock.empty() ? text::first_pattern_group(sib, kLaterSibStockPatterns) : stock;
}

std::string sib_sku_stock(std::string_view sib, std::string_view key) {
    text::PatternMatcher matcher;
    matcher.create(stock_pattern(key));
    if (matcher.search(sib) == 0) {
        matcher.create(std::string(kLaterSkuStockOpen) + text::pattern_literal(key) +
                       std::string(kLaterSkuStockClose));
        matcher.search(sib);
    }
    return text::json_unescape(matcher.sub_match(1, 1));
}

std::string ordinary_sku_props(const std::vector<PageSku>& skus, std::string_view sib) {
    std::string sku_props;
    for (const PageSku& sku : skus) {
        sku_props =
            sku.price + ":" + sib_sku_stock(sib, sku.key) + "::" + sku.key + ";" + sku_props;
    }
    return sku_props;
}

}  // namespace tovrel::generation
