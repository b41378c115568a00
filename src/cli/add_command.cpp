/*
 * Runs the "add" command: it checks the whole command line first, joins one or more item addresses
 * into a single paste, and only then starts a network session, so a usage error never reaches the
 * network. An existing list file is loaded into the session's list, and collection in item, list
 * or shop mode appends to that list. The list's size before collection decides the exit status and
 * marks where this run's rows begin for the report. The file is written back only when rows were
 * added, and the session's cookies are flushed either way.
 */
#include "cli/add_command.h"

#include <unistd.h>

#include <array>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include "cli/arguments.h"
#include "cli/cli_list_file.h"
#include "cli/cli_session.h"
#include "cli/page_range_prompt.h"
#include "core/itemlist/address_analysis.h"
#include "core/itemlist/address_batch.h"
#include "core/itemlist/collect_mode.h"
#include "core/itemlist/item_list.h"
#include "core/itemlist/list_file.h"
#include "core/platform/file_io.h"
#include "core/text/markers.h"

namespace tovrel::cli {
namespace {

constexpr std::string_view kModeOption = "--mode";
constexpr std::string_view kListFileOption = "--list-file";
constexpr std::string_view kPagesOption = "--pages";
constexpr std::string_view kDuplicatesOption = "--duplicates";
constexpr std::string_view kFromFileOption = "--from-file";
// Every option here takes a value and add passes no flags, so any other "--name" is refused as
// unknown.
constexpr std::array<std::string_view, 5> kOptions = {kModeOption, kListFileOption, kPagesOption,
                                                      kDuplicatesOption, kFromFileOption};

struct ModeName {
    std::string_view name;
    itemlist::CollectMode mode;
};

// clang-format off
constexpr ModeName kModeNames[] = {
    {"item", itemlist::CollectMode::Item},
    {"list", itemlist::CollectMode::List},
    {"shop", itemlist::CollectMode::Shop},
};
// clang-format on

std::optional<itemlist::CollectMode> mode_named(std::string_view name) {
    // A straight scan of the three names; an empty name, as when --mode is not given, matches none
    // and yields nothing, which the caller reports as a usage error.
    for (const ModeName& m : kModeNames) {
        if (m.name == name)
            return m.mode;
    }
    return std::nullopt;
}

// "--duplicates skip" leaves out items the list holds already; "keep" (the default) adds them.
std::optional<bool> skips_duplicates(const ParsedArguments& parsed) {
    // Any value other than skip or keep, "Skip" included, gives nothing, and the caller turns that
    // into a usage error.
    const std::string value = parsed.option(kDuplicatesOption).value_or("keep");
    if (value == "skip")
        return true;
    if (value == "keep")
        return false;
    return std::nullopt;
}

// Each added row as the file now holds it, then the counts.
void report_added_rows(const itemlist::ItemList& list, std::size_t first, std::size_t skipped,
                       const std::filesystem::path& file, CliUi& ui) {
    // Rows at index first and later are taken as this run's additions, because first is the list's
    // size before collection.
    const auto rows = list.rows();
    for (std::size_t i = first; i < rows.size(); ++i) {
        const itemlist::ItemRow shown = itemlist::list_file_fields(rows[i]);
        ui.say("added " + shown.id + " " + shown.title);
    }
    // For example, first 3 and 5 rows with 1 skipped prints "2 rows added; 1 duplicate skipped;
    // FILE holds 5 rows".
    std::string line = counted(rows.size() - first, "row", "rows") + " added; ";
    if (skipped > 0)
        line += counted(skipped, "duplicate", "duplicates") + " skipped; ";
    ui.say(line + file.string() + " holds " + counted(rows.size(), "row", "rows"));
}

// The addresses of item mode as one paste: those given as arguments, one a line, then the
// lines of the file, with the line breaks around it all trimmed. Nothing, with the reason, when
// the file cannot be read.
std::optional<std::string> item_addresses(const ParsedArguments& parsed, std::string* problem) {
    std::string pasted;
    // Arguments "a b" become "a\nb\n", so each address is on its own line before the file's text
    // is appended.
    for (const std::string& address : parsed.positional)
        pasted += address + "\n";
    if (const auto file = parsed.option(kFromFileOption)) {
        const auto bytes = platform::read_file(*file);
        if (!bytes) {
            *problem = "cannot read the addresses of " + *file;
            return std::nullopt;
        }
        pasted += itemlist::address_file_text(*bytes);
    }
    // Addresses that are only blank lines trim to an empty string, which the caller reports as "no
    // address given".
    return std::string(text::trim(pasted));
}

}  // namespace

int RunAddCommand(const CommandContext& context) {
    // Only a terminal standard input is handed on for the page-range question; piped input gives
    // null, so no question waits on it.
    return RunAddCommandWith(context, isatty(STDIN_FILENO) == 1 ? &std::cin : nullptr);
}

int RunAddCommandWith(const CommandContext& context, std::istream* terminal) {
    const Command* self = find_command("add");
    std::string problem;
    const auto parsed = parse_arguments(context.args, kOptions, &problem);
    if (!parsed)
        return usage_error(context.env.err, problem, self);
    const bool from_file = parsed->has(kFromFileOption);
    // --from-file alone is enough in item mode; the addresses then come from the file.
    if (parsed->positional.empty() && !from_file)
        return usage_error(context.env.err, "ADDRESS is required", self);
    const auto mode = mode_named(parsed->option(kModeOption).value_or(""));
    if (!mode)
        return usage_error(context.env.err, "--mode must be item, list or shop", self);
    // Item mode takes many addresses; a listing is read one at a time.
    if (*mode != itemlist::CollectMode::Item) {
        if (from_file)
            return usage_error(context.env.err, "--from-file is for --mode item", self);
        if (parsed->positional.size() != 1)
            return usage_error(context.env.err, "only one ADDRESS may be given", self);
    }
    const auto list_option = parsed->option(kListFileOption);
    // An empty value such as "--list-file=" is refused as well as a missing option.
    if (!list_option || list_option->empty())
        return usage_error(context.env.err, "--list-file FILE is required", self);
    std::optional<PageRange> pages;
    if (const auto text = parsed->option(kPagesOption)) {
        pages = parse_page_range(*text);
        if (!pages)
            return usage_error(context.env.err, "--pages must be FIRST-LAST", self);
    }
    const auto skip_duplicates = skips_duplicates(*parsed);
    if (!skip_duplicates)
        return usage_error(context.env.err, "--duplicates must be skip or keep", self);
    const std::filesystem::path list_file = *list_option;
    // One address goes as typed; several, or a file of them, as one paste.
    std::string address = parsed->positional.empty() ? std::string() : parsed->positional.front();
    if (*mode == itemlist::CollectMode::Item && (from_file || parsed->positional.size() > 1)) {
        const auto pasted = item_addresses(*parsed, &problem);
        if (!pasted) {
            context.env.err << kProgramName << ": " << problem << '\n';
            // An unreadable file or an empty paste is not a usage error: the command line was
            // valid, but no work could be done.
            return kExitNotDone;
        }
        if (pasted->empty()) {
            context.env.err << kProgramName << ": no address given\n";
            return kExitNotDone;
        }
        address = *pasted;
    }

    CliSession cli(context.home, context.env);
    // Start-up comes after every check, so a bad command line never contacts the credential pool;
    // a failed start exits with 3.
    if (!cli.start())
        return kExitStartupFailed;
    app::Session& session = cli.session();

    itemlist::ImportResult imported;
    std::error_code ignored;
    // An error from exists is ignored and counts as the file being absent, so the run starts from
    // an empty list and the default import result.
    if (std::filesystem::exists(list_file, ignored)) {
        auto loaded = load_list_file(list_file, session, cli.ui());
        // The load has already shown why it failed, so only the status is returned here.
        if (!loaded)
            return kExitNotDone;
        imported = std::move(*loaded);
    }

    itemlist::ItemList& list = session.list();
    app::AppContext& app = session.context();
    PageRangePrompt ui(cli.ui(), terminal, context.env.err);
    itemlist::ListingState state;
    // The listing shares the session's cookies, endpoints and politeness; state collects the
    // duplicate count used by both reports below.
    const itemlist::ListingContext listing{web::WebContext{app.cookies(), app.endpoints(), nullptr,
                                                           web::kNoDeadline, &app.politeness()},
                                           ui, list, state, *skip_duplicates};
    const std::size_t before = list.size();
    if (*mode == itemlist::CollectMode::Item)
        itemlist::AddItemAddresses(listing, address);
    else
        itemlist::AnalyseAddress(listing, *mode, address, pages);
    // Cookies are flushed before the early return, so those gathered on a run that added nothing
    // are kept too.
    app.cookies().flush();
    // Why nothing was found is already in the log or a message.
    if (list.size() <= before) {
        // When nothing was added and nothing skipped, no summary line is printed.
        if (state.skipped_duplicates > 0) {
            cli.ui().say("0 rows added; " +
                         counted(state.skipped_duplicates, "duplicate", "duplicates") +
                         " skipped; " + list_file.string() + " unchanged");
        }
        return kExitNotDone;
    }

    // The file is rewritten only when something was added, so an add that found nothing never
    // touches it.
    if (!write_list_file_back(list, list_file, imported, cli.ui()))
        return kExitNotDone;
    // Reported after the write succeeds, so the counts describe what the file now holds.
    report_added_rows(list, before, state.skipped_duplicates, list_file, cli.ui());
    return kExitDone;
}

}  // namespace tovrel::cli
