#pragma once

#include <string>
#include <string_view>
#include <vector>

// Items of today's marketplace: the 2025 PC pages, whose data is one JSON object (and what the
// data gateway answers for them), and the 2019 mobile mall page. Their ids are apart from the
// older items', so no listing and no older test meets them.

namespace tovrel::marketsim {

/// The form in which an item's data comes.
enum class ModernForm {
    Pc2025,      ///< the app context page and the gateway's pcdetail answer
    Mobile2019,  ///< the mobile page's _DATA_ objects and the gateway's getdetail answer
    /// A PC page the browser renders: the page is a shell, the gateway's pcdetail answer has
    /// the data.
    PcShell2025,
};

/// One sale-property value; `picture` is a picture name ("" for none).
struct ModernValue {
    std::string vid;
    std::string name;
    std::string picture;
};

/// One sale property.
struct ModernProp {
    std::string pid;
    std::string name;
    std::vector<ModernValue> values;
};

/// One SKU: its id, "pid:vid;pid:vid" path, price in fen and stock.
struct ModernSku {
    std::string sku_id;
    std::string prop_path;
    long long price_fen = 0;
    long long quantity = 0;
};

/// One item of today's form.
struct ModernSimItem {
    std::string id;
    ModernForm form = ModernForm::Pc2025;
    bool mall = false;
    bool numbers_as_text = false;  ///< quantities and sort orders written as strings
    std::string title;
    std::string category_id;  ///< the leaf category (2019); "" where only the root is named
    std::string root_category_id;
    std::string location;
    long long price_fen = 0;            ///< the whole item's price
    long long quantity = 0;             ///< the whole item's stock
    std::vector<std::string> pictures;  ///< gallery picture names, crops included
    std::vector<ModernProp> props;
    std::vector<ModernSku> skus;
    std::vector<std::pair<std::string, std::string>> parameters;  ///< name, value
};

/// Every item of today's form.
const std::vector<ModernSimItem>& modern_items();

/// The item of today's form with that id, or null.
const ModernSimItem* find_modern_item(std::string_view id);

/// Sum of the SKU stocks, or the whole item's stock without SKUs.
long long modern_stock(const ModernSimItem& item);

/// "1490" for 149000 fen, "12.5" for 1250.
std::string yuan_text(long long fen);

}  // namespace tovrel::marketsim
