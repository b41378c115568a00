/*
 * Runs generate twice over the same list on the simulator, once with settings type 5 and once with
 * type 4, and checks that both CSV layouts carry the details given in kRows for the four known
 * items. SetUp starts the simulator, writes the list file with those four items plus one extra
 * item that is expected to fail, and prepares the output directory. generate writes the settings
 * file for the chosen type, runs the command, and checks that no test credential's app secret
 * reaches either output stream before returning the parsed records. by_num_id turns records into
 * maps keyed by an id column, taking the line of names and the first row as arguments because the
 * two layouts place their headers differently.
 */
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "core/itemlist/list_file.h"
#include "core/text/codepage.h"
#include "marketsim/item_routes.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

namespace tovrel::cli {
namespace {

// The values one item's row must show; sku_props and foodparame are empty where the item has none.
struct Row {
    const char* num_id;
    std::string title, cid, state, city, price, num, sku_props, foodparame;
};

// clang-format off
const Row kRows[] = {
    {"520000000001", "2015夏新品 名媛印花修身连衣裙 \"气质\"款", "50010850", "浙江", "杭州", "234.00",
     "120", "238.00:0::20509:28316;1627207:28341;236.00:11::20509:28315;1627207:28320;"
            "234.00:9::20509:28314;1627207:28320;", ""},
    {"520000000002", "手工曲奇饼干 黄油味 500g 零食", "50008055", "黑龙江", "哈尔滨", "29.90", "800",
     "31.90:500::122216343:917;29.90:300::122216343:3376466;",
     "contact:0451-84600000;design_code:GB/T 20980;factory:哈尔滨老街食品有限公司;"
     "factory_site:哈尔滨市道里区，;food_additive:无;mix:小麦粉、黄油、白砂糖、鸡蛋;period:180;"
     "plan_storage:阴凉干燥处;prd_license_no:QS2301 0801 0001;product_date_end:2015-03-31;"
     "product_date_start:2015-01-05;stock_date_end:2015-04-08;stock_date_start:2015-04-01;"
     "supplier:哈尔滨老街食品有限公司;"},
    {"530000000001", "三只松鼠 每日坚果 750g/30袋 混合果仁礼盒", "50010550", "内蒙古", "呼和浩特",
     "129.00", "332", "139.00:0::1627207:28326;20509:28314;129.00:20::1627207:28320;",
     "contact:;design_code:;factory:三只松鼠股份有限公司;factory_site:;food_additive:;mix:;"
     "period:365;plan_storage:;prd_license_no:QS3401 1801 0888;product_date_end:2016-02-29;"
     "product_date_start:2016-02-28;stock_date_end:2016-03-08;stock_date_start:2016-03-01;"
     "supplier:三只松鼠股份有限公司;"},
    {"530000000002", "Nike Kobe Mentality 3 科比曼巴精神3代 男子·低帮篮球鞋", "50012031", "上海",
     "上海", "699.00", "27", "", ""},
};
// clang-format on

// Ordinary and mall items through a whole generate command on the simulator.
class CliGenerateItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pool routes go in before start and item routes after it.
        marketsim::add_pool_routes(server);
        std::string error;
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        marketsim::add_item_routes(server);
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        std::filesystem::create_directories(home.path() / "out");
        for (const Row& r : kRows)
            rows.push_back(
                {"列表标题", "1.00", "http://item.example/" + std::string(r.num_id), r.num_id});
        // An extra row with no price and an id not in kRows. It is the only row expected to stay
        // in the list after a run.
        rows.push_back({"无标题宝贝", "", "http://item.example/9", "520000000009"});
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
    }

    // Runs generate with the package variant of the settings file; the package's records.
    std::vector<std::vector<std::string>> generate(int version, std::string* out) {
        // Rewritten on every call, so each run uses only the type it was given.
        home.write("options/options.ini",
                   text::Utf8ToGbk("[DL_PIC]\r\ndownload=假\r\n[SAVE]\r\ntype=" +
                                   std::to_string(version) + "\r\n"));
        // Packages are named v5 and v4, so the second run does not overwrite the first.
        const auto package = home.path() / "out" / ("v" + std::to_string(version));
        std::ostringstream log;
        std::ostringstream err;
        const CliEnvironment env{log, err, home.path() / "bin", std::nullopt, nullptr};
        const int code = RunCli({"--home", home.path().string(), "generate", "--list-file",
                                 list_file.string(), "--out", package.string()},
                                env);
        EXPECT_EQ(code, kExitDone) << err.str();
        *out = log.str();
        // The app secrets of the test credentials must appear in neither the log nor the error
        // stream.
        for (const auto& c : marketsim::test_credentials()) {
            EXPECT_EQ(log.str().find(c.app_secret), std::string::npos);
            EXPECT_EQ(err.str().find(c.app_secret), std::string::npos);
        }
        return test::parse_csv_records(text::GbkToUtf8(test::read_file(package.string() + ".csv")));
    }

