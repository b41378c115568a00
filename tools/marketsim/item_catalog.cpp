/*
 * A fixed catalogue of simulated items, built once in a function-local static and returned by
 * reference, so pointers into it last as long as the program. The entries vary their SimItem
 * fields to cover unusual inputs: HTML entities and escaped quotes in text, empty list elements, a
 * zero third SKU field, a mall flag, a one-line SKU layout, switched-off flags and a missing
 * title. find_sim_item searches these entries before falling back to the demo shop.
 */
#include "marketsim/item_catalog.h"

#include "marketsim/demo_items.h"

namespace tovrel::marketsim {

const std::vector<SimItem>& sim_items() {
    // The language runs this lambda exactly once, even when the first calls come at the same time.
    static const std::vector<SimItem> kItems = [] {
        std::vector<SimItem> items;

        SimItem dress;
        dress.id = "520000000001";
        // Entities such as &quot; are kept as written; nothing here decodes them.
        dress.title = "2015夏新品 名媛印花修身连衣裙 &quot;气质&quot;款";
        dress.cid = "50010850";
        dress.location = "浙江杭州";
        dress.price = "234.00";
        dress.num = "120";
        // Each SKU path joins id:value pairs with ';'. The third SKU has "0" in its last field,
        // where the others have 9 and 11.
        dress.skus = {{"20509:28314;1627207:28320", "234.00", "9"},
                      {"20509:28315;1627207:28320", "236.00", "11"},
                      {"20509:28316;1627207:28341", "238.00", "0"}};
        dress.properties = {{"品牌", "天使彩虹城"},
                            {"尺码", "S,M,L"},
                            {"颜色分类", "红色,深蓝色"},
                            {"适用季节", "夏季;春季"},
                            {"风格", "通勤 \\\"简约\\\""}};
        items.push_back(dress);

        SimItem cookies;
        cookies.id = "520000000002";
        cookies.title = "手工曲奇饼干 黄油味 500g 零食";
        cookies.cid = "50008055";
        // Only this item switches off cid_in_beacon, send_city and sib_url_in_page; the other
        // entries keep whatever SimItem gives by default.
        cookies.cid_in_beacon = false;
        cookies.location = "黑龙江哈尔滨";
        cookies.send_city = false;
        cookies.price = "29.90";
        cookies.num = "800";
        // The last fields, 300 and 500, add up to this item's num of 800.
        cookies.skus = {{"122216343:3376466", "29.90", "300"}, {"122216343:917", "31.90", "500"}};
        cookies.layout = SkuLayout::OneLine;
        cookies.sib_url_in_page = false;
        // The factory address holds an empty element between two commas, as the shoe sizes do
        // further down.
        cookies.properties = {{"厂名", "哈尔滨老街食品有限公司"},
                              {"厂址", "哈尔滨市道里区,,中央大街8号"},
                              {"厂家联系方式", "0451-84600000"},
                              {"配料表", "小麦粉、黄油、白砂糖、鸡蛋"},
                              {"储藏方法", "阴凉干燥处"},
                              {"保质期", "180"},
                              {"食品添加剂", "无"},
                              {"生产许可证编号", "QS2301 0801 0001"},
                              {"产品标准号", "GB/T 20980"},
                              {"包装方式", "包装"}};
        cookies.production_start = "2015-01-05";
        cookies.production_end = "2015-03-31";
        items.push_back(cookies);

        SimItem nuts;
        nuts.id = "530000000001";
        nuts.mall = true;
        nuts.title = "三只松鼠 每日坚果 750g/30袋 混合果仁礼盒";
        nuts.cid = "50010550";
        nuts.location = "内蒙古呼和浩特";
        nuts.price = "129.00";
        nuts.num = "332";
        // The first path carries negative ids (-1:-2), and the second SKU has "0" in its last
        // field.
        nuts.skus = {{"1627207:28320;-1:-2", "129.00", "20"},
                     {"1627207:28326;20509:28314", "139.00", "0"}};
        nuts.properties = {{"品牌", "三只松鼠"},
                           {"水果种类", "苹果"},
                           {"生产许可证编号", "QS3401 1801 0888"},
                           {"厂名", "三只松鼠股份有限公司"},
                           {"保质期", "365"}};
        nuts.production_start = "2016-02-28";
        nuts.production_end = "2016-02-29";
        items.push_back(nuts);

        SimItem shoes;
        shoes.id = "530000000002";
        shoes.mall = true;
        // The title carries an &middot; entity left undecoded.
        shoes.title = "Nike Kobe Mentality 3 科比曼巴精神3代 男子&middot;低帮篮球鞋";
        shoes.cid = "50012031";
        shoes.location = "上海";
        shoes.price = "699.00";
        shoes.num = "27";
        // No SKUs are set, so this item keeps SimItem's default SKU list.
        shoes.properties = {{"品牌", "Nike/耐克"}, {"鞋码", "40,,41"}};
        items.push_back(shoes);

        // Leaves the title unset, so callers meet an item without one.
        SimItem untitled;
        untitled.id = "520000000009";
        untitled.cid = "50010850";
        untitled.location = "广东广州";
        untitled.price = "59.00";
        untitled.num = "3";
        items.push_back(untitled);
        return items;
    }();
    return kItems;
}

// A page for an item that no longer exists, held here as UTF-8 text.
std::string removed_item_page_utf8() {
    return "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>淘宝网 - 淘！我喜欢</title>"
           "</head><body><div class=\"error-notice\"><div class=\"error-notice-hd\">"
           "很抱歉，您查看的宝贝不存在，可能已下架或者被转移。</div>"
           "<div class=\"error-notice-bd\">您可以：去其他地方逛逛 <a href=\"//www.taobao.com\">"
           "淘宝首页</a></div></div></body></html>";
}

// A linear search. Catalogue ids are matched before the demo shop's, and when neither source knows
// the id, the result is whatever find_demo_item returns.
const SimItem* find_sim_item(std::string_view id) {
    for (const SimItem& item : sim_items()) {
        if (item.id == id)
            return &item;
    }
    // The demo shop's items are served like the catalogue's own.
    return find_demo_item(id);
}

}  // namespace tovrel::marketsim
