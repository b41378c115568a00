#include "core/itemlist/list_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace tovrel::itemlist {
namespace {

using test::TempHome;

ItemRow row(std::string title, std::string id, std::string price, std::string address) {
    return {.title = std::move(title),
            .price = std::move(price),
            .address = std::move(address),
            .id = std::move(id)};
}

TEST(ListFileTest, SplitsAtEveryDoubleBar) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"four fields", "a||1||2||u", {"a", "1", "2", "u"}},
        {"empty field between separators counts", "a||1||||u", {"a", "1", "", "u"}},
        {"empty first field counts", "||1||2||u", {"", "1", "2", "u"}},
        {"empty last field after a final separator does not", "a||1||2||", {"a", "1", "2"}},
        {"only the very last empty field is dropped", "a||1||2||||", {"a", "1", "2", ""}},
        {"four fields and a final separator", "a||1||2||u||", {"a", "1", "2", "u"}},
        {"single bars stay in the field", "a|b||1|||2||u", {"a|b", "1", "|2", "u"}},
        {"no separator", "abc", {"abc"}},
        {"empty line", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_list_line(c.line), c.fields);
    }
}

TEST(ListFileTest, ReadsOnlyLinesOfFourFields) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ItemRow> rows;
    };
    const Case cases[] = {
        {"field order title id price address",
         "t||1||2.5||http://x\r\n",
         {row("t", "1", "2.5", "http://x")}},
        {"empty price", "t||1||||http://x\r\n", {row("t", "1", "", "http://x")}},
        {"empty address is three fields", "t||1||2||\r\n", {}},
        {"five fields and two fields skipped",
         "a||1||2||u||v\r\nb||2\r\nc||3||4||w\r\n",
         {row("c", "3", "4", "w")}},
        {"LF only and no final line break",
         "a||1||2||u\nb||2||3||v",
         {row("a", "1", "2", "u"), row("b", "2", "3", "v")}},
        {"blank lines skipped", "\r\n\r\na||1||2||u\r\n\r\n", {row("a", "1", "2", "u")}},
        // 亅 is 81 7C in GBK: its second byte is a bar, which must not split the field.
        {"bar as a GBK trail byte", "\x81\x7C||1||2||u\r\n", {row("亅", "1", "2", "u")}},
        {"GBK title", "\xC1\xAC\xD2\xC2\xC8\xB9||7||9||u\r\n", {row("连衣裙", "7", "9", "u")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_list_file(c.bytes), c.rows);
    }
}

TEST(ListFileTest, FormatsInFileOrderAndTrimsTheWholeText) {
    struct Case {
        const char* name;
        std::vector<ItemRow> rows;
        std::string bytes;
    };
    const Case cases[] = {
        {"id second, CR LF after every line",
         {row("a", "1", "2", "u"), row("b", "3", "", "v")},
         "a||1||2||u\r\nb||3||||v\r\n"},
        {"empty address ends in the separator", {row("a", "1", "2", "")}, "a||1||2||\r\n"},
        {"leading ASCII and full-width spaces of the text go",
         {row(" \u3000 a b", "1", "2", "u"), row(" c", "3", "4", "v")},
         "a b||1||2||u\r\n c||3||4||v\r\n"},
        {"trailing spaces before the last line break stay",
         {row("a", "1", "2", "u ")},
         "a||1||2||u \r\n"},
        {"GBK", {row("连衣裙", "7", "9", "u")}, "\xC1\xAC\xD2\xC2\xC8\xB9||7||9||u\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_list_file(c.rows), c.bytes);
    }
}

TEST(ListFileTest, ExportAndImportGiveTheSameRows) {
    TempHome home;
    const std::vector<ItemRow> rows = {
        row("2015新款 韩版连衣裙【包邮】", "41234567890", "128.00",
            "https://item.taobao.com/item.htm?id=41234567890"),
        row("同一件", "1", "", "https://detail.tmall.com/item.htm?id=1"),
        row("同一件", "1", "", "https://detail.tmall.com/item.htm?id=1"),
    };
    ItemList list;
    list.replace_all(rows);
    const auto file = home.path() / "列表.txt";
    ExportResult exported = export_list_file(list, file);
    EXPECT_EQ(exported.outcome, ExportOutcome::Written);
    EXPECT_EQ(exported.message().text, "宝贝列表已经成功导出！");
    EXPECT_EQ(exported.message().title, "信息：");

    ItemList back;
    back.add(row("old", "9", "9", "u"));
    ImportResult imported = import_list_file(file, back);
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.rows, 3u);
    EXPECT_EQ(back.rows(), rows);
    EXPECT_EQ(imported.message().title, "温馨提示：");
    EXPECT_EQ(imported.message().text, "已经成功导入宝贝列表！");
}

TEST(ListFileTest, ImportWithoutValidLinesEmptiesTheList) {
    TempHome home;
    const auto file = home.write("l.txt", "a||1||2||\r\nnothing\r\n");
    ItemList list;
    list.add(row("old", "9", "9", "u"));
    ImportResult imported = import_list_file(file, list);
    EXPECT_TRUE(imported.ok);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(imported.message().text, "已经成功导入宝贝列表！");
}

TEST(ListFileTest, UnreadableImportLeavesTheListAsItWas) {
    TempHome home;
    std::filesystem::create_directories(home.path() / "folder.txt");
    for (const auto& file : {home.path() / "missing.txt", home.path() / "folder.txt"}) {
        SCOPED_TRACE(file.string());
        ItemList list;
        list.add(row("keep", "1", "2", "u"));
        list.set_selected(0);
        ImportResult imported = import_list_file(file, list);
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.error.empty());
        EXPECT_EQ(list.rows(), (std::vector<ItemRow>{row("keep", "1", "2", "u")}));
        EXPECT_TRUE(list.is_selected(0));
        EXPECT_EQ(imported.message().text, kImportFailedMessage.text);
    }
}

TEST(ListFileTest, FailedOrEmptyExportIsReported) {
    TempHome home;
    ItemList empty;
    EXPECT_EQ(export_list_file(empty, home.path() / "e.txt").outcome,
              ExportOutcome::NothingToExport);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "e.txt"));

    ItemList list;
    list.add(row("a", "1", "2", "u"));
    ExportResult failed = export_list_file(list, home.path() / "missing" / "l.txt");
    EXPECT_EQ(failed.outcome, ExportOutcome::WriteFailed);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_EQ(failed.message().text, "宝贝列表导出失败！");

    // A folder in the way: the write fails and the folder stays.
    std::filesystem::create_directories(home.path() / "d.txt");
    EXPECT_EQ(export_list_file(list, home.path() / "d.txt").outcome, ExportOutcome::WriteFailed);
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / "d.txt"));
}

}  // namespace
}  // namespace tovrel::itemlist
