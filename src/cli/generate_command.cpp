#include "cli/generate_command.h"

#include <array>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_list_file.h"
#include "cli/cli_session.h"
#include "cli/package_check.h"
#include "cli/recover_command.h"
#include "core/generation/package/package_path.h"
#include "core/generation/run/generation_run.h"
#include "core/generation/run/run_texts.h"
#include "core/itemlist/item_list.h"
#include "core/settings/import_and_network_settings.h"
#include "core/settings/import_folder_setting.h"
#include "core/web/proxy_address.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kListFileOption = "--list-file";
constexpr std::string_view kOutOption = "--out";
constexpr std::string_view kRetryFailedFlag = "--retry-failed";
constexpr std::string_view kOnLoginOption = "--on-login";
constexpr std::string_view kImportFolderOption = "--import-folder";
constexpr std::string_view kDelayOption = "--delay";
constexpr std::string_view kProxyOption = "--proxy";
constexpr std::array<std::string_view, 6> kOptions = {
    kListFileOption, kOutOption, kOnLoginOption, kImportFolderOption, kDelayOption, kProxyOption};
constexpr std::array<std::string_view, 1> kFlags = {kRetryFailedFlag};

// How often the wait for the run looks at Ctrl-C.
constexpr std::chrono::milliseconds kInterruptPoll{50};

// The closing summary: what the run copied and what the list file keeps.
std::string summary(const generation::GenerationRun& run, std::size_t rows_left,
                    const std::filesystem::path& list_file, bool list_written) {
    const RunCounts counts = run.counts();
    const std::string left =
        list_written ? counted(rows_left, "row", "rows") + " left in " + list_file.string()
                     : list_file.string() + " was not rewritten";
    if (run.outcome() != generation::RunOutcome::Written) {
        return "no package written, no item copied; " + left;
    }
    return "copied " + std::to_string(counts.successes) + " of " +
           counted(static_cast<std::size_t>(counts.total), "item", "items") + ", " +
           std::to_string(counts.failures) + " failed; " + left;
}

// The rows written that still ask something of the seller, one line each after the summary:
// "<id> <title>: <what to do>".
std::vector<std::string> notice_lines(const generation::GenerationRun& run) {
    std::vector<std::string> lines;
    for (const RowOutcome& row : run.counts().noticed)
        lines.push_back(row.id + " " + row.title + ": " + row.notice);
    return lines;
}

// The settings the options of the command line change for this run only; nullopt (with the
// problem) when one of them cannot be used.
std::optional<app::SettingsOverrides> read_overrides(const ParsedArguments& parsed,
                                                     std::string* problem) {
    app::SettingsOverrides out;
    std::string why;
    if (const auto folder = parsed.option(kImportFolderOption)) {
        out.import_folder = settings::windows_import_folder(*folder, &why);
        if (!out.import_folder) {
            *problem = "--import-folder: " + why;
            return std::nullopt;
        }
    }
    if (const auto delay = parsed.option(kDelayOption)) {
        int value = -1;
        const auto [end, error] =
            std::from_chars(delay->data(), delay->data() + delay->size(), value);
        if (delay->empty() || error != std::errc() || end != delay->data() + delay->size() ||
            value < 0 || value > settings::kMaxRequestDelayMs) {
            *problem = "--delay takes milliseconds from 0 to " +
                       std::to_string(settings::kMaxRequestDelayMs);
            return std::nullopt;
        }
        out.request_delay_ms = value;
    }
    if (const auto proxy = parsed.option(kProxyOption)) {
        // An empty value turns the proxy of options.ini off for this run.
        if (!proxy->empty() && !web::parse_proxy(*proxy, &why)) {
            *problem = "--proxy " + web::mask_proxy_password(*proxy) + ": " + why;
            return std::nullopt;
        }
        out.proxy = *proxy;
    }
    return out;
}

// Says which settings the run goes by: where description pictures are referenced, which
// requests are spaced and which proxy carries them (its password masked). The command line's
// own values were given to the start-up, so they held from its first request.
void announce_settings(app::Session& session, CliUi& ui) {
    const Settings values = session.options().settings();
    if (!values.import_folder.empty())
        ui.say("description pictures are referenced below " + values.import_folder);
    if (values.request_delay_ms > 0)
        ui.say("requests to one host at least " + std::to_string(values.request_delay_ms) +
               " ms apart");
    if (const auto proxy = session.context().politeness().proxy())
        ui.say("every request goes through the proxy " + proxy->shown());
}

bool interrupted(const CliEnvironment& env) {
    return env.interrupted != nullptr && env.interrupted->load();
}

// Whether a run that meets a login or verification page waits for its user ("wait") or stops
// and writes what is finished ("stop"). Without the option it waits where a person can answer.
std::optional<bool> waits_on_login(const ParsedArguments& parsed, const CliEnvironment& env) {
    const auto option = parsed.option(kOnLoginOption);
    if (!option)
        return env.in != nullptr && env.in_is_terminal;
    if (*option == "wait" || *option == "stop")
        return *option == "wait" && env.in != nullptr;
    return std::nullopt;
}

