#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovrel {

/// How the user answered the stop question of a run.
enum class StopAnswer { Yes, No, Cancel };

/// A page range chosen in the page-range question (1-based, inclusive).
struct PageRange {
    int first = 0;
    int last = 0;
};

/// The counts a finished run reports in its completion window.
struct RunCounts {
    int total = 0;                         ///< rows of the run
    int successes = 0;                     ///< rows written to the package
    int failures = 0;                      ///< total - successes
    std::filesystem::path package_folder;  ///< folder of the package file
};

/// What a core routine needs from a window. The GUI, the command line and the tests each
/// implement it; core units receive it by reference and never talk to a window directly.
class Ui {
public:
    virtual ~Ui() = default;

    /// Appends one finished line (time stamp included, no line break) to the activity log.
    virtual void append_log(std::string_view line) = 0;
    /// Shows a message box with a title and a text.
    virtual void show_message(std::string_view title, std::string_view text) = 0;
    /// Lets a window process pending events during a long wait; a no-op without a window.
    virtual void breathe() {}
    /// Opens the completion window of a run with its counts; called from a worker or the
    /// thread that stopped the run, so a window must hand it to its own thread.
    virtual void open_completion_window(const RunCounts&) {}
    /// Tells the window that a run started (true) or ended (false), to switch its controls;
    /// the end comes from whichever thread ended the run.
    virtual void run_state_changed(bool /*running*/) {}
    /// Asks which pages of a listing of page_count pages to read (the page-range question);
    /// an answer has passed the question's checks. Nothing when no one can answer.
    virtual std::optional<PageRange> ask_page_range(int /*page_count*/) { return std::nullopt; }
};

/// A Ui that ignores everything; for callers that have no window and want no output.
class NullUi : public Ui {
public:
    void append_log(std::string_view) override {}
    void show_message(std::string_view, std::string_view) override {}
};

}  // namespace tovrel
