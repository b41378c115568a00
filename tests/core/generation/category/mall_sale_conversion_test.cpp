/*
 * Checks convert_mall_sale_properties. With custom_to_standard on, it swaps custom sale values in
 * a record for the category's standard values. It decodes HTML entities in propAlias and
 * inputValues whether the option is on or off. category() builds a colour property with three
 * standard values (28320, 28326, 28341) and a size property with two (28314, 28315). Each case
 * fills five record fields, runs the conversion once and compares all five.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/generation/category/mall_sale_conversion.h"

namespace tovrel::generation {
namespace {

// A category text with a colour property open (or closed) to custom values, three standard
// colours and two standard sizes.
std::string category(bool colour_takes_custom_values) {
    // The flag becomes the colour property's is_input_prop. The size property is always closed to
    // custom values.
    const std::string open = colour_takes_custom_values ? "true" : "false";
    return "{\"item_props\":[{\"is_color_prop\":true,\"is_enum_prop\":true,\"is_input_prop\":" +
           open +
           ",\"name\":\"颜色分类\",\"parent_pid\":0,\"parent_vid\":0,\"pid\":1627207,"
           "\"prop_values\":["
           "{\"name_alias\":\"白色\",\"pid\":1627207,\"prop_name\":\"颜色分类\",\"sort_order\":1,"
           "\"status\":\"normal\",\"vid\":28320},"
           "{\"name_alias\":\"红色\",\"pid\":1627207,\"prop_name\":\"颜色分类\",\"sort_order\":2,"
           "\"status\":\"normal\",\"vid\":28326},"
           "{\"name_alias\":\"黑色\",\"pid\":1627207,\"prop_name\":\"颜色分类\",\"sort_order\":3,"
           "\"status\":\"normal\",\"vid\":28341}]},"
           "{\"is_color_prop\":false,\"is_enum_prop\":true,\"is_input_prop\":false,"
           "\"name\":\"尺码\",\"parent_pid\":0,\"parent_vid\":0,\"pid\":20509,\"prop_values\":["
           "{\"name_alias\":\"S\",\"pid\":20509,\"prop_name\":\"尺码\",\"sort_order\":1,"
           "\"status\":\"normal\",\"vid\":28314},"
           "{\"name_alias\":\"M\",\"pid\":20509,\"prop_name\":\"尺码\",\"sort_order\":2,"
           "\"status\":\"normal\",\"vid\":28315}]}]}";
}

// The five record fields the conversion may rewrite, set before the call and checked after it.
struct Fields {
    std::string propAlias, cateProps, skuProps, picture, inputValues;
};

// Standard values are handed out by position among the propAlias entries of a property, and an
// entry that is already standard still uses up its slot. So the second case's 28326 entry takes
// the first slot, A gets 28326 and B gets 28341. A fourth custom colour finds no standard value
// left and keeps 444. A replaced id changes only where it stands whole, so 32324830 in the picture
// stays.
TEST(ConvertMallSaleProperties, Cases) {
    struct Case {
        const char* name;
        bool option;
        bool colour_open;
        Fields before;
        Fields after;
    };
    // clang-format off
    const Case cases[] = {
        {"a custom colour takes the first standard colour everywhere, a longer id stays",
         true, false,
         {"1627207:3232483:军绿色;", "1627207:3232483;20509:28314;",
          "10:1::1627207:3232483;20509:28314;",
          "p.jpg:1:0:1627207:3232483|;q.jpg:1:0:1627207:32324830|;", ""},
         {"1627207:28320:军绿色;", "1627207:28320;20509:28314;",
          "10:1::1627207:28320;20509:28314;",
          "p.jpg:1:0:1627207:28320|;q.jpg:1:0:1627207:32324830|;", ""}},
        {"the i-th entry takes the i-th standard value; a standard one is kept but counts",
         true, false,
         {"1627207:28326:酒红;1627207:111:A;1627207:222:B;", "", "", "", ""},
         {"1627207:28326:酒红;1627207:28326:A;1627207:28341:B;", "", "", "", ""}},
        {"past the category's last standard value the custom value stays",
         true, false,
         {"1627207:111:A;1627207:222:B;1627207:333:C;1627207:444:D;", "1627207:444;", "", "", ""},
         {"1627207:28320:A;1627207:28326:B;1627207:28341:C;1627207:444:D;", "1627207:444;", "",
          "", ""}},
        {"a colour open to custom values stays; sizes still convert",
         true, true,
         {"1627207:111:A;20509:6145171:XXL;20509:28315:中号;", "20509:6145171;", "", "", ""},
         {"1627207:111:A;20509:28314:XXL;20509:28315:中号;", "20509:28314;", "", "", ""}},
        {"option off: only the entities are decoded",
         false, false,
         {"1627207:111:a&quot;b&lt;c&gt;;", "1627207:111;", "", "", "x&quot;&gt;&lt;,"},
         {"1627207:111:a''b<c>;", "1627207:111;", "", "", "x''><,"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsSnapshot options;
        // The option is set in every case, so the last case runs with it explicitly off.
        options.update([&](OptionControls& o) { o.custom_to_standard = c.option; });
        ItemRecord record;
        record.propAlias = c.before.propAlias;
        record.cateProps = c.before.cateProps;
        record.skuProps = c.before.skuProps;
        record.picture = c.before.picture;
        record.inputValues = c.before.inputValues;
        convert_mall_sale_properties(category(c.colour_open), options, record);
        EXPECT_EQ(record.propAlias, c.after.propAlias);
        EXPECT_EQ(record.cateProps, c.after.cateProps);
        EXPECT_EQ(record.skuProps, c.after.skuProps);
        EXPECT_EQ(record.picture, c.after.picture);
        EXPECT_EQ(record.inputValues, c.after.inputValues);
    }
}

// With empty category text, the option changes nothing beyond entity decoding. The second call, on
// already decoded text, leaves it as it is.
TEST(ConvertMallSaleProperties, WithoutOptionsOrDataOnlyDecodes) {
    ItemRecord record;
    record.propAlias = "1627207:111:&lt;a&gt;;";
    convert_mall_sale_properties("", OptionsSnapshot{}, record);
    EXPECT_EQ(record.propAlias, "1627207:111:<a>;");
    OptionsSnapshot on;
    on.update([](OptionControls& o) { o.custom_to_standard = true; });
    convert_mall_sale_properties("", on, record);
    EXPECT_EQ(record.propAlias, "1627207:111:<a>;");
}

}  // namespace
}  // namespace tovrel::generation
