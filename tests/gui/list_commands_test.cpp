/*
 * Drives the list's commands through the main window's buttons and its pop-up menu "列表菜单", with a
 * fresh WindowOnSim for each test. Results are read back from app->list, the table model and the
 * count label "透明标签4". A DialogScript answers the save and open dialogs from its queued file names
 * and records messages, so export, clear and import can be checked end to end in GBK. BrowserProbe
 * is installed through QDesktopServices::setUrlHandler to catch the addresses the program hands to
 * the system, so opening an item or the spreadsheet never leaves the test.
 */
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "core/itemlist/list_file_text.h"
#include "core/text/codepage.h"
#include "gui/base/gui_app.h"
#include "gui/list/item_list_model.h"
#include "harness/window_on_sim.h"
#include "support/temp_home.h"

using tovrel::itemlist::ItemRow;
using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// Upper bound on waits for work done off the window's thread, such as export and import.
constexpr int kWaitMs = 10000;

}  // namespace

// Receives the addresses handed to the default web browser.
class BrowserProbe : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // The slot is named "open" because setUrlHandler is given that method name to call with the
    // QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// The list's commands: delete, clear, import, export and the pop-up "列表菜单".
class ListCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
    }
    void cleanup() { m_sim.reset(); }

    void deleteRemovesExactlyTheSelectedRows() {
        // Two rows share a title, so deletion has to follow the selection: removing row 1 leaves
        // ids 1 and 3.
        fill({{"同名宝贝", "10.00", "http://item.example/1", "1"},
              {"同名宝贝", "20.00", "http://item.example/2", "2"},
              {"第三个", "", "http://item.example/3", "3"}});
        QCOMPARE(count(), QStringLiteral("3"));
        select({1});
        QVERIFY(m_sim->click(text(u"按钮6")));
        QCOMPARE(ids(), std::vector<std::string>({"1", "3"}));
        QCOMPARE(count(), QStringLiteral("2"));
        // Indexes refer to the list after the first delete, so {0, 1} covers both rows that
        // remain.
        select({0, 1});
        QVERIFY(m_sim->click(text(u"按钮6")));
        QCOMPARE(count(), QStringLiteral("0"));
    }

    void clearEmptiesTheList() {
        fill({{"甲", "1", "http://a/", "1"}, {"乙", "2", "http://b/", "2"}});
        QVERIFY(m_sim->click(text(u"按钮7")));
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(count(), QStringLiteral("0"));
    }

    // Export, clear, import: the same rows in the same order, with the messages and the file
    // dialogs' filters.
    void listFileRoundTrip() {
        DialogScript script;
        const std::vector<ItemRow> rows = {
            {"连衣裙 夏季", "99.00", "http://item.example/?id=1", "521"},
            {"无价格宝贝", "", "http://item.example/?id=2", "522"},
            {"第三行", "5.5", "https://item.example/?id=3&x=1", "523"},
        };
        fill(rows);
        const QString file = QString::fromStdString((m_sim->home.path() / "列表.txt").string());
        // Queued before the click, because the save dialog is asked during it.
        script.files.push_back(file);
        QVERIFY(m_sim->click(text(u"按钮8")));
        QTRY_VERIFY_WITH_TIMEOUT(script.saw(text(u"信息："), text(u"宝贝列表已经成功导出！")),
                                 kWaitMs);
        QCOMPARE(script.files_asked.back().filter, text(u"宝贝列表文件(*.txt)"));
        QVERIFY(script.files_asked.back().save);
        // The failure report of the list's runs lies beside the list file last used.
        QVERIFY(m_sim->app->session.list_file() == std::filesystem::path(file.toStdString()));
        m_sim->app->session.forget_list_file();
        const std::string bytes = tovrel::test::read_file(file.toStdString());
        // Each row is written in GBK as title||id||price||address ending in CRLF. An empty price
        // leaves "||||" between the id and the address.
        QCOMPARE(tovrel::text::GbkToUtf8(bytes),
                 std::string("连衣裙 夏季||521||99.00||http://item.example/?id=1\r\n"
                             "无价格宝贝||522||||http://item.example/?id=2\r\n"
                             "第三行||523||5.5||https://item.example/?id=3&x=1\r\n"));

        QVERIFY(m_sim->click(text(u"按钮7")));
        // Queued after the clear so that the import's open dialog takes it.
        script.files.push_back(file);
        QVERIFY(m_sim->click(text(u"添加到列表1")));
        QTRY_VERIFY_WITH_TIMEOUT(script.saw(text(u"温馨提示："), text(u"已经成功导入宝贝列表！")),
                                 kWaitMs);
        QVERIFY(!script.files_asked.back().save);
        QVERIFY(m_sim->app->session.list_file() == std::filesystem::path(file.toStdString()));
        // The rows come back equal, including the empty price and the address with "&" in its
        // query.
        QCOMPARE(m_sim->app->list.rows(), rows);
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(count(), QStringLiteral("3"));
    }

    void importSkipsLinesThatAreNotRows() {
        DialogScript script;
        fill({{"旧的", "1", "http://old/", "9"}});
        // The lines with five fields and with two fields are skipped. The two good lines give ids
        // 1 and 2, and the old row "9" is gone, so import replaces the list rather than adding to
        // it.
        const auto file = m_sim->home.write(
            "bad.txt", tovrel::text::Utf8ToGbk("甲||1||2.00||http://a/\r\n五个||1||2||3||4\r\n"
                                               "两个||1\r\n乙||2||||http://b/\r\n"));
        script.files.push_back(QString::fromStdString(file.string()));
        QVERIFY(m_sim->click(text(u"添加到列表1")));
        QTRY_VERIFY_WITH_TIMEOUT(script.saw(text(u"温馨提示："), text(u"已经成功导入宝贝列表！")),
                                 kWaitMs);
        QCOMPARE(ids(), std::vector<std::string>({"1", "2"}));
        // Both rejected lines are counted in a message of their own.
        QTRY_VERIFY_WITH_TIMEOUT(
            script.saw(text(u"信息："), text(u"宝贝列表文件中有 2 行无法读取，已跳过！")), kWaitMs);
    }

    void cancelledDialogsChangeNothing() {
        DialogScript script;
        fill({{"甲", "1", "http://a/", "1"}});
        // Neither dialog has a queued file, so each gets an empty string and is treated as
        // cancelled.
        QVERIFY(m_sim->click(text(u"添加到列表1")));
        QVERIFY(m_sim->click(text(u"按钮8")));
        // One file dialog each for import and export, and neither changes the list or shows a
        // message.
        QCOMPARE(script.files_asked.size(), 2u);
        QCOMPARE(ids(), std::vector<std::string>({"1"}));
        QVERIFY(script.messages.empty());
    }

    void exportOfAnEmptyListAsksNothing() {
        DialogScript script;
        // With no rows, export stops before the save dialog and says nothing.
        QVERIFY(m_sim->click(text(u"按钮8")));
        QVERIFY(script.files_asked.empty());
        QVERIFY(script.messages.empty());
    }

    void popUpMenu() {
        QMenu* menu = m_sim->find<QMenu>(text(u"列表菜单"));
        QVERIFY(menu != nullptr);
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Order and separators are checked too, including the trailing separator.
        QCOMPARE(items, QStringList({text(u"导出宝贝列表"), text(u"用IE打开宝贝链接"),
                                     text(u"用EXCEL打开宝贝列表"), QStringLiteral("-"),
                                     text(u"复制宝贝地址"), text(u"复制宝贝名称"),
                                     text(u"删除选中宝贝"), QStringLiteral("-")}));
        QVERIFY(action(u"用EXCEL打开宝贝列表")->isEnabled());
        // CustomContextMenu makes the table emit a request, and the window opens the menu itself.
        QCOMPARE(m_sim->find<QTableView>(text(u"超级列表框1"))->contextMenuPolicy(),
                 Qt::CustomContextMenu);
    }

    void copyAndOpenTheCurrentRow() {
        fill({{"甲宝贝", "1", "http://item.example/a", "1"},
              {"乙宝贝", "2", "http://item.example/b", "2"}});
        QClipboard* clipboard = QGuiApplication::clipboard();
        // No current row: an empty text.
        clipboard->setText(QStringLiteral("before"));
        action(u"复制宝贝名称")->trigger();
        QCOMPARE(clipboard->text(), QString());
        clipboard->setText(QStringLiteral("before"));
        action(u"复制宝贝地址")->trigger();
        QCOMPARE(clipboard->text(), QString());

        // Only the current index is set, with no selection, and the copy and open actions use it.
        view()->setCurrentIndex(model()->index(1, 0));
        action(u"复制宝贝名称")->trigger();
        QCOMPARE(clipboard->text(), text(u"乙宝贝"));
        action(u"复制宝贝地址")->trigger();
        QCOMPARE(clipboard->text(), QStringLiteral("http://item.example/b"));

        BrowserProbe browser;
        // The http handler is removed right after, so other tests would reach the real browser
        // again.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        action(u"用IE打开宝贝链接")->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(browser.opened, QList<QUrl>({QUrl(QStringLiteral("http://item.example/b"))}));

        // The whole list as a spreadsheet, written off the window's thread, then opened.
        BrowserProbe spreadsheet;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &spreadsheet, "open");
        action(u"用EXCEL打开宝贝列表")->trigger();
        // The spreadsheet is written on another thread, so the test waits for it to be opened.
        QTRY_COMPARE_WITH_TIMEOUT(spreadsheet.opened.size(), 1, 10000);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(spreadsheet.opened.front().fileName(), QStringLiteral("temp.xlsx"));
        // The file already exists when it is opened, so writing finished first.
        QVERIFY(QFileInfo::exists(spreadsheet.opened.front().toLocalFile()));

        select({0});
        // The menu's delete acts on the selection, so row 0 goes and id 2 is left.
        action(u"删除选中宝贝")->trigger();
        QCOMPARE(ids(), std::vector<std::string>({"2"}));
    }

    void menuExportWritesTheList() {
        DialogScript script;
        fill({{"甲", "1", "http://a/", "1"}});
        const QString file = QString::fromStdString((m_sim->home.path() / "menu.txt").string());
        script.files.push_back(file);
        action(u"导出宝贝列表")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(script.saw(text(u"信息："), text(u"宝贝列表已经成功导出！")),
                                 kWaitMs);
        QVERIFY(!tovrel::test::read_file(file.toStdString()).empty());
    }