    marketsim::Server server;
    test::TempHome home;
    std::vector<itemlist::ItemRow> rows;
    std::filesystem::path list_file;
};

// The records of a package (header names on one line, records from another) by num_id, each a map
// from column name to value.
std::map<std::string, std::map<std::string, std::string>> by_num_id(
    const std::vector<std::vector<std::string>>& records, std::size_t header_line,
    std::size_t first_row, std::string_view id_column) {
    std::map<std::string, std::map<std::string, std::string>> out;
    const auto& names = records[header_line];
    for (std::size_t i = first_row; i < records.size(); ++i) {
        std::map<std::string, std::string> fields;
        // A row whose length differs from the names counts as a failure, but is still mapped up to
        // the shorter length.
        EXPECT_EQ(records[i].size(), names.size());
        for (std::size_t j = 0; j < names.size() && j < records[i].size(); ++j)
            fields[names[j]] = records[i][j];
        // A row with no value in the id column is keyed by the empty string, and a repeated id
        // replaces the earlier row.
        out[fields[std::string(id_column)]] = fields;
    }
    return out;
}

TEST_F(CliGenerateItemsTest, RowsCarryTheItemDetailsInBothVariants) {
    std::string log;
    const auto five = generate(5, &log);
    ASSERT_GE(five.size(), 3u);
    // Four rows written and one failed, the untitled extra row.
    EXPECT_TRUE(log.find("成功： 4 失败：1 正在写文件...") != std::string::npos) << log;
    EXPECT_NE(log.find("  开始获取 第："), std::string::npos);
    // Type 5 names its columns on record 1 and starts rows at record 3.
    const auto rows5 = by_num_id(five, 1, 3, "num_id");
    ASSERT_EQ(rows5.size(), std::size(kRows));
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string("5.X ") + r.num_id);
        ASSERT_TRUE(rows5.contains(r.num_id));
        const auto& f = rows5.at(r.num_id);
        EXPECT_EQ(f.at("title"), r.title);
        EXPECT_EQ(f.at("cid"), r.cid);
        EXPECT_EQ(f.at("location_state"), r.state);
        EXPECT_EQ(f.at("location_city"), r.city);
        EXPECT_EQ(f.at("price"), r.price);
        EXPECT_EQ(f.at("num"), r.num);
        EXPECT_EQ(f.at("skuProps"), r.sku_props);
        EXPECT_EQ(f.at("foodparame"), r.foodparame);
    }
    // The item without a title stays in the list; the written ones left it.
    const auto left = itemlist::parse_list_file(test::read_file(list_file));
    // Only the extra row is left after the first run.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, "520000000009");

    // The full list is written again so the type 4 run starts from all five rows.
    list_file = home.write("items.txt", itemlist::format_list_file(rows));
    const auto four = generate(4, &log);
    // Type 4 names its columns on record 0, starts rows at record 1, and keys rows by its own id
    // column.
    const auto rows4 = by_num_id(four, 0, 1, "数字ID");
    ASSERT_EQ(rows4.size(), std::size(kRows));
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string("4.X ") + r.num_id);
        ASSERT_TRUE(rows4.contains(r.num_id));
        const auto& f = rows4.at(r.num_id);
        EXPECT_EQ(f.at("宝贝名称"), r.title);
        EXPECT_EQ(f.at("宝贝类目"), r.cid);
        EXPECT_EQ(f.at("省"), r.state);
        EXPECT_EQ(f.at("城市"), r.city);
        EXPECT_EQ(f.at("宝贝价格"), r.price);
        EXPECT_EQ(f.at("宝贝数量"), r.num);
        EXPECT_EQ(f.at("销售属性组合"), r.sku_props);
        // Type 4 also carries the item id in its item number column.
        EXPECT_EQ(f.at("宝贝编号"), r.num_id);
    }
    // The second run leaves the same single row behind.
    EXPECT_EQ(itemlist::parse_list_file(test::read_file(list_file)).size(), 1u);
}

}  // namespace
}  // namespace tovrel::cli
