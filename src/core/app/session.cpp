/*
 * Holds one front end's working state around an AppContext. start() runs the context's start-up
 * and then loads the option snapshot with the overrides. import_list and export_list record the
 * list file under m_list_file_mutex, and the failure report and run requests are derived from that
 * file. run() builds the StandardRun lazily, passing it the Source list file recorded at that
 * moment. end_run() takes the run out under m_run_mutex and destroys it after the lock is
 * released.
 */
#include "core/app/session.h"

#include <system_error>
#include <utility>

#include "core/app/standard_run.h"
#include "core/generation/run/failure_report.h"
#include "core/settings/import_and_network_settings.h"

namespace tovrel::app {

Session::Session(std::filesystem::path home, Ui& ui) : m_context(std::move(home), ui) {}

// The run's destructor ends it as a stop answered 否 would, and joins its workers.
Session::~Session() = default;

bool Session::start(const SettingsOverrides& overrides) {
    if (!m_context.start(overrides))
        return false;
    // The snapshot is filled only after the context started, and the overrides are applied again
    // here so the workers' options match the politeness set during start-up.
    load_options_snapshot(m_context.paths(), m_options);
    Settings values = m_options.settings();
    overrides.apply(values);
    m_options.set_settings(values);
    return true;
}

void Session::apply_network_settings() {
    settings::apply_politeness(m_options.settings(), m_context.politeness());
}

itemlist::ImportResult Session::import_list(const std::filesystem::path& file, ListFileRole role) {
    // The import itself runs without the list-file lock; only the recorded file path is guarded.
    itemlist::ImportResult result = itemlist::import_list_file(file, m_list);
    if (!result.ok)
        return result;
    std::lock_guard lock(m_list_file_mutex);
    m_list_file = file;
    // Only a Source file is recorded for the journal. When absolute() fails and gives an empty
    // path, the path as given is kept.
    if (role == ListFileRole::Source) {
        std::error_code ignored;
        const auto absolute = std::filesystem::absolute(file, ignored);
        m_journal_list_file = absolute.empty() ? file : absolute;
    }
    return result;
}

itemlist::ExportResult Session::export_list(const std::filesystem::path& file) {
    itemlist::ExportResult result = itemlist::export_list_file(m_list, file);
    if (result.outcome == itemlist::ExportOutcome::Written) {
        std::lock_guard lock(m_list_file_mutex);
        m_list_file = file;
    }
    return result;
}

std::filesystem::path Session::list_file() const {
    std::lock_guard lock(m_list_file_mutex);
    return m_list_file;
}

void Session::forget_list_file() {
    std::lock_guard lock(m_list_file_mutex);
    m_list_file.clear();
}

std::filesystem::path Session::failure_report() const {
    const std::filesystem::path file = list_file();
    // With no list file, the report goes to the default file in the run directory; otherwise it
    // goes beside the list file.
    return file.empty() ? generation::default_failure_report_file(m_context.paths().home())
                        : generation::failure_report_file(file);
}

generation::RunRequest Session::run_request() const {
    return generation::RunRequest{.only_ids = {}, .failure_report = failure_report()};
}

generation::RetryPlan Session::prepare_retry(generation::RunRequest& request) {
    generation::RetryPlan plan = generation::prepare_retry(request.failure_report, m_list);
    // Only a Ready plan narrows the request to the failed ids; any other plan leaves the request
    // as it was.
    if (plan.outcome == generation::RetryOutcome::Ready)
        request.only_ids = plan.ids;
    return plan;
}

generation::StartOutcome Session::start_run(generation::RunRequest request) {
    return run().start(std::move(request));
}

RunStart Session::start_run(bool retry) {
    RunStart start;
    generation::RunRequest request = run_request();
    if (retry) {
        start.plan = prepare_retry(request);
        // A plan that is not Ready returns with outcome still at its default, EmptyList, so
        // callers must check plan first.
        if (start.plan.outcome != generation::RetryOutcome::Ready)
            return start;
    }
    start.outcome = start_run(std::move(request));
    return start;
}

generation::GenerationRun& Session::run() {
    std::lock_guard lock(m_run_mutex);
    // The journal's list file is copied when the run is first made. A later Source import does not
    // reach a run that already exists until end_run() clears it. The run mutex is taken before the
    // list-file mutex.
    if (!m_run) {
        std::filesystem::path journal_list_file;
        {
            std::lock_guard list_lock(m_list_file_mutex);
            journal_list_file = m_journal_list_file;
        }
        m_run = std::make_unique<StandardRun>(m_context, m_list, m_path, m_options,
                                              std::move(journal_list_file));
    }
    return m_run->run();
}

void Session::end_run() {
    std::unique_ptr<StandardRun> ended;
    {
        std::lock_guard lock(m_run_mutex);
        ended = std::move(m_run);
    }
    // Destroying the run, which joins its workers, happens after m_run_mutex is released, so run()
    // is not blocked while the workers finish.
    ended.reset();
}

}  // namespace tovrel::app