private:
    void fill(const std::vector<ItemRow>& rows) {
        for (const ItemRow& row : rows)
            m_sim->app->list.add(row);
        // The model must mirror app->list after adding, since the model is what the table shows.
        QCOMPARE(model()->rowCount(), static_cast<int>(m_sim->app->list.size()));
    }
    void select(const std::vector<int>& rows) {
        QItemSelectionModel* selection = view()->selectionModel();
        // Cleared first so that each call selects exactly the rows given.
        selection->clearSelection();
        for (int r : rows)
            selection->select(model()->index(r, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const ItemRow& row : m_sim->app->list.rows())
            out.push_back(row.id);
        return out;
    }
    QAction* action(const char16_t* caption) const {
        // Actions are looked up by object name, which these tests pass as the caption.
        return m_sim->find<QMenu>(text(u"列表菜单"))->findChild<QAction*>(text(caption));
    }
    QTableView* view() const { return m_sim->find<QTableView>(text(u"超级列表框1")); }
    tovrel::gui::ItemListModel* model() const {
        return qobject_cast<tovrel::gui::ItemListModel*>(view()->model());
    }
    // The label holds the row count as text, so it is compared with strings such as "3".
    QString count() const { return m_sim->find<QLabel>(text(u"透明标签4"))->text(); }

    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(ListCommandsTest)
#include "list_commands_test.moc"
