#include "marketsim/demo_items.h"

#include "marketsim/shop_catalog.h"

namespace tovrel::marketsim {

const std::vector<SimItem>& demo_sim_items() {
    static const std::vector<SimItem> items = [] {
        std::vector<const SimItem*> models;
        for (const SimItem& item : sim_items()) {
            if (!item.title.empty())
                models.push_back(&item);
        }
        std::vector<SimItem> out;
        if (models.empty())
            return out;
        std::size_t n = 0;
        for (const ShopItem& listed : demo_shop_items()) {
            SimItem item = *models[n++ % models.size()];
            item.id = listed.id;
            item.title = listed.title;
            item.price = listed.price;
            out.push_back(std::move(item));
        }
        return out;
    }();
    return items;
}

const SimItem* find_demo_item(std::string_view id) {
    for (const SimItem& item : demo_sim_items()) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

}  // namespace tovrel::marketsim
