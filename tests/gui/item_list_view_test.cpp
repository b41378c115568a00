/*
 * GUI tests of the item table "超级列表框1" in a shown main window backed by the simulator. init builds
 * a fresh WindowOnSim for every test and cleanup destroys it, so rows added in one test never
 * reach the next. Each case fills the list through app->list and then inspects the view. The
 * checks cover column geometry against the viewport, widths that follow window resizes, the
 * delegate's elide mode per column, which controls stay usable while a run is paused, and the
 * status text the model builds from an outcome.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

#include "gui/dialogs/dialogs.h"
#include "gui/list/item_list_columns.h"
#include "gui/list/item_list_model.h"
#include "harness/window_on_sim.h"
#include "marketsim/demo_items.h"

using tovrel::gui::ItemListModel;
using tovrel::itemlist::ItemRow;
using tovrel::test::DialogScript;
using tovrel::test::text;
using tovrel::test::WindowOnSim;

namespace {

// Runs go through the simulator, so waiting for one to start or stop allows two minutes.
constexpr int kRunWaitMs = 120000;
// Enough rows that the vertical scroll bar gets a range, which the paused-run case relies on.
constexpr int kRows = 64;

// A listing's row: a long title and the address form the listing gives.
ItemRow long_row(int n) {
    // Ids start past 32-bit range, so the LL suffix keeps the sum in 64 bits; n = 3 gives
    // "520000000003".
    const std::string id = std::to_string(520000000000LL + n);
    return {"夏季新款女装连衣裙 雪纺碎花长裙 显瘦气质 收腰 中长款 第" + std::to_string(n) + "款",
            "128.00", "http://item.taobao.com/item.htm?id=" + id, id};
}

ItemRow demo_row(const tovrel::marketsim::DemoItem& d) {
    return {d.listing_title, d.item.price, "http://item.example/" + d.item.id, d.item.id};
}

}  // namespace

// The item list at the window's normal size: every column in view, the title cut at its end,
// the address in its middle; and during a run it still scrolls and selects while nothing may
// change its rows.
class ItemListViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sim = std::make_unique<WindowOnSim>();
        QVERIFY(m_sim->started());
        m_sim->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sim->window.get()));
    }
    void cleanup() { m_sim.reset(); }

    void everyColumnIsInViewAtTheNormalSize() {
        for (int n = 0; n < kRows; ++n)
            m_sim->app->list.add(long_row(n));
        QCOMPARE(view()->model()->rowCount(), kRows);
        // Lets the view lay out the new rows and size its columns before any geometry is read.
        QApplication::processEvents();
        check_columns_in_view();
        // A maximum of 0 means there is nothing to scroll sideways.
        QCOMPARE(view()->horizontalScrollBar()->maximum(), 0);
        // A long title is cut, not the columns right of it.
        const QRect title = view()->visualRect(view()->model()->index(0, ItemListModel::Title));
        // The first column's full text is wider than the Title cell, so the cell shows it cut off
        // rather than widening.
        QVERIFY(view()->fontMetrics().horizontalAdvance(
                    view()->model()->index(0, 0).data().toString()) > title.width());
    }

    void theWidthsFollowTheWindow() {
        const int narrow = view()->columnWidth(ItemListModel::Title);
        m_sim->window->resize(m_sim->window->width() + 300, m_sim->window->height());
        // QTRY is needed because the widths change only once the resize event has been processed,
        // not inside resize().
        QTRY_VERIFY(view()->columnWidth(ItemListModel::Title) > narrow);
        check_columns_in_view();
        m_sim->window->resize(m_sim->window->width() - 300, m_sim->window->height());
        // Shrinking back must restore exactly the first width, so the widths depend only on the
        // current window width.
        QTRY_COMPARE(view()->columnWidth(ItemListModel::Title), narrow);
        check_columns_in_view();
    }

    void theTitleIsCutAtItsEndTheAddressInItsMiddle() {
        m_sim->app->list.add(long_row(1));
        auto* delegate = qobject_cast<tovrel::gui::ItemListDelegate*>(view()->itemDelegate());
        QVERIFY(delegate != nullptr);
        // clang-format off
        const std::pair<int, Qt::TextElideMode> cases[] = {
            {ItemListModel::Title, Qt::ElideRight},  {ItemListModel::Price, Qt::ElideRight},
            {ItemListModel::Address, Qt::ElideMiddle}, {ItemListModel::Id, Qt::ElideRight},
            {ItemListModel::Status, Qt::ElideRight},
        };
        // clang-format on
        for (const auto& [column, mode] : cases) {
            QStyleOptionViewItem option;
            option.initFrom(view());
            // initStyleOption fills textElideMode for that cell. Only Address uses ElideMiddle,
            // which keeps both ends of a long address in view.
            delegate->initStyleOption(&option, view()->model()->index(0, column));
            QCOMPARE(option.textElideMode, mode);
        }
    }

    void duringARunTheListScrollsAndSelectsButCannotBeChanged() {
        DialogScript script;
        int added = 0;
        for (const auto& d : tovrel::marketsim::demo_items()) {
            // added++ < kRows takes at most 64 Served demo items.
            if (d.fate == tovrel::marketsim::DemoFate::Served && added++ < kRows)
                m_sim->app->list.add(demo_row(d));
        }
        QVERIFY(m_sim->click(text(u"开始")));
        // The pause button turning on is the sign that the run has started.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"暂停按钮")), kRunWaitMs);
        // Pausing holds the run, so the list can be inspected without rows changing under the
        // test.
        QVERIFY(m_sim->click(text(u"暂停按钮")));
        const int rows = view()->model()->rowCount();
        QVERIFY(rows > 0);

        QVERIFY(view()->isEnabled());
        check_columns_in_view();
        QScrollBar* bar = view()->verticalScrollBar();
        QVERIFY(bar->isEnabled());
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // After scrolling to the bottom, the first visible row is past row 0.
        QVERIFY(view()->rowAt(0) > 0);
        const QModelIndex last = view()->model()->index(rows - 1, 0);
        // A click at the centre of the last row's cell must select that whole row even while
        // paused.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                          view()->visualRect(last).center());
        QCOMPARE(view()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view()->currentIndex().row(), rows - 1);

        // Nothing that changes the rows: the buttons and the menu's delete are off.
        for (const char16_t* name : {u"按钮6", u"按钮7", u"添加到列表", u"添加到列表1"})
            QVERIFY2(!m_sim->enabled(text(name)), qPrintable(text(name)));
        auto* remove = m_sim->window->findChild<QAction*>(text(u"删除选中宝贝"));
        QVERIFY(remove != nullptr);
        QVERIFY(!remove->isEnabled());
        // Qt does not emit triggered for a disabled action, so the row count has to stay the same.
        remove->trigger();
        QCOMPARE(view()->model()->rowCount(), rows);
        // Reading the list stays possible.
        auto* copy = m_sim->window->findChild<QAction*>(text(u"复制宝贝地址"));
        QVERIFY(copy != nullptr && copy->isEnabled());

        // 否: the run ends without a package, and the list may be changed again.
        script.answers.push_back(1);
        QVERIFY(m_sim->click(text(u"停止按钮")));
        // Start turning on again marks the end of the run.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim->enabled(text(u"开始")), kRunWaitMs);
        QVERIFY(remove->isEnabled());
        QVERIFY(m_sim->enabled(text(u"按钮6")));
    }

    // A row written that still asks something of the seller says so after the word; the others
    // keep their status texts.
    void aWrittenRowShowsItsNotice() {
        for (int n = 0; n < 3; ++n)
            m_sim->app->list.add(long_row(n));
        auto* model = qobject_cast<ItemListModel*>(view()->model());
        QVERIFY(model != nullptr);
        // A success with a notice gives 完成 followed by the notice, a success without one gives
        // plain 完成, and a failure gives 失败 followed by its reason.
        model->set_outcome(0, long_row(0).id, true, text(u"类目需在淘宝助理中选择"));
        model->set_outcome(1, long_row(1).id, true, QString());
        model->set_outcome(2, long_row(2).id, false, text(u"超时"));
        QCOMPARE(model->status(0), text(u"完成：类目需在淘宝助理中选择"));
        QCOMPARE(model->status(1), text(u"完成"));
        QCOMPARE(model->status(2), text(u"失败：超时"));
    }

private:
    // Looked up by object name on every call.
    QTableView* view() const { return m_sim->find<QTableView>(text(u"超级列表框1")); }

    void check_columns_in_view() {
        const int width = view()->viewport()->width();
        for (int c = 0; c < ItemListModel::ColumnCount; ++c) {
            // columnViewportPosition is negative for a column scrolled off the left, so both
            // bounds together put the column wholly inside the viewport.
            const int left = view()->columnViewportPosition(c);
            QVERIFY2(left >= 0 && left + view()->columnWidth(c) <= width,
                     qPrintable(QStringLiteral("column %1: %2 + %3 > %4")
                                    .arg(c)
                                    .arg(left)
                                    .arg(view()->columnWidth(c))
                                    .arg(width)));
            // Wide enough to show a few characters of its text.
            QVERIFY(view()->columnWidth(c) >= view()->fontMetrics().averageCharWidth() * 4);
        }
    }

    std::unique_ptr<WindowOnSim> m_sim;
};

QTEST_MAIN(ItemListViewTest)
#include "item_list_view_test.moc"
