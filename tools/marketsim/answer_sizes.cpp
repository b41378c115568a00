/*
 * Wraps a Filter in a server answer filter that rewrites successful, non-streamed answers after a
 * route produced them. The path decides what happens: the API-tools category answer is rebuilt or
 * padded, and good pictures get trailing zero bytes. Every other answer is treated as an item
 * page, renamed to a fresh category and padded when it names one. The counter lives in the shared
 * Filter, so all copies of the returned function continue one sequence.
 */
#include "marketsim/answer_sizes.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "marketsim/category_catalog.h"
#include "marketsim/category_routes.h"
#include "marketsim/item_pages.h"
#include "marketsim/picture_routes.h"

namespace tovrel::marketsim {
namespace {

// The number of digits appended to a category id; category_answer strips exactly this many to
// recover the original.
constexpr std::size_t kCounterDigits = 6;
// Where an item names its category: ordinary and mall pages, and the later pages' JSON.
constexpr std::string_view kCategoryMarkers[] = {"data-catid=\"", "\"categoryId\":\""};

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string content_type(const Response& res) {
    for (const Header& h : res.headers) {
        if (equals_ignoring_case(h.name, "Content-Type"))
            return h.value;
    }
    return {};
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The category id the answer names after one of the markers; "" when none.
std::string named_category(std::string_view body) {
    // Markers are tried in order, and the first one followed by a non-empty quoted value wins.
    for (const std::string_view marker : kCategoryMarkers) {
        const std::size_t at = body.find(marker);
        if (at == std::string_view::npos)
            continue;
        const std::size_t start = at + marker.size();
        const std::size_t end = body.find('"', start);
        if (end != std::string_view::npos && end > start)
            return std::string(body.substr(start, end - start));
    }
    return {};
}

// A comment of page text (GBK, as the pages are) up to the size asked.
void pad_page(std::string& page, std::size_t bytes) {
    // The result stays below the target: the opener, as many whole lines as fit with room for the
    // closer, then the closer. Pages already within 16 bytes of the target are left alone.
    if (page.size() + 16 >= bytes)
        return;
    // Converted once into the pages' encoding.
    static const std::string kLine =
        to_gbk("宝贝详情 商品描述 规格参数 售后保障 店铺推荐 看了又看 \n");
    std::string pad = "<!--\n";
    while (page.size() + pad.size() + kLine.size() + 4 <= bytes)
        pad += kLine;
    pad += "-->";
    page += pad;
}

// More properties (names no item uses, pids and vids far from the real ones) inside the
// category's property list, up to the size asked.
void pad_category(std::string& text, std::size_t bytes) {
    // Entries go in before the final "]}", each starting with a comma, so they join the array that
    // ends there. The loop stops before an entry that would pass the target. Vids step by 4 per
    // property, with 3 values each, so no two padding values share a vid.
    if (text.size() < 2 || !text.ends_with("]}"))
        return;
    std::string pad;
    for (int n = 0;; ++n) {
        const std::string pid = std::to_string(910000000 + n);
        const std::string name = "填充属性" + std::to_string(n);
        std::string entry =
            ",{\"is_allow_alias\":false,\"is_color_prop\":false,\"is_enum_prop\":true,"
            "\"is_input_prop\":true,\"is_item_prop\":true,\"is_key_prop\":false,"
            "\"is_sale_prop\":false,\"multi\":false,\"must\":false,\"name\":\"" +
            name + "\",\"parent_pid\":0,\"parent_vid\":0,\"pid\":" + pid + ",\"prop_values\":[";
        for (int v = 0; v < 3; ++v) {
            if (v > 0)
                entry += ',';
            entry += "{\"name_alias\":\"填充值" + std::to_string(n) + "-" + std::to_string(v) +
                     "\",\"pid\":" + pid + ",\"prop_name\":\"" + name +
                     "\",\"sort_order\":" + std::to_string(v + 1) +
                     ",\"status\":\"normal\",\"vid\":" + std::to_string(930000000 + n * 4 + v) +
                     "}";
        }
        entry += "],\"sort_order\":" + std::to_string(n + 100) + ",\"status\":\"normal\"}";
        if (text.size() + pad.size() + entry.size() > bytes)
            break;
        pad += entry;
    }
    text.insert(text.size() - 2, pad);
}

struct Filter {
    AnswerSizes sizes;
    std::atomic<unsigned> next_category{0};

    void item_page(Response& res) {
        const std::string type = content_type(res);
        const std::string cid = named_category(res.body);
        if (cid.empty())
            return;
        if (sizes.distinct_categories) {
            char digits[kCounterDigits + 1];
            // With counter 7, cid "50012" becomes "50012000007"; the counter wraps after a million
            // pages. Every occurrence of the id in the body is replaced, not only those after a
            // marker.
            std::snprintf(digits, sizeof digits, "%06u", next_category++ % 1000000u);
            replace_all(res.body, cid, cid + digits);
        }
        if (sizes.page_bytes > 0 && type.find("text/html") != std::string::npos)
            pad_page(res.body, sizes.page_bytes);
    }

    void category_answer(const Request& req, Response& res) {
        const std::string cid = req.param("cid").value_or("");
        // When the body is empty and the cid is long enough to carry a suffix, the text for the id
        // without its last six digits is served, with its cid field renamed to the requested id.
        if (res.body.empty() && cid.size() > kCounterDigits) {
            const std::string base = cid.substr(0, cid.size() - kCounterDigits);
            std::string text = sim_category_text(base);
            if (!text.empty()) {
                replace_all(text, "{\"cid\":" + base + ",", "{\"cid\":" + cid + ",");
                res.body = std::move(text);
            }
        }
        if (sizes.category_bytes > 0)
            pad_category(res.body, sizes.category_bytes);
    }

    void picture(Response& res) {
        if (sizes.picture_bytes > res.body.size())
            res.body.append(sizes.picture_bytes - res.body.size(), '\0');
    }

    void operator()(const Request& req, Response& res) {
        // Errors and streamed answers pass unchanged.
        if (res.status != 200 || res.stream)
            return;
        if (req.path == kPropsToolPath) {
            category_answer(req, res);
        } else if (starts_with(req.path, picture_path(kGoodPicture, ""))) {
            picture(res);
        } else {
            item_page(res);
        }
    }
};

}  // namespace

bool changes_answers(const AnswerSizes& sizes) {
    return sizes.page_bytes > 0 || sizes.category_bytes > 0 || sizes.picture_bytes > 0 ||
           sizes.distinct_categories;
}

std::function<void(const Request&, Response&)> answer_size_filter(const AnswerSizes& sizes) {
    // Held through a shared pointer because the atomic counter cannot be copied, while
    // std::function needs a copyable callable.
    auto filter = std::make_shared<Filter>();
    filter->sizes = sizes;
    return [filter](const Request& req, Response& res) { (*filter)(req, res); };
}

}  // namespace tovrel::marketsim
