/*
 * Checks saving an ItemList to a text file and loading it back. import_list_file replaces the
 * whole list with the rows it reads, keeps each unreadable line with its line ending, and leaves
 * the list alone when the file cannot be opened; report_unread_lines logs and shows one message
 * only when lines were skipped. Each result carries the message the user is shown.
 */
#include "core/itemlist/list_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_ui.h"
#include "support/log_lines.h"
#include "support/temp_home.h"

namespace tovrel::itemlist {
namespace {

using test::TempHome;

// Parameters follow the title||id||price||address order of a file line, not the field order of
// ItemRow.
ItemRow row(std::string title, std::string id, std::string price, std::string address) {
    return {.title = std::move(title),
            .price = std::move(price),
            .address = std::move(address),
            .id = std::move(id)};
}

TEST(ListFileTest, ExportAndImportGiveTheSameRows) {
    TempHome home;
    // Two equal rows and an empty price check that export and import keep duplicates and blank
    // fields.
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
    // This old row must be gone after import, since import replaces rather than appends.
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
    // Neither line counts as a row: the first has an empty fourth field and the second no
    // separators. Import still succeeds and leaves the list empty.
    const auto file = home.write("l.txt", "a||1||2||\r\nnothing\r\n");
    ItemList list;
    list.add(row("old", "9", "9", "u"));
    ImportResult imported = import_list_file(file, list);
    EXPECT_TRUE(imported.ok);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(imported.message().text, "已经成功导入宝贝列表！");
}

TEST(ListFileTest, ImportTellsWhatItCouldNotRead) {
    TempHome home;
    // The file starts with a UTF-8 byte-order mark, which import strips and reports as Utf8, so
    // the first bad line is kept without it; the three-field line is skipped too.
    const auto file = home.write("l.txt", "\xEF\xBB\xBF坏行\r\n宝贝||1||2||u\r\nx||1||2\r\n");
    ItemList list;
    ImportResult imported = import_list_file(file, list);
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(list.rows(), (std::vector<ItemRow>{row("宝贝", "1", "2", "u")}));
    EXPECT_EQ(imported.unread, (std::vector<std::string>{"坏行\r\n", "x||1||2\r\n"}));
    EXPECT_EQ(imported.encoding, ListFileEncoding::Utf8);

    test::FakeUi ui;
    report_unread_lines(imported, ui);
    // The log line is the message text indented by two spaces.
    EXPECT_EQ(test::log_texts(ui),
              std::vector<std::string>{"  宝贝列表文件中有 2 行无法读取，已跳过！"});
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].title, "信息：");
    EXPECT_EQ(ui.messages()[0].text, "宝贝列表文件中有 2 行无法读取，已跳过！");

    test::FakeUi quiet;
    // A result with no unread lines produces neither a log line nor a message.
    ImportResult clean;
    clean.ok = true;
    report_unread_lines(clean, quiet);
    EXPECT_TRUE(quiet.log().empty());
    EXPECT_TRUE(quiet.messages().empty());
}

TEST(ListFileTest, UnreadableImportLeavesTheListAsItWas) {
    TempHome home;
    // A folder named like a file makes opening fail in a different way than a missing file does.
    std::filesystem::create_directories(home.path() / "folder.txt");
    for (const auto& file : {home.path() / "missing.txt", home.path() / "folder.txt"}) {
        SCOPED_TRACE(file.string());
        ItemList list;
        list.add(row("keep", "1", "2", "u"));
        ImportResult imported = import_list_file(file, list);
        EXPECT_FALSE(imported.ok);
        EXPECT_FALSE(imported.error.empty());
        EXPECT_EQ(list.rows(), (std::vector<ItemRow>{row("keep", "1", "2", "u")}));
        EXPECT_EQ(imported.message().text, kImportFailedMessage.text);
    }
}

TEST(ListFileTest, FailedOrEmptyExportIsReported) {
    TempHome home;
    ItemList empty;
    // An empty list gives NothingToExport and creates no file.
    EXPECT_EQ(export_list_file(empty, home.path() / "e.txt").outcome,
              ExportOutcome::NothingToExport);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "e.txt"));

    ItemList list;
    list.add(row("a", "1", "2", "u"));
    // A missing parent folder is not created, so the write fails and an error text is set.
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
