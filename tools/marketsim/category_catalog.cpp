/*
 * Builds a table of categories once, on first use: four written out by hand, then one for each
 * demo goods kind. sim_category_text finds a category by cid and renders it as JSON with keys in
 * alphabetical order, giving each property its 1-based position. The JSON flags are computed from
 * each property's sale and colour fields rather than stored. sim_category_ids lists the cids in
 * table order.
 */
#include "marketsim/category_catalog.h"

#include "marketsim/colour_catalog.h"
#include "marketsim/demo_goods.h"

namespace tovrel::marketsim {
namespace {

// The string_views refer to literals or to the demo goods table, both of which last for the whole
// program.
struct CategoryValue {
    std::string_view name;
    std::string_view vid;
};

// How a property stands to custom values: an ordinary property, or the colour property taking
// custom values or not.
enum class Colour { No, Open, Closed };

// parent_pid and parent_vid stay "0" for a top-level property. A property that applies under one
// value of another property names that value; the basketball shoes' two model properties, for
// instance, each hang off one brand value.
struct CategoryProperty {
    std::string_view name;
    std::string_view pid;
    std::vector<CategoryValue> values;
    Colour colour = Colour::No;
    bool sale = false;
    std::string_view parent_pid = "0";
    std::string_view parent_vid = "0";
};

struct Category {
    std::string_view cid;
    std::vector<CategoryProperty> properties;
};

// Surcharges are dropped; a category lists only names and value ids.
std::vector<CategoryValue> values_of(const std::vector<DemoValue>& values) {
    std::vector<CategoryValue> out;
    for (const DemoValue& v : values)
        out.push_back({v.name, v.vid});
    return out;
}

// A demo goods' category: its item properties, then its colours and its second sale property.
Category demo_category(const DemoGoods& g) {
    // Item properties enter as plain ones: not sale properties, and Colour::No.
    Category c{g.cid, {}};
    for (const DemoProperty& p : g.properties)
        c.properties.push_back({p.name, p.pid, values_of(p.values)});
    if (!g.colours.empty()) {
        // The colour property is a sale property that takes custom values. Names come from the
        // colour catalogue, and a vid the catalogue lacks is used as its own name.
        CategoryProperty colour{"颜色分类", kColourPid, {}, Colour::Open, true};
        for (const std::string_view vid : g.colours) {
            const SimColour* known = find_colour(vid);
            colour.values.push_back({known != nullptr ? known->name : vid, vid});
        }
        c.properties.push_back(std::move(colour));
    }
    // An empty pid means the goods have no second sale property.
    if (!g.size.pid.empty())
        c.properties.push_back(
            {g.size.name, g.size.pid, values_of(g.size.values), Colour::No, true});
    return c;
}

// The hand-written categories come first. sim_category_text searches in order, so a demo kind
// sharing one of their cids would be answered with the hand-written entry.
std::vector<Category> make_categories() {
    // clang-format off
    std::vector<Category> categories = {
        {"50010850", {  // dresses
            {"品牌", "20000", {{"天使彩虹城", "3228321"}, {"其他", "3229384"}}},
            {"颜色分类", "1627207", {{"白色", "28320"}, {"红色", "28326"}, {"深蓝色", "28340"},
                                     {"黑色", "28341"}}, Colour::Open, true},
            {"尺码", "20509", {{"S", "28314"}, {"M", "28315"}, {"L", "28316"}, {"XL", "28317"}},
             Colour::No, true},
            {"适用季节", "122216562", {{"春季", "20296"}, {"夏季", "20297"}, {"秋季", "20298"},
                                       {"冬季", "20299"}}},
        }},
        {"50008055", {  // biscuits
            {"品牌", "20000", {{"其他", "3229384"}}},
            {"口味", "122216343", {{"黄油味", "3376466"}, {"原味", "917"}}, Colour::No, true},
            {"包装方式", "122216348", {{"包装", "29457"}, {"散装", "29458"}}},
        }},
        {"50010550", {  // nuts
            {"品牌", "20000", {{"三只松鼠", "7307329"}, {"其他", "3229384"}}},
            {"颜色分类", "1627207", {{"白色", "28320"}, {"红色", "28326"}, {"蓝色", "28338"},
                                     {"黑色", "28341"}}, Colour::Closed, true},
            {"尺码", "20509", {{"S", "28314"}, {"M", "28315"}, {"L", "28316"}}, Colour::No, true},
        }},
        {"50012031", {  // basketball shoes
            {"品牌", "20000", {{"Nike/耐克", "20578"}, {"Adidas/阿迪达斯", "20579"}}},
            {"型号", "1630001", {{"Kobe Mentality 3", "41234001"}}, Colour::No, false, "20000",
             "20578"},
            {"型号", "1630002", {{"Crazy Light", "41234101"}}, Colour::No, false, "20000", "20579"},
            {"颜色分类", "1627207", {{"黑色", "28341"}, {"白色", "28320"}}, Colour::Closed, true},
            {"鞋码", "20549", {{"40", "28383"}, {"41", "28384"}, {"42", "28385"}}, Colour::No,
             true},
        }},
    };
    // clang-format on
    for (const DemoGoods& g : demo_goods())
        categories.push_back(demo_category(g));
    return categories;
}

const std::vector<Category>& categories() {
    // Built on the first call only; C++ makes initialising a function-local static thread-safe.
    static const std::vector<Category> kCategories = make_categories();
    return kCategories;
}

// JSON string content the way the marketplace writes it: quotes and backslashes escaped, and
// the slash too.
std::string json_text(std::string_view text) {
    // For example, a/b"c becomes a\/b\"c. Other bytes, non-ASCII UTF-8 and control characters
    // included, pass through unchanged.
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\' || c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

std::string flag(bool on) {
    return on ? "true" : "false";
}

// is_allow_alias and is_sale_prop follow sale, and is_item_prop is its opposite. is_color_prop
// holds for Open and Closed, and is_input_prop is false only for Closed. is_key_prop holds only
// for pid 20000. The nuts' colour property (Closed, sale), for example, gives is_color_prop true,
// is_input_prop false and is_item_prop false.
std::string property_json(const CategoryProperty& p, int order) {
    std::string j = "{\"is_allow_alias\":" + flag(p.sale) +
                    ",\"is_color_prop\":" + flag(p.colour != Colour::No) +
                    ",\"is_enum_prop\":true,\"is_input_prop\":" + flag(p.colour != Colour::Closed) +
                    ",\"is_item_prop\":" + flag(!p.sale) +
                    ",\"is_key_prop\":" + flag(p.pid == "20000") +
                    ",\"is_sale_prop\":" + flag(p.sale) + ",\"multi\":false,\"must\":false,";
    j += "\"name\":\"" + json_text(p.name) + "\",\"parent_pid\":" + std::string(p.parent_pid) +
         ",\"parent_vid\":" + std::string(p.parent_vid) + ",\"pid\":" + std::string(p.pid) +
         ",\"prop_values\":[";
    // Each value repeats its property's pid and name and takes a sort_order counting from 1 in
    // list order.
    for (std::size_t i = 0; i < p.values.size(); ++i) {
        const CategoryValue& v = p.values[i];
        if (i > 0)
            j += ',';
        j += "{\"name_alias\":\"" + json_text(v.name) + "\",\"pid\":" + std::string(p.pid) +
             ",\"prop_name\":\"" + json_text(p.name) +
             "\",\"sort_order\":" + std::to_string(i + 1) +
             ",\"status\":\"normal\",\"vid\":" + std::string(v.vid) + "}";
    }
    j += "],\"sort_order\":" + std::to_string(order) + ",\"status\":\"normal\"}";
    return j;
}

}  // namespace

std::string sim_category_text(std::string_view cid) {
    for (const Category& c : categories()) {
        if (c.cid != cid)
            continue;
        // cid, pid and vid are written unquoted, as JSON numbers, so they must be digit strings.
        std::string j = "{\"cid\":" + std::string(c.cid) + ",\"item_props\":[";
        for (std::size_t i = 0; i < c.properties.size(); ++i) {
            if (i > 0)
                j += ',';
            j += property_json(c.properties[i], static_cast<int>(i + 1));
        }
        j += "]}";
        return j;
    }
    // An unknown cid gives "", which category_service turns into a 404.
    return {};
}

std::vector<std::string> sim_category_ids() {
    std::vector<std::string> ids;
    for (const Category& c : categories())
        ids.emplace_back(c.cid);
    return ids;
}

}  // namespace tovrel::marketsim