// The run paused at a login page: the user logs in (the desktop program's login window keeps
// its cookies in the same run directory) and presses Enter; the run then goes on with the
// cookies of the file. The input's end, or Ctrl-C while waiting, stops the run instead.
bool answer_login_pause(const CliEnvironment& env, CliUi& ui, app::AppContext& app) {
    ui.say(
        "log in or pass the verification (e.g. in the desktop program's login window, same "
        "run directory), then press Enter to go on; Ctrl-D or Ctrl-C stops and writes what "
        "is finished");
    std::string line;
    if (!std::getline(*env.in, line) || interrupted(env)) {
        ui.say("stopping at the login page: the finished items are written, the others stay");
        return false;
    }
    std::string error;
    if (std::filesystem::exists(app.paths().cookies_file()) &&
        !app.cookies().load(app.paths().cookies_file(), &error)) {
        ui.warn("cannot read the cookies of the login: " + error);
    }
    return true;
}

}  // namespace

int RunGenerateCommand(const CommandContext& context) {
    const Command* self = find_command("generate");
    std::string problem;
    const auto parsed = parse_arguments(context.args, kOptions, &problem, kFlags);
    if (!parsed) {
        return usage_error(context.env.err, problem, self);
    }
    if (!parsed->positional.empty()) {
        return usage_error(context.env.err, "unexpected argument " + parsed->positional.front(),
                           self);
    }
    const auto list_option = parsed->option(kListFileOption);
    if (!list_option || list_option->empty()) {
        return usage_error(context.env.err, "--list-file FILE is required", self);
    }
    const std::filesystem::path list_file = *list_option;
    // Items an interrupted run finished are still in the list; a new run would copy them again.
    if (const std::string notice = unfinished_runs_notice(context.home); !notice.empty()) {
        context.env.err << notice;
        return kExitNotDone;
    }
    const std::optional<bool> wait_on_login = waits_on_login(*parsed, context.env);
    if (!wait_on_login) {
        return usage_error(context.env.err, "--on-login takes wait or stop", self);
    }
    const auto overrides = read_overrides(*parsed, &problem);
    if (!overrides) {
        return usage_error(context.env.err, problem, self);
    }

    CliSession cli(context.home, context.env);
    if (!cli.start(*overrides)) {
        return kExitStartupFailed;
    }
    CliUi& ui = cli.ui();
    app::Session& session = cli.session();
    ui.take_login_pauses(*wait_on_login);

    const auto imported = load_list_file(list_file, session, ui);
    if (!imported) {
        return kExitNotDone;
    }
    itemlist::ItemList& list = session.list();

    generation::RunRequest request = session.run_request();
    if (parsed->has(kRetryFailedFlag)) {
        const auto plan = session.prepare_retry(request);
        if (plan.outcome == generation::RetryOutcome::Unreadable) {
            ui.warn("cannot read " + request.failure_report.string() + ": " + plan.error);
            return kExitNotDone;
        }
        if (plan.outcome == generation::RetryOutcome::NothingFailed) {
            ui.show_message(generation::kRunMessageTitle, generation::kNothingToRetryText);
            return kExitNotDone;
        }
        ui.say("retrying " + counted(plan.ids.size(), "failed item", "failed items") +
               " named in " + request.failure_report.string() +
               (plan.restored == 0
                    ? std::string()
                    : "; " + counted(plan.restored, "row", "rows") + " put back into the list"));
    }
    // After a retry's plan: the rows it puts back count.
    if (list.empty()) {
        ui.warn(list_file.string() + " holds no item rows; there is nothing to copy");
        return kExitNotDone;
    }

    generation::PackagePath& path = session.path();
    if (const auto out = parsed->option(kOutOption)) {
        std::error_code ignored;
        const auto absolute = std::filesystem::absolute(*out, ignored);
        if (!path.choose(absolute.empty() ? *out : absolute.string(), ui)) {
            return kExitNotDone;
        }
        if (std::string why; !can_create_package(path, &why)) {
            ui.warn("cannot create the package " + path.file().string() + ": " + why);
            return kExitNotDone;
        }
    }

    announce_settings(session, ui);
    generation::GenerationRun& run = session.run();
    if (session.start_run(std::move(request)) != generation::StartOutcome::Started) {
        return kExitNotDone;
    }
    bool stop_asked = false;
    while (!run.wait_until_idle(kInterruptPoll)) {
        // Ctrl-C answers the stop question with 是: write what is finished.
        if (!stop_asked && interrupted(context.env)) {
            stop_asked = true;
            run.stop(StopAnswer::Yes);
        }
        if (!stop_asked && ui.take_pending_login_pause()) {
            if (answer_login_pause(context.env, ui, session.context())) {
                run.resume();
            } else {
                stop_asked = true;
                run.stop(StopAnswer::Yes);
            }
        }
    }
    const bool list_written = write_list_file_back(list, list_file, *imported, ui);
    session.context().cookies().flush();
    ui.say(summary(run, list.size(), list_file, list_written));
    if (run.outcome() == generation::RunOutcome::Written) {
        for (const std::string& line : notice_lines(run))
            ui.say(line);
    }
    return run.outcome() == generation::RunOutcome::Written ? kExitDone : kExitNotDone;
}

}  // namespace tovrel::cli
