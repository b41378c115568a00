/*
 * Drives the main window against a simulated site through WindowOnSim: it picks a mode with a
 * toolbar button, types an address into "编辑框1", clicks "添加到列表", then reads the table model, the
 * count label "透明标签4" and the log "编辑框2". init makes a fresh simulator for each slot and cleanup
 * drops it, so rows and log lines never carry over between slots. Analysis runs off the window's
 * thread, so after each add the checks first wait for the button to be enabled again. A
 * DialogScript in scope decides through its exec callback what each dialog opened during the slot
 * returns; its executed list is checked to be empty where no dialog may open.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/dialogs/page_range_dialog.h"
#include "gui/list/item_list_model.h"
#include "harness/window_on_sim.h"

using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// Upper bound for each QTRY wait on the simulator; a wait ends as soon as its condition holds, so
// this only matters when a check fails.
constexpr int kWaitMs = 30000;

}  // namespace

// "添加到列表" in each mode on the simulator: rows and log lines arrive while the window stays
// free, the button rests while a listing is read, and a long listing asks for a page range.
class AddToListTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
    }
    void cleanup() { m_sim.reset(); }

    void eachMode() {
        struct Case {
            const char* name;
            const char16_t* toolbar_button;
            std::string address;
            int rows;
            const char16_t* log_text;
        };
        const std::string cat = m_sim->shop("cat");
        // The cases run one after another on the same window, so rows accumulate: 1, then 7, 11
        // and 14, and the wrong shop address adds nothing, leaving 14.
        const Case cases[] = {
            {"one item", u"单个采集", m_sim->single_item("610000000123"), 1, nullptr},
            {"category by scid", u"列表采集", cat + "search.htm?search=y&scid=101&x=1", 6,
             u"  共搜索到：6 个商品"},
            {"category page", u"列表采集", cat + "category-303-4.htm", 4,
             u"  宝贝页码从第 1 页到第  2  页下载，总页码数是 2 页！"},
            {"shop", u"店铺采集", m_sim->shop("p3"), 3,
             u"  宝贝页码从第 1 页到第  3  页下载，总页码数是 3 页！"},
            {"wrong shop address", u"店铺采集", m_sim->shop("blank"), 0,
             u"  店铺地址输入不正确，未识别到宝贝！"},
        };
        int expected = 0;
        for (const Case& c : cases) {
            QVERIFY2(m_sim->click(text(c.toolbar_button)), c.name);
            add(c.address);
            // The button rests until the analysis has returned.
            QVERIFY2(!m_sim->enabled(text(u"添加到列表")), c.name);
            QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
            expected += c.rows;
            QCOMPARE(model()->rowCount(), expected);
            // The count label must show the running total as plain text, matching the model's row
            // count.
            QCOMPARE(count(), QString::number(expected));
            // A null log_text means that case checks no particular log line.
            if (c.log_text != nullptr)
                QVERIFY2(log().contains(text(c.log_text)), c.name);
        }
        // The single item's row: title and id as found, the address as typed, no price.
        const auto first = model()->row(0);
        QCOMPARE(first.id, std::string("610000000123"));
        QCOMPARE(first.address, m_sim->single_item("610000000123"));
        QCOMPARE(first.title, std::string("单品测试宝贝 610000000123"));
        QVERIFY(first.price.empty());
        QVERIFY(log().contains(text(u"  正在分析地址……")));
    }

    void aBlankBoxDoesNothing() {
        const QString before = log();
        // Whitespace only: after the button is enabled again, the log must be unchanged and the
        // list still empty.
        add("   ");
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
        // A short extra wait catches a log line that might arrive after the button was enabled
        // again.
        QTest::qWait(50);
        QCOMPARE(log(), before);
        QCOMPARE(model()->rowCount(), 0);
    }

    // A listing of 50 pages opens the page-range dialog; reading goes on with the range the
    // dialog accepted.
    void aLongListingAsksForAPageRange() {
        DialogScript script;
        int asked = 0;
        bool answered = false;
        // Any dialog other than PageRangeDialog is rejected, so only the page-range question is
        // answered here.
        script.exec = [&](QDialog* dialog) {
            auto* range = qobject_cast<tovrel::gui::PageRangeDialog*>(dialog);
            if (range == nullptr)
                return static_cast<int>(QDialog::Rejected);
            ++asked;
            // The dialog asks while the window stays free: the analysis waits on its thread.
            auto* first = dialog->findChild<QLineEdit*>(QStringLiteral("编辑框1"));
            auto* last = dialog->findChild<QLineEdit*>(QStringLiteral("编辑框2"));
            QPushButton* ok = nullptr;
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                if (b->text() == QStringLiteral("确定"))
                    ok = b;
            }
            // A missing field or OK button rejects the dialog, which then fails the answered check
            // below.
            if (first == nullptr || last == nullptr || ok == nullptr)
                return static_cast<int>(QDialog::Rejected);
            // Types pages 3 to 7, clicks "确定" and returns whatever result the dialog reached;
            // answered records whether it accepted.
            first->setText(QStringLiteral("3"));
            last->setText(QStringLiteral("7"));
            QTest::mouseClick(ok, Qt::LeftButton);
            answered = dialog->result() == QDialog::Accepted;
            return dialog->result();
        };
        QVERIFY(m_sim->click(text(u"店铺采集")));
        add(m_sim->shop("p50"));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
        // One 50-page listing must lead to exactly one question.
        QCOMPARE(asked, 1);
        QVERIFY(log().contains(text(u"  宝贝页码从第 1 页到第  50  页下载，总页码数是 50 页！")));
        QVERIFY(answered);
        // The rows arrive after the dialog is answered; 5 are expected from the accepted range of
        // pages 3 to 7.
        QTRY_COMPARE_WITH_TIMEOUT(model()->rowCount(), 5, kWaitMs);
    }

    void enterInTheBoxAdds() {
        auto* box = m_sim->find<QLineEdit>(QStringLiteral("编辑框1"));
        box->setText(QString::fromStdString(m_sim->single_item("610000000777")));
        // Return in the box must start the same add as the button does.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model()->rowCount(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
    }

    // A 35-page listing must be read whole without the page-range dialog: 35 rows and no dialog
    // executed.
    void aListingOf35PagesDoesNotAsk() {
        DialogScript script;
        QVERIFY(m_sim->click(text(u"店铺采集")));
        add(m_sim->shop("p35"));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
        QVERIFY(script.executed.empty());
        QCOMPARE(model()->rowCount(), 35);
        QCOMPARE(count(), QStringLiteral("35"));
    }

    // The box "跳过重复宝贝" starts cleared; ticked, an item whose id is listed already stays
    // out and the log says so. A bare id is read like the item's address.
    void skippingDuplicates() {
        auto* skip = m_sim->find<QCheckBox>(text(u"跳过重复选择框"));
        QVERIFY(skip != nullptr);
        // The box is found by the name passed to find, which must also be its accessible
        // description, while its visible text differs.
        QCOMPARE(skip->accessibleDescription(), text(u"跳过重复选择框"));
        QCOMPARE(skip->text(), text(u"跳过重复宝贝"));
        QVERIFY(!skip->isChecked());
        // With the box cleared, the first add lists the item once.
        add(m_sim->single_item("610000000321"));
        QTRY_COMPARE_WITH_TIMEOUT(model()->rowCount(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);

        skip->setChecked(true);
        // The bare id is matched against the id already listed; the item stays out and the log
        // names one skipped item.
        add("610000000321");
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(text(u"  已跳过 1 个列表中已有的重复宝贝！")),
                                 kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
        QCOMPARE(model()->rowCount(), 1);

        skip->setChecked(false);
        // Cleared again, the same bare id becomes a second row whose address ends in
        // "/item.htm?id=" followed by the id.
        add("610000000321");
        QTRY_COMPARE_WITH_TIMEOUT(model()->rowCount(), 2, kWaitMs);
        QCOMPARE(model()->row(1).id, std::string("610000000321"));
        QVERIFY(model()->row(1).address.ends_with("/item.htm?id=610000000321"));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
    }

    // Links collected in a chat, pasted into "单品" at once: each item is added in order, the
    // line between them that names no item is named, and one line sums up.
    void pastingSeveralLinks() {
        const std::string first = m_sim->single_item("610000000401");
        const std::string second = m_sim->single_item("610000000402");
        // Two addresses separated by a CRLF line break, a line that is not an address, and a
        // trailing newline.
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(first + "\r\n看看这个\n" + second + "\n"));
        QVERIFY(m_sim->click(text(u"单个采集")));
        auto* box = m_sim->find<QLineEdit>(QStringLiteral("编辑框1"));
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        // The line breaks of the paste must stay in the box, so the add can treat each line as its
        // own entry.
        QVERIFY2(box->text().contains(QStringLiteral("看看这个\n")), qPrintable(box->text()));
        QVERIFY(m_sim->click(text(u"添加到列表")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"添加到列表")), kWaitMs);
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(count(), QStringLiteral("2"));
        QCOMPARE(model()->row(0).id, std::string("610000000401"));
        QCOMPARE(model()->row(1).id, std::string("610000000402"));
        QCOMPARE(model()->row(1).address, second);
        // Only the line naming no item is reported by its text; the message for an entry with no
        // item at all must not appear.
        QVERIFY(log().contains(text(u"  地址输入不正确，未识别到宝贝：看看这个")));
        // The summary counts 2 added, 0 skipped as duplicates and 1 line not recognised.
        QVERIFY(log().contains(
            text(u"  宝贝添加完成 【共添加了：  2  个宝贝，跳过重复：  0  个，未识别：  1  处】")));
        QVERIFY(!log().contains(text(u"  地址输入不正确，未识别到宝贝！")));
    }

private:
    // Does not wait: each caller waits for the button or the rows itself.
    void add(const std::string& address) {
        m_sim->find<QLineEdit>(QStringLiteral("编辑框1"))->setText(QString::fromStdString(address));
        QVERIFY(m_sim->click(text(u"添加到列表")));
    }
    QString log() const { return m_sim->find<QPlainTextEdit>(text(u"编辑框2"))->toPlainText(); }
    QString count() const { return m_sim->find<QLabel>(text(u"透明标签4"))->text(); }
    // Through qobject_cast, this returns null if the table's model is not an ItemListModel.
    tovrel::gui::ItemListModel* model() const {
        return qobject_cast<tovrel::gui::ItemListModel*>(
            m_sim->find<QTableView>(text(u"超级列表框1"))->model());
    }

    // Made by init and reset by cleanup for each slot.
    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(AddToListTest)
#include "add_to_list_test.moc"
