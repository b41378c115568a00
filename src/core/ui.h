#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel {

/// How the user answered the stop question of a run.
enum class StopAnswer { Yes, No, Cancel };

/// A page range chosen in the page-range question (1-based, inclusive).
struct PageRange {
    int first = 0;
    int last = 0;
};

/// How one row of a run ended.
struct RowOutcome {
    int row = 0;        ///< the row's number in the run, from 1
    std::string id;     ///< the row's item id
    std::string title;  ///< the row's title in the list
    bool success = false;
    std::string reason;          ///< for a failure: a short reason a seller can act on; else empty
    std::size_t list_index = 0;  ///< the row's index in the item list (from 0) during the run
    /// For a success the seller still has to finish: what to do ("类目需在淘宝助理中选择");
    /// else empty.
    std::string notice = {};
};

/// The counts a finished run reports in its completion window.
struct RunCounts {
    int total = 0;                         ///< rows of the run
    int successes = 0;                     ///< rows written to the package
    int failures = 0;                      ///< total - successes
    std::filesystem::path package_folder;  ///< folder of the package file
    std::vector<RowOutcome> failed;        ///< the rows that failed, with their reasons
    std::vector<RowOutcome> noticed = {};  ///< the rows written with a notice, in that order
};

/// A run paused itself: the marketplace answered an item with a login, verification or
/// anti-robot page, and every worker holds before its next request.
struct LoginPause {
    std::string page;  ///< what came instead of the item: "登录页", "验证页" or "防机器人页"
    int row = 0;       ///< the row that met it, from 1; it is asked again after the pause
    std::string id;     ///< that row's item id
    std::string title;  ///< that row's title in the list
    /// Where a person passes the check the marketplace named; "" for the login page.
    std::string address;
};

/// What a core routine needs from a window. The GUI, the command line and the tests each
/// implement it; core units receive it by reference and never talk to a window directly.
///
/// Threading: every call may come from any thread — a run's five workers, the thread that
/// reads a listing, the thread that ended a run — and several at once. An implementation that
/// owns a window hands each call to the window's own thread and returns; only ask_page_range
/// waits for its answer. The core never pumps a window's events and never runs a request or
/// a file write on a window's thread, so nothing here needs to keep a window alive.
class Ui {
public:
    virtual ~Ui() = default;

    /// Appends one finished line (time stamp included, no line break) to the activity log.
    virtual void append_log(std::string_view line) = 0;
    /// Shows a message box with a title and a text.
    virtual void show_message(std::string_view title, std::string_view text) = 0;
    /// Opens the completion window of a run with its counts, once the package is written.
    virtual void open_completion_window(const RunCounts&) {}
    /// Tells that a run started (true) or ended (false), to switch the controls. The end comes
    /// after everything else the run reports, whichever way it ended.
    virtual void run_state_changed(bool /*running*/) {}
    /// Tells that one row of a run has finished, with its outcome; rows a stop cut short
    /// report nothing.
    virtual void row_finished(const RowOutcome&) {}
    /// Asks which pages of a listing of page_count pages to read (the page-range question);
    /// an answer has passed the question's checks. Nothing when no one can answer.
    virtual std::optional<PageRange> ask_page_range(int /*page_count*/) { return std::nullopt; }
    /// Tells that a run paused itself at a login or verification page. A window that takes it
    /// offers the login and later lets the run go on (its resume()) or stops it, and returns
    /// true at once; false (the default) says no one can, and the run then stops as a stop
    /// answered 是 would, keeping the rows it has finished.
    virtual bool run_paused_for_login(const LoginPause&) { return false; }
};

/// A Ui that ignores everything; for callers that have no window and want no output.
class NullUi : public Ui {
public:
    void append_log(std::string_view) override {}
    void show_message(std::string_view, std::string_view) override {}
};

}  // namespace tovrel
