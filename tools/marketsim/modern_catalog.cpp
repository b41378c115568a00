/*
 * Builds the fixed list of simulated marketplace items once, on first use, and answers lookups,
 * stock totals and price text over that list. make_items fills each item field by field and
 * appends the shell-form scarf last through add_shell_items. modern_items keeps the result in a
 * function-local static that nothing changes afterwards, so pointers from find_modern_item stay
 * valid for the rest of the program. Each SKU's prop_path names pid:vid pairs taken from the same
 * item's props, and all prices are held in fen.
 */
#include "marketsim/modern_catalog.h"

namespace tovrel::marketsim {
namespace {

// A page the browser fills from the data gateway: an ordinary seller's scarf with one sale
// property.
void add_shell_items(std::vector<ModernSimItem>& items) {
    ModernSimItem scarf;
    scarf.id = "985000000004";
    scarf.form = ModernForm::PcShell2025;
    scarf.title = "2025冬季新款 羊绒围巾 纯色加厚保暖";
    scarf.root_category_id = "50006842";
    scarf.location = "浙江杭州";
    scarf.price_fen = 26800;
    scarf.quantity = 21;
    scarf.pictures = {"main1.jpg", "main2.jpg"};
    scarf.props = {
        {"1627207", "颜色分类", {{"28341", "黑色", "c28341.jpg"}, {"28324", "驼色", "c28324.jpg"}}},
    };
    // Both SKUs together hold 12 + 9 = 21, the same as the item's own quantity.
    scarf.skus = {
        {"5200000000401", "1627207:28341", 26800, 12},
        {"5200000000402", "1627207:28324", 26800, 9},
    };
    scarf.parameters = {{"品牌", "鄂尔多斯"}, {"材质", "羊绒"}};
    items.push_back(scarf);
}

std::vector<ModernSimItem> make_items() {
    std::vector<ModernSimItem> items;

    // An ordinary seller's page with colour pictures and cropped gallery pictures, like the
    // 2025-11 capture.
    ModernSimItem slippers;
    slippers.id = "985000000001";
    slippers.title = "2025秋冬新款 长毛皮毛一体拖鞋 \"居家\"保暖";
    slippers.root_category_id = "50006843";
    slippers.location = "美国";
    slippers.price_fen = 149000;
    slippers.quantity = 200;
    slippers.pictures = {"main1.jpg", "main2~crop,0,185,1179,1179~_!!1013510066.jpg",
                         "main3~crop,0,183,1179,1179~_!!1013510066.jpg"};
    // Colour values carry a picture while size values leave it empty, so only colour values get an
    // image key in the JSON built from them.
    slippers.props = {
        {"1627207",
         "颜色分类",
         {{"40976357771", "蓝色/Reef Blue 美国发货", "c40976357771.jpg"},
          {"25969677697", "黑色/Black 美国发货", "c25969677697.jpg"}}},
        {"20549",
         "尺码",
         {{"9181973233", "5=欧码36=22cm", ""}, {"9181973234", "6=欧码37=23cm", ""}}},
    };
    // The SKU stocks sum to 7 + 5 + 3 + 6 = 21, not the item's 200, so modern_stock gives 21 here;
    // the black SKUs are priced below the item price.
    slippers.skus = {
        {"6115344162851", "1627207:40976357771;20549:9181973233", 149000, 7},
        {"6115344162855", "1627207:40976357771;20549:9181973234", 149000, 5},
        {"6115344162852", "1627207:25969677697;20549:9181973233", 139000, 3},
        {"6115344162856", "1627207:25969677697;20549:9181973234", 139000, 6},
    };
    slippers.parameters = {{"品牌", "UGG"}, {"尺码", "5=欧码36=22cm,6=欧码37=23cm"}};
    items.push_back(slippers);

    // A mall seller with a property of its own (pid -1), quantities as strings, one SKU sold
    // out, like the 2025-11 mall capture.
    ModernSimItem shoes;
    shoes.id = "985000000002";
    shoes.mall = true;
    // With this flag set, the JSON builders write quantities and sort orders as quoted strings.
    shoes.numbers_as_text = true;
    shoes.title = "1h可退 【美国直邮】ugg 女士 时尚休闲鞋";
    shoes.root_category_id = "50006843";
    shoes.location = "美国";
    shoes.price_fen = 157800;
    shoes.quantity = 59;
    shoes.pictures = {"main1.jpg", "main2.jpg"};
    shoes.props = {
        {"-1", "规格", {{"-1", "36码 脚长220MM", ""}, {"-2", "37码 脚长230MM", ""}}},
        {"1627207", "颜色分类", {{"1036564308", "Dark Peony", "c1036564308.jpg"}}},
    };
    // The paths use the item's own pid -1 with negative vids; the second SKU has stock 0, so
    // modern_stock gives 11 against the item's 59.
    shoes.skus = {
        {"5928159757744", "-1:-1;1627207:1036564308", 157800, 11},
        {"5928159757745", "-1:-2;1627207:1036564308", 157800, 0},
    };
    shoes.parameters = {{"品牌", "UGG"}};
    items.push_back(shoes);

    // No SKUs: only the whole item's entry.
    ModernSimItem wallet;
    wallet.id = "985000000003";
    wallet.title = "奢店 2025 新款 幻彩短款两折钱包";
    wallet.root_category_id = "50006842";
    wallet.location = "香港九龙";
    wallet.price_fen = 681000;
    wallet.quantity = 1;
    wallet.pictures = {"main1.jpg"};
    wallet.parameters = {{"品牌", "Louis Vuitton/路易威登"}};
    items.push_back(wallet);

    // The 2019 mobile mall page of a dress; its category is one the simulator describes.
    ModernSimItem dress;
    dress.id = "586000000001";
    dress.form = ModernForm::Mobile2019;
    dress.mall = true;
    dress.title = "法式复古红色针织连衣裙 秋冬新款";
    dress.category_id = "50010850";
    dress.root_category_id = "16";
    dress.location = "广东东莞";
    dress.price_fen = 14600;
    dress.quantity = 9714;
    dress.pictures = {"main1.jpg", "main2.jpg"};
    dress.props = {
        {"20509", "尺码", {{"28314", "S", ""}, {"28315", "M", ""}}},
        {"1627207",
         "颜色分类",
         {{"28326", "红色", "c28326.jpg"}, {"3232483", "酒红（如图）", "c3232483.jpg"}}},
    };
    // The stocks sum to 706 + 873 + 8135 = 9714, which matches quantity; the third SKU is priced
    // above the item's own price.
    dress.skus = {
        {"4151897598891", "20509:28314;1627207:28326", 14600, 706},
        {"4151897598892", "20509:28315;1627207:28326", 14600, 873},
        {"4151897598893", "20509:28314;1627207:3232483", 15600, 8135},
    };
    dress.parameters = {{"品牌", "天使彩虹城"}, {"尺码", "S M"}, {"适用季节", "秋季"}};
    items.push_back(dress);
    add_shell_items(items);
    return items;
}

}  // namespace

const std::vector<ModernSimItem>& modern_items() {
    // Built on the first call only; the language runs this initialisation exactly once, even when
    // first calls overlap.
    static const std::vector<ModernSimItem> items = make_items();
    return items;
}

const ModernSimItem* find_modern_item(std::string_view id) {
    // Linear scan that returns the first match; an id not in the list gives null.
    for (const ModernSimItem& item : modern_items()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

long long modern_stock(const ModernSimItem& item) {
    // Without SKUs the item's own quantity stands, and with SKUs it is ignored: the wallet gives
    // 1, the shoes 11 + 0 = 11.
    if (item.skus.empty())
        return item.quantity;
    long long sum = 0;
    for (const ModernSku& sku : item.skus)
        sum += sku.quantity;
    return sum;
}

std::string yuan_text(long long fen) {
    // Integer division gives whole yuan and the remainder gives the cents; a zero tens digit is
    // kept and a zero units digit dropped, so 149000 gives "1490", 1250 gives "12.5" and 1205
    // gives "12.05".
    std::string text = std::to_string(fen / 100);
    const long long cents = fen % 100;
    if (cents != 0) {
        text += "." + std::to_string(cents / 10);
        if (cents % 10 != 0)
            text += std::to_string(cents % 10);
    }
    return text;
}

}  // namespace tovrel::marketsim
