/*
 * Runs the real command-line program against the market simulator to check what is left after a
 * killed generate run, and how it is recovered or discarded. SetUp builds the rows from the
 * simulator's catalog, picks the middle row as the held one, and makes the simulator hold back
 * every answer about it. The first test spawns generate as a separate process, kills it once the
 * journal holds every other row, and tears the journal's tail. It then checks that a new generate
 * refuses to start, that recover writes the finished rows, and that the result matches a whole run
 * over the same rows. The second test writes a one-row journal directly and throws it away with
 * recover discard.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "core/generation/journal/journal_recovery.h"
#include "core/generation/journal/run_journal.h"
#include "core/itemlist/list_file.h"
#include "core/platform/run_paths.h"
#include "core/text/codepage.h"
#include "marketsim/description_routes.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_media.h"
#include "marketsim/item_routes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/routes_pool.h"
#include "marketsim/server.h"
#include "support/csv_records.h"
#include "support/temp_home.h"

// posix_spawn gets this process's own environment through this pointer, so the child sees the same
// variables as the test.
extern char** environ;

namespace tovrel::cli {
namespace {

using namespace std::chrono_literals;

// Upper bound on the polling in journal_reaches; the child has to fetch every item but the held
// one within it.
constexpr auto kJournalWait = 60s;

// The lines of a package with what two runs over the same items make differently made alike
// (picture names carry the time they were made, custom property ids are drawn at random) and
// in sorted order (rows finish in any order).
std::vector<std::string> comparable_lines(const std::filesystem::path& package) {
    // Any run of 32 lowercase hex characters is replaced, whatever field of the package it sits
    // in.
    static const std::regex kPictureName("[0-9a-f]{32}");
    // Matches a whole word of eight digits that starts with 999: "99912345" becomes "PID", but
    // "1999123456" does not, because of the word boundaries.
    static const std::regex kCustomPid("\\b999[0-9]{5}\\b");
    const std::string text = std::regex_replace(
        std::regex_replace(test::read_file(package), kPictureName, "NAME"), kCustomPid, "PID");
    // Splits on CRLF. "a\r\nb" gives {"a", "b"}; a text ending in CRLF gives no empty last line,
    // because `at` reaches the size and the loop stops.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        // With no CRLF left, `end` is npos and substr takes the rest of the text.
        lines.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    // Sorting removes the order in which rows happened to finish, so two runs compare line by
    // line.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The real program, killed while one item hangs at the simulator, and its rows recovered.
class CliRecoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        marketsim::add_pool_routes(server);
        // Only catalog items with a title become rows, and each row's link is built from the
        // item's id.
        for (const marketsim::SimItem& item : marketsim::sim_items()) {
            if (!item.title.empty()) {
                rows.push_back({item.title, item.price, "http://item.example/" + item.id, item.id});
            }
        }
        // With at least three rows, the middle index (1 of 3, 2 of 5) leaves finished rows on both
        // sides of the held one.
        ASSERT_GE(rows.size(), 3u);
        held = rows[rows.size() / 2];
        // Every request about the held item waits until the simulator stops.
        server.hold_answers([id = held.id](const marketsim::Request& request) {
            return request.target.find(id) != std::string::npos ||
                   request.body.find(id) != std::string::npos;
        });
        std::string error;
        // A failed start ends SetUp here with the server's own error text.
        ASSERT_TRUE(server.start(0, 0, &error)) << error;
        marketsim::add_item_routes(server);
        marketsim::add_item_media_routes(server);
        marketsim::add_description_routes(server);
        marketsim::add_picture_routes(server);
        // Records the simulator's endpoints under the home folder that every run gets through
        // --home.
        ASSERT_TRUE(server.write_endpoints(home.path(), &error)) << error;
        std::filesystem::create_directories(home.path() / "out");
        // The list file starts with every row; list_rows reads it back later to see which rows
        // recover removed.
        list_file = home.write("items.txt", itemlist::format_list_file(rows));
    }

    using Result = test::CliRun;

    Result run(std::vector<std::string> args) {
        // Puts --home in front, so in-process runs use the same folder as the spawned child.
        args.insert(args.begin(), {"--home", home.path().string()});
        return test::run_cli(args, home.path());
    }

    // Starts tovrel-cli generate as a process of its own; its output goes to home/child.txt.
    pid_t spawn_generate() {
        // The binary path doubles as argv[0]. `args` outlives the spawn call, so the c_str
        // pointers placed in argv stay valid.
        const std::vector<std::string> args = {
            TOVREL_CLI_BINARY,  "--home", home.path().string(),   "generate", "--list-file",
            list_file.string(), "--out",  package_base().string()};
        std::vector<char*> argv;
        for (const auto& arg : args) {
            // posix_spawn takes non-const char pointers; it does not write through them.
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        const std::string output = (home.path() / "child.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout opens on child.txt, truncated, and stderr is then duplicated onto it.
        // A timed-out test can therefore print everything the child wrote.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int failed =
            posix_spawn(&pid, TOVREL_CLI_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // A failed spawn gives -1, which ASSERT_GT(child, 0) in the test catches.
        return failed == 0 ? pid : -1;
    }

    // Waits until the journal holds `count` rows; false when the time ran out first.
    bool journal_reaches(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + kJournalWait;
        while (std::chrono::steady_clock::now() < deadline) {
            // While the journal is missing or cannot be read, read_journal gives no value, which
            // counts as not there yet.
            const auto contents = generation::read_journal(journal());
            if (contents && contents->rows.size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // --out gets this path without an extension; the package the program writes is package(), with
    // .csv added.
    std::filesystem::path package_base() const { return home.path() / "out" / "shop"; }
    std::filesystem::path package() const { return home.path() / "out" / "shop.csv"; }
    // The journal's place is derived from the package path, so both tests find it from package().
    std::filesystem::path journal() const { return generation::journal_file_for(package()); }
    std::vector<itemlist::ItemRow> list_rows() const {
        return itemlist::parse_list_file(test::read_file(list_file));
    }

    marketsim::Server server;
    test::TempHome home;
    std::vector<itemlist::ItemRow> rows;
    // The row whose requests the simulator holds; the child never finishes it.
    itemlist::ItemRow held;
    std::filesystem::path list_file;
};

TEST_F(CliRecoverTest, AKilledRunIsWrittenAsTheRowsItFinished) {
    // Every row but the held one; five rows give four.
    const std::size_t finished = rows.size() - 1;
    const pid_t child = spawn_generate();
    ASSERT_GT(child, 0);
    const bool reached = journal_reaches(finished);
    // The kill follows whether or not the count was reached, and waitpid reaps the child before
    // any ASSERT can end the test.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(reached) << test::read_file(home.path() / "child.txt");
    // Confirms the child died by the signal and did not exit on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The kill left no package, the whole list and the journal.
    EXPECT_FALSE(std::filesystem::exists(package()));
    // The killed run has not removed any row from the list file yet.
    EXPECT_EQ(list_rows(), rows);
    // A kill in the middle of an addition leaves half a record at the end.
    {
        const auto contents = generation::read_journal(journal());
        ASSERT_TRUE(contents.has_value());
        // The copy takes position rows.size(), one past the last row. Only its bytes minus the
        // last three are appended, as a torn record.
        generation::JournalRow extra = contents->rows.front();
        extra.position = rows.size();
        const std::string record = generation::encode_record(extra);
        home.write("half.bin", record.substr(0, record.size() - 3));
        std::string bytes = test::read_file(journal()) + test::read_file(home.path() / "half.bin");
        // Written back under the journal's name. The counts checked below still say `finished`, so
        // the torn record must not count as a row.
        home.write("out/shop.csv.journal", bytes);
    }

    // A new run does not start over items that are waiting to be written.
    const auto refused =
        run({"generate", "--list-file", list_file.string(), "--out", package_base().string()});
    // generate refuses while a journal of finished rows is waiting. The message names their count
    // and the package path, and no package appears.
    EXPECT_EQ(refused.code, kExitNotDone);
    EXPECT_NE(refused.err.find("an interrupted run left " + std::to_string(finished) +
                               " finished items for " + package().string()),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(package()));

    // recover without further arguments picks up the unfinished run by itself.
    const auto recovered = run({"recover"});
    ASSERT_EQ(recovered.code, kExitDone) << recovered.err;
    // The same count appears twice: the rows written to the package, and the rows removed from the
    // list file.
    EXPECT_NE(recovered.out.find("wrote " + std::to_string(finished) + " finished items to " +
                                 package().string() + "; " + std::to_string(finished) +
                                 " rows removed from " + list_file.string()),
              std::string::npos)
        << recovered.out;
    EXPECT_EQ(recovered.err.find("pictures named in the package"), std::string::npos)
        << recovered.err;
    // Only the held row, which never finished, stays in the list.
    EXPECT_EQ(list_rows(), std::vector<itemlist::ItemRow>{held});
    EXPECT_FALSE(std::filesystem::exists(journal()));
    EXPECT_TRUE(generation::find_unfinished_runs(platform::RunPaths(home.path()).journals_folder())
                    .empty());
    // With the journal gone there is nothing left to recover, so a second call reports not done.
    EXPECT_EQ(run({"recover"}).code, kExitNotDone);

    // A whole run over the same items to the same place writes the same bytes, but for the
    // names of the pictures it fetched again.
    const auto recovered_lines = comparable_lines(package());
    // The package is GBK and is converted before parsing. It holds three records besides one per
    // finished item: four finished give seven.
    EXPECT_EQ(test::parse_csv_records(text::GbkToUtf8(test::read_file(package()))).size(),
              3 + finished);
    // Moved aside so the whole run writes a new package at the same path.
    std::filesystem::rename(package(), home.path() / "recovered.csv");
    // The list is rewritten without the held row, whose answers the simulator still holds, so the
    // whole run covers exactly the finished items.
    std::vector<itemlist::ItemRow> done = rows;
    std::erase(done, held);
    home.write("items.txt", itemlist::format_list_file(done));
    const auto whole =
        run({"generate", "--list-file", list_file.string(), "--out", package_base().string()});
    ASSERT_EQ(whole.code, kExitDone) << whole.err;
    EXPECT_EQ(comparable_lines(package()), recovered_lines);
    EXPECT_EQ(test::parse_csv_records(text::GbkToUtf8(test::read_file(package()))).size(),
              3 + finished);
}

TEST_F(CliRecoverTest, DiscardThrowsTheRowsAway) {
    // The journal is built directly through RunJournal, with one appended row for rows[0]. It is
    // closed before any command runs.
    generation::JournalHeader header;
    header.package_file = package();
    header.list_file = list_file;
    header.rows = rows;
    generation::RunJournal journal;
    ASSERT_TRUE(journal.open(header, platform::RunPaths(home.path()).journals_folder(), nullptr));
    ASSERT_TRUE(journal.append({0, 0, rows[0].id, {}, {{"标题", true, false}}}));
    journal.close();

    // An unknown word after recover is a usage error and leaves the journal in place for the
    // discard that follows.
    EXPECT_EQ(run({"recover", "later"}).code, kExitUsage);
    const auto discarded = run({"recover", "discard"});
    EXPECT_EQ(discarded.code, kExitDone) << discarded.err;
    // this-> is needed because the local `journal` hides the fixture's journal().
    EXPECT_NE(discarded.out.find("discarded 1 finished item of " + this->journal().string()),
              std::string::npos)
        << discarded.out;
    // discard removes the journal but writes no package and does not touch the list file.
    EXPECT_FALSE(std::filesystem::exists(this->journal()));
    EXPECT_FALSE(std::filesystem::exists(package()));
    EXPECT_EQ(list_rows(), rows);
}

}  // namespace
}  // namespace tovrel::cli
