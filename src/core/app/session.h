#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "core/app/app_context.h"
#include "core/generation/package/package_path.h"
#include "core/generation/run/generation_run.h"
#include "core/generation/run/retry_failed.h"
#include "core/itemlist/item_list.h"
#include "core/itemlist/list_file.h"
#include "core/options_snapshot.h"
#include "core/ui.h"

// What a front end works on from its start-up to its end, built the same way by the window and
// the command line: the start-up context, the item list, the package path, the options the
// workers read, the list file, and the run with its retry and failure report.

namespace tovrel::app {

class StandardRun;

/// What a list file is to the session.
enum class ListFileRole {
    /// The file the list was last read from or written to; the failure report lies beside it.
    LastUsed,
    /// The list is this file: read at the start and written back at the end. A run's journal
    /// names it, so a recovery can take the written rows out of it.
    Source,
};

/// How the start of a run or a retry ended.
struct RunStart {
    generation::StartOutcome outcome = generation::StartOutcome::EmptyList;
    /// A retry's plan; a plan that is not Ready started nothing.
    generation::RetryPlan plan;
};

/// One front end's session; the Ui must outlive it. Its parts may be used from any thread;
/// the list file's and the run's own state are guarded here.
class Session {
public:
    Session(std::filesystem::path home, Ui& ui);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The start-up (AppContext::start), then the options as the settings file holds them,
    /// with the overrides over them from the first request on. False when the credential pool
    /// did not load: the program ends.
    bool start(const SettingsOverrides& overrides = {});

    AppContext& context() { return m_context; }
    const AppContext& context() const { return m_context; }
    Ui& ui() { return m_context.ui(); }
    itemlist::ItemList& list() { return m_list; }
    generation::PackagePath& path() { return m_path; }
    OptionsSnapshot& options() { return m_options; }

    /// Requests follow the spacing and the proxy of the options' settings from now on.
    void apply_network_settings();

    /// Replaces the list with the rows of a list file; when it was read, the file becomes the
    /// session's list file in the given role.
    itemlist::ImportResult import_list(const std::filesystem::path& file,
                                       ListFileRole role = ListFileRole::LastUsed);
    /// Writes the list to a list file; when written, the file becomes the list file.
    itemlist::ExportResult export_list(const std::filesystem::path& file);
    /// The list file last read or written; empty when the list came from none.
    std::filesystem::path list_file() const;
    /// Forgets the list file: the list now stands on its own.
    void forget_list_file();
    /// The failure report of the current list: beside the list file, else in the run
    /// directory.
    std::filesystem::path failure_report() const;

    /// A run request over every row of the list, with the failure report of the current list.
    generation::RunRequest run_request() const;
    /// Turns the request into a retry of the rows its failure report names, putting back those
    /// the list no longer holds. Only a Ready plan changed the request.
    generation::RetryPlan prepare_retry(generation::RunRequest& request);
    /// Starts the standard run with the request (see GenerationRun::start).
    generation::StartOutcome start_run(generation::RunRequest request);
    /// Starts a run over the list, or with retry the failed rows only; blocking while the run
    /// prepares, so a window calls it off its own thread.
    RunStart start_run(bool retry);

    /// The standard run, made on first use.
    generation::GenerationRun& run();
    /// For closing: ends a run in progress without writing and waits for its workers; a later
    /// run() makes a new one.
    void end_run();

private:
    AppContext m_context;
    itemlist::ItemList m_list;
    generation::PackagePath m_path;
    OptionsSnapshot m_options;

    mutable std::mutex m_list_file_mutex;
    std::filesystem::path m_list_file;
    std::filesystem::path m_journal_list_file;

    std::mutex m_run_mutex;
    std::unique_ptr<StandardRun> m_run;
};

}  // namespace tovrel::app
