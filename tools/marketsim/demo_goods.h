#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "marketsim/product_picture.h"

// The goods the demo shop sells. Each kind names its category, where it ships from, its price,
// its sale properties (colours, and a size, capacity or weight with its surcharge), its item
// properties with every value the category lists, its food-safety facts when it is food, and
// how its pictures are drawn. The demo shop's items and their categories are both built from
// this one table, so an item never names a value its category lacks.

namespace tovrel::marketsim {

/// Items of each kind in the demo shop.
inline constexpr int kDemoVariants = 8;

/// One value of a property: its name, its value id and what it adds to the price.
struct DemoValue {
    std::string_view name;
    std::string_view vid;
    int surcharge_cents = 0;
};

/// A property with the values its category lists; an item takes one of them (a sale
/// property: all of them).
struct DemoProperty {
    std::string_view name;
    std::string_view pid;  ///< "" when the goods have no such property
    std::vector<DemoValue> values;
};

/// One food-safety fact as the mobile detail service lists it.
struct DemoFact {
    std::string_view name;
    std::string_view value;
};

/// One kind of goods.
struct DemoGoods {
    std::string_view name;                              ///< as titles name the goods
    std::string_view tail;                              ///< the words after the name
    std::array<std::string_view, kDemoVariants> leads;  ///< the words before it, one per item
    std::string_view cid;
    std::string_view location;
    int price_cents;                        ///< the cheapest SKU's price
    std::vector<std::string_view> colours;  ///< colour value ids; empty: no colour choice
    DemoProperty size;                      ///< the second sale property
    std::vector<DemoProperty> properties;
    std::vector<DemoFact> food;  ///< empty for goods that are not food
    ProductShape shape;
    std::array<std::uint8_t, 3> tint;  ///< the goods' colour in pictures when they have no colours
};

/// Every kind of goods, in the order the shop lists them.
std::span<const DemoGoods> demo_goods();

}  // namespace tovrel::marketsim
