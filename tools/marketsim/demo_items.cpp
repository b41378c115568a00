/*
 * Builds the demo shop's items once from the goods table: kinds × kDemoVariants items, interleaved
 * so that position p takes kind p % kinds and variant p / kinds. Ids count up from kFirstId.
 * Price, SKUs, stock, properties and page flags all follow from variant and position alone, so
 * every run gives the same shop. Two positions then get planned fates: the off-shelf item loses
 * its title, and the deleted one is hidden by find_demo_item but still returned by
 * find_demo_listing.
 */
#include "marketsim/demo_items.h"

#include <algorithm>
#include <cstdio>

#include "marketsim/colour_catalog.h"

namespace tovrel::marketsim {
namespace {

// The id is kFirstId + position, so position 0 gets 520000000101.
constexpr long long kFirstId = 520000000101LL;

// position indexes the items list without a bounds check, so it must be below kinds ×
// kDemoVariants.
struct PlannedFailure {
    int position;
    DemoFate fate;
    std::string_view reason;
};
// clang-format off
constexpr PlannedFailure kFailures[] = {
    {21, DemoFate::OffShelf, "taken off the shelf after the listing was read: its page has no title"},
    {46, DemoFate::Deleted,  "deleted after the listing was read: both item sources answer 404"},
};
// clang-format on

std::string price_text(int cents) {
    // 12345 gives "123.45" and 5 gives "0.05".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d.%02d", cents / 100, cents % 100);
    return buffer;
}

// The item's price: its goods' price moved a few steps up or down by the variant.
int item_price_cents(const DemoGoods& g, int variant) {
    // step is 5% of the price rounded down to whole 100 cents, and at least 100. Across variants 0
    // to 7 the offset runs −2, 1, −1, 2, 0, −2, 1, −1. A price of 5990 gives step 200, so variant
    // 0 is priced at 5590.
    const int step = std::max(100, g.price_cents / 20 / 100 * 100);
    return g.price_cents + ((variant * 3) % 5 - 2) * step;
}

// A varied but fixed stock per SKU, with some SKUs sold out.
int sku_stock(int position, int sku) {
    // Position 0, SKU 0 gives 0 % 11 == 0, so it is sold out. Position 1, SKU 0 gives 3 + 31 % 50
    // = 34.
    if ((position + sku * 3) % 11 == 0)
        return 0;
    return 3 + (position * 31 + sku * 17) % 50;
}

std::string joined_names(const std::vector<std::string_view>& names) {
    std::string out;
    for (const std::string_view name : names) {
        if (!out.empty())
            out += ',';
        out += name;
    }
    return out;
}

// The item's colours, turned by its variant so that items of one kind open on different ones.
std::vector<std::string_view> colours_of(const DemoGoods& g, int variant) {
    // With colours {a, b, c}, variant 1 gives b, c, a.
    std::vector<std::string_view> out;
    for (std::size_t k = 0; k < g.colours.size(); ++k)
        out.push_back(g.colours[(k + static_cast<std::size_t>(variant)) % g.colours.size()]);
    return out;
}

// Keys are "pid:vid", with the size first and the colour after a ";". SKUs are ordered by size,
// then colour. Without a size there is one SKU per colour at the base price; with neither a size
// nor colours the list is empty.
std::vector<SimSku> skus_of(const DemoGoods& g, int variant, int position, int price_cents) {
    std::vector<std::string> colour_keys;
    for (const std::string_view vid : colours_of(g, variant))
        colour_keys.push_back(std::string(kColourPid) + ":" + std::string(vid));
    std::vector<SimSku> skus;
    const auto add = [&](std::string key, int surcharge) {
        // The count is read before the push, so each SKU's stock is seeded by its own index.
        const int n = static_cast<int>(skus.size());
        skus.push_back({std::move(key), price_text(price_cents + surcharge),
                        std::to_string(sku_stock(position, n))});
    };
    if (g.size.pid.empty()) {
        for (const std::string& colour : colour_keys)
            add(colour, 0);
        return skus;
    }
    for (const DemoValue& size : g.size.values) {
        const std::string key = std::string(g.size.pid) + ":" + std::string(size.vid);
        if (colour_keys.empty())
            add(key, size.surcharge_cents);
        for (const std::string& colour : colour_keys)
            add(key + ";" + colour, size.surcharge_cents);
    }
    return skus;
}

std::vector<SimProperty> properties_of(const DemoGoods& g, int variant) {
    std::vector<SimProperty> out;
    for (const DemoProperty& p : g.properties) {
        // The variant picks a value by modulo: with three values, variant 4 takes value 1.
        const DemoValue& v = p.values[static_cast<std::size_t>(variant) % p.values.size()];
        out.push_back({std::string(p.name), std::string(v.name)});
    }
    if (!g.colours.empty()) {
        std::vector<std::string_view> names;
        for (const std::string_view vid : colours_of(g, variant)) {
            const SimColour* c = find_colour(vid);
            names.push_back(c != nullptr ? c->name : vid);
        }
        // The colour names are listed in the item's rotated order, joined by commas.
        out.push_back({"颜色分类", joined_names(names)});
    }
    if (!g.size.pid.empty()) {
        std::vector<std::string_view> names;
        for (const DemoValue& v : g.size.values)
            names.push_back(v.name);
        out.push_back({std::string(g.size.name), joined_names(names)});
    }
    for (const DemoFact& f : g.food)
        out.push_back({std::string(f.name), std::string(f.value)});
    return out;
}

DemoItem make_item(const DemoGoods& g, int variant, int position) {
    DemoItem d;
    d.goods = &g;
    d.variant = variant;
    SimItem& item = d.item;
    item.id = std::to_string(kFirstId + position);
    item.title = std::string(g.leads[static_cast<std::size_t>(variant)]) + std::string(g.name) +
                 " " + std::string(g.tail);
    item.cid = std::string(g.cid);
    item.location = std::string(g.location);
    const int price = item_price_cents(g, variant);
    item.price = price_text(price);
    item.skus = skus_of(g, variant, position, price);
    // num is the sum of the SKU stocks, and 0 when there are no SKUs.
    int stock = 0;
    for (const SimSku& sku : item.skus)
        stock += std::stoi(sku.stock);
    item.num = std::to_string(stock);
    item.properties = properties_of(g, variant);
    if (!g.food.empty()) {
        // variant + 1 runs from 1 to 8, so the month always has one digit after the "0".
        const std::string month = "2016-0" + std::to_string(variant + 1);
        item.production_start = month + "-03";
        item.production_end = month + "-28";
    }
    // The page variants the marketplace serves, spread over the shop.
    item.layout = variant % 2 == 0 ? SkuLayout::Spread : SkuLayout::OneLine;
    item.sib_url_in_page = variant % 3 != 2;
    item.cid_in_beacon = variant % 4 != 3;
    item.send_city = position % 2 == 0;
    // The title is copied before planned failures clear it, so the listing keeps it even for the
    // off-shelf item.
    d.listing_title = item.title;
    return d;
}

std::vector<DemoItem> make_items() {
    const std::span<const DemoGoods> goods = demo_goods();
    std::vector<DemoItem> items;
    const int kinds = static_cast<int>(goods.size());
    for (int position = 0; position < kinds * kDemoVariants; ++position)
        items.push_back(make_item(goods[static_cast<std::size_t>(position % kinds)],
                                  position / kinds, position));
    // A deleted item keeps its data here; only find_demo_item hides it.
    for (const PlannedFailure& f : kFailures) {
        DemoItem& d = items[static_cast<std::size_t>(f.position)];
        d.fate = f.fate;
        d.reason = f.reason;
        if (f.fate == DemoFate::OffShelf)
            d.item.title.clear();
    }
    return items;
}

}  // namespace

const std::vector<DemoItem>& demo_items() {
    // Built once, on the first call.
    static const std::vector<DemoItem> kItems = make_items();
    return kItems;
}

const DemoItem* find_demo_listing(std::string_view id) {
    for (const DemoItem& d : demo_items()) {
        if (d.item.id == id)
            return &d;
    }
    return nullptr;
}

const SimItem* find_demo_item(std::string_view id) {
    const DemoItem* d = find_demo_listing(id);
    // A deleted item is found as a listing but not as an item, matching both sources answering
    // 404.
    return d != nullptr && d->fate != DemoFate::Deleted ? &d->item : nullptr;
}

}  // namespace tovrel::marketsim
