/*
 * Builds the journal of a run killed partway, then checks what the start-up finds and what
 * RecoveryOffer does with each answer to its question. CutOffRun writes that journal into a
 * temporary home. run_startup reports it as unfinished, and RecoveryOffer, started with the
 * unfinished runs, asks one question through the scripted dialogs and emits finished once. Writing
 * turns the finished items into the package and leaves only the unfinished row in the list. Later
 * keeps the journal, and discard deletes it without writing.
 */
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <vector>

#include "core/generation/journal/journal_recovery.h"
#include "core/generation/journal/run_journal.h"
#include "core/generation/package/package_format.h"
#include "core/generation/package/package_writer.h"
#include "gui/base/gui_app.h"
#include "gui/startup/recovery_offer.h"
#include "gui/startup/startup_sequence.h"
#include "harness/window_on_sim.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/temp_home.h"

using tovrel::test::DialogScript;
using tovrel::test::text;
namespace generation = tovrel::generation;

namespace {

// Both helpers derive everything from n, so list_row(n) and package_row(n) describe the same item,
// whose number is 500000+n.
tovrel::itemlist::ItemRow list_row(int n) {
    return {QStringLiteral("宝贝%1").arg(n).toStdString(), "9.90",
            "http://item/" + std::to_string(n), std::to_string(500000 + n)};
}

generation::PackageRow package_row(int n) {
    generation::ItemRecord record;
    record.title = "标题" + std::to_string(n);
    record.num_id = std::to_string(500000 + n);
    // The Taobao5 variant; expected_package serializes with the same variant so the bytes can
    // match.
    return generation::build_row(record, tovrel::PackageVariant::Taobao5, "detail.example");
}

// A journal as a run over items 1 to 3 leaves it when killed after items 3 and 1 finished.
struct CutOffRun {
    // The journal goes into the journals folder of RunPaths for the same home, which is where the
    // tests then expect run_startup and find_unfinished_runs to find it.
    explicit CutOffRun(const tovrel::test::TempHome& home)
        : package(home.path() / "out" / "shop.csv"),
          notes(tovrel::platform::RunPaths(home.path()).journals_folder()) {
        std::filesystem::create_directories(home.path() / "out");
        generation::JournalHeader header;
        header.package_file = package;
        header.picture_folder = home.path() / "out" / "shop";
        header.rows = {list_row(1), list_row(2), list_row(3)};
        generation::RunJournal journal;
        journal.open(header, notes, nullptr);
        // The entries record item 3 (row 2) and then item 1 (row 0), in the order they finished;
        // item 2 has no entry.
        journal.append({0, 2, list_row(3).id, {}, package_row(3)});
        journal.append({1, 0, list_row(1).id, {}, package_row(1)});
        // The path is taken before close so the tests can later check whether the file was deleted
        // or kept.
        file = journal.file();
        journal.close();
    }

    // The rows are in finish order, 3 then 1, the order the recovered package is expected to hold.
    std::string expected_package() const {
        generation::RowsBuffer rows;
        rows.append(package_row(3));
        rows.append(package_row(1));
        return generation::serialize_package(rows, tovrel::PackageVariant::Taobao5);
    }

    std::filesystem::path package;
    std::filesystem::path notes;
    std::filesystem::path file;
};

}  // namespace

// The start-up's offer of what a cut-off run finished.
class RecoveryOfferTest : public QObject {
    Q_OBJECT
private slots:
    void theStartUpFindsTheJournalAndWritingItMakesThePackage() {
        // The test expects the start-up to report ready, so the simulator is started with its pool
        // routes and writes its endpoints into this home first.
        tovrel::marketsim::Server server;
        tovrel::test::TempHome home;
        QVERIFY(server.start());
        tovrel::marketsim::add_pool_routes(server);
        QVERIFY(server.write_endpoints(home.path()));
        const CutOffRun cut(home);

        DialogScript script;
        // Answer 0 picks the first button, 写入数据包.
        script.answers = {0};
        tovrel::gui::GuiApp app(home.path());
        const tovrel::gui::StartupReport report = tovrel::gui::run_startup(app, {});
        QVERIFY(report.ready);
        QCOMPARE(report.unfinished.size(), 1u);

        QWidget window;
        tovrel::gui::RecoveryOffer offer(app, &window, report.unfinished);
        QSignalSpy finished(&offer, &tovrel::gui::RecoveryOffer::finished);
        offer.start();
        // QTRY_COMPARE runs the event loop until finished has fired once.
        QTRY_COMPARE(finished.count(), 1);

        QCOMPARE(script.questions.size(), 1u);
        const DialogScript::Asked& asked = script.questions.front();
        QCOMPARE(asked.title, text(u"恢复数据包"));
        QCOMPARE(asked.buttons,
                 QStringList({text(u"写入数据包"), text(u"以后再说"), text(u"丢弃")}));
        // 2 counts the two journal entries, items 3 and 1.
        QCOMPARE(asked.text, text(u"上次运行中断前，有 2 个宝贝已经完成，但还没有写入数据包：\n") +
                                 QString::fromStdString(cut.package.string()) +
                                 text(u"\n现在把它们写成数据包，并从宝贝列表中移除吗？"));
        QCOMPARE(tovrel::test::read_file(cut.package), cut.expected_package());
        QVERIFY(script.saw(text(u"恢复数据包"), text(u"已把 2 个宝贝写成数据包：\n") +
                                                    QString::fromStdString(cut.package.string())));
        // The list holds what the run had not finished; the journal is gone.
        QCOMPARE(app.list.rows(), std::vector<tovrel::itemlist::ItemRow>{list_row(2)});
        QVERIFY(!std::filesystem::exists(cut.file));
        QVERIFY(generation::find_unfinished_runs(cut.notes).empty());
    }

    void laterKeepsTheJournalAndDiscardThrowsItAway() {
        struct Case {
            const char* name;
            int answer;
            bool kept;
        };
        // 以后再说 (answer 1) and the case named a closed box (-1) are both expected to keep the
        // journal. 丢弃 (answer 2) removes it.
        const Case cases[] = {
            {"以后再说", 1, true}, {"a closed box", -1, true}, {"丢弃", 2, false}};
        for (const Case& c : cases) {
            tovrel::test::TempHome home;
            const CutOffRun cut(home);
            DialogScript script;
            script.answers = {c.answer};
            tovrel::gui::GuiApp app(home.path());
            QWidget window;
            // No run_startup and no simulator here; the unfinished runs come straight from the
            // journals folder.
            tovrel::gui::RecoveryOffer offer(app, &window,
                                             generation::find_unfinished_runs(cut.notes));
            QSignalSpy finished(&offer, &tovrel::gui::RecoveryOffer::finished);
            offer.start();
            QTRY_COMPARE(finished.count(), 1);
            QVERIFY2(script.questions.size() == 1u, c.name);
            QVERIFY2(std::filesystem::exists(cut.file) == c.kept, c.name);
            QVERIFY2(generation::find_unfinished_runs(cut.notes).size() == (c.kept ? 1u : 0u),
                     c.name);
            // None of these answers writes the package or fills the list.
            QVERIFY2(!std::filesystem::exists(cut.package), c.name);
            QVERIFY2(app.list.empty(), c.name);
        }
    }
};

QTEST_MAIN(RecoveryOfferTest)
#include "recovery_offer_test.moc"
