/*
 * Tests open_spreadsheet_view, which writes an ItemList to the spreadsheet file named by RunPaths
 * and then hands that file to the desktop. The desktop open is replaced by a hook that records the
 * path and answers with m_has_program, and message boxes are recorded as "title|text", so each
 * test sees what was opened and what was reported. Results arrive later, so each check waits at
 * most kWaitMs. Every test ends by checking that the list rows are unchanged.
 */
#include <QStringList>
#include <QTest>
#include <filesystem>

#include "core/itemlist/item_list.h"
#include "core/platform/run_paths.h"
#include "gui/dialogs/dialogs.h"
#include "gui/list/spreadsheet_view.h"
#include "support/temp_home.h"
#include "support/xlsx_cells.h"

using tovrel::gui::dialog_hooks;
using tovrel::gui::open_spreadsheet_view;
using tovrel::gui::spreadsheet_view_hooks;
using tovrel::itemlist::ItemList;
using tovrel::itemlist::ItemRow;
using tovrel::platform::RunPaths;

namespace {

// Upper bound for each QTRY wait, in milliseconds.
constexpr int kWaitMs = 30000;

// The second row holds an ampersand and an empty price, both of which must come back from the file
// as written.
const std::vector<ItemRow> kRows = {
    {"纯棉短袖T恤 男款", "39.00", "http://item.test/item.htm?id=520000000001", "520000000001"},
    {"连衣裙 & 半身裙", "", "http://item.test/item.htm?id=520000000002", "520000000002"},
};

}  // namespace

// The list in the desktop's spreadsheet program; the desktop and the message boxes are
// answered through their hooks.
class SpreadsheetViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_opened.clear();
        m_messages.clear();
        // The hook answers whether a program took the file; each test sets m_has_program before
        // the call.
        spreadsheet_view_hooks().open = [this](const QUrl& file) {
            m_opened << file.toLocalFile();
            return m_has_program;
        };
        dialog_hooks().message = [this](const QString& title, const QString& text) {
            m_messages << title + "|" + text;
        };
        // Each test starts from the same two rows.
        m_list.replace_all(kRows);
    }
    void cleanup() {
        spreadsheet_view_hooks() = {};
        dialog_hooks() = {};
    }

    // The file that opens is the one just written: header, three columns, every cell text.
    void opensTheListAsWritten() {
        tovrel::test::TempHome home;
        const RunPaths paths(home.path());
        m_has_program = true;
        open_spreadsheet_view(m_list, paths, nullptr);
        // Waits until the desktop hook has been called once.
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, kWaitMs);
        QCOMPARE(m_opened.first(), QString::fromStdString(paths.spreadsheet_file().string()));
        QVERIFY(m_messages.isEmpty());

        const auto cells = tovrel::test::read_xlsx_cells(paths.spreadsheet_file());
        QVERIFY(cells.has_value());
        // Three rows: the header and the two items.
        QCOMPARE(cells->size(), std::size_t{3});
        const std::vector<std::vector<std::string>> expected = {
            {"宝贝名称", "宝贝价格", "宝贝地址"},
            {kRows[0].title, kRows[0].price, kRows[0].address},
            {kRows[1].title, kRows[1].price, kRows[1].address},
        };
        for (std::size_t r = 0; r < expected.size(); ++r) {
            QCOMPARE((*cells)[r].size(), std::size_t{3});
            for (std::size_t c = 0; c < 3; ++c) {
                QCOMPARE((*cells)[r][c].text, expected[r][c]);
                // Every cell, price included, carries number format 49 like the header.
                QCOMPARE((*cells)[r][c].number_format, 49);
            }
        }
        QCOMPARE(m_list.rows(), kRows);
    }

    // No program for the file: a message says so and where the file is; the list stays.
    void noProgramForTheFile() {
        tovrel::test::TempHome home;
        const RunPaths paths(home.path());
        m_has_program = false;
        open_spreadsheet_view(m_list, paths, nullptr);
        // Without a program the hook is still called once, and then the message names the file's
        // path.
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, kWaitMs);
        QVERIFY(m_messages.first().startsWith(QStringLiteral("信息：|没有找到能打开表格文件")));
        QVERIFY(
            m_messages.first().contains(QString::fromStdString(paths.spreadsheet_file().string())));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_list.rows(), kRows);
    }

    // A file that cannot be written is reported, and no earlier file is opened in its place.
    void aWriteFailureOpensNothing() {
        tovrel::test::TempHome home;
        const RunPaths paths(home.path());
        // A directory with a child at the file's own path makes the write fail.
        std::filesystem::create_directories(paths.spreadsheet_file() / "in the way");
        m_has_program = true;
        open_spreadsheet_view(m_list, paths, nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, kWaitMs);
        QVERIFY(m_messages.first().startsWith(QStringLiteral("信息：|宝贝列表没能写入表格文件")));
        // Nothing is opened, so an older file from an earlier run cannot stand in for this list.
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_list.rows(), kRows);
    }

private:
    ItemList m_list;
    // Local paths passed to the desktop hook, in order.
    QStringList m_opened;
    QStringList m_messages;
    // What the desktop hook answers; true means a program opened the file.
    bool m_has_program = true;
};

QTEST_MAIN(SpreadsheetViewTest)
#include "spreadsheet_view_test.moc"
