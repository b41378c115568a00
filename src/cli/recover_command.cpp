/*
 * Handles the recover subcommand and the notice shown when interrupted runs have left journals
 * behind. RunRecoverCommand checks the arguments and finds the unfinished runs in the run
 * directory's journals folder. It then removes each journal (discard) or hands it to write_one.
 * write_one reads the journal's header, loads the list file, lets recover_unfinished_run write the
 * package and drop the finished items from the list, and writes the list back. A journal is
 * removed only after every one of these steps has succeeded. The exit code depends only on whether
 * at least one journal was written or discarded.
 */
#include "cli/recover_command.h"

#include <array>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/cli_list_file.h"
#include "cli/cli_ui.h"
#include "core/generation/journal/journal_recovery.h"
#include "core/itemlist/item_list.h"
#include "core/platform/run_paths.h"

namespace tovrel::cli {
namespace {

// The only option parse_arguments accepts here; any other option is a usage error.
constexpr std::string_view kListFileOption = "--list-file";
constexpr std::array<std::string_view, 1> kOptions = {kListFileOption};
// The one positional word may be either of these; no word at all means write.
constexpr std::string_view kWriteWord = "write";
constexpr std::string_view kDiscardWord = "discard";

// counted picks the singular or plural wording for the number.
std::string rows_text(std::size_t rows) {
    return counted(rows, "finished item", "finished items");
}

// Writes one journal's package and takes its items out of the list file; true when written.
bool write_one(const generation::UnfinishedRun& run, std::optional<std::filesystem::path> given,
               const std::filesystem::path& notes, CliUi& ui) {
    // The header supplies the list file and the picture folder used below; a journal that cannot
    // be read is left in place.
    const auto contents = generation::read_journal(run.journal);
    if (!contents) {
        ui.warn("cannot read the journal " + run.journal.string());
        return false;
    }
    // A --list-file given on the command line wins over the list file named in the journal's
    // header. When both are empty, no list file is loaded or changed.
    const std::filesystem::path list_file = given.value_or(contents->header.list_file);
    itemlist::ItemList list;
    std::optional<itemlist::ImportResult> imported;
    if (!list_file.empty()) {
        imported = load_list_file(list_file, list, ui);
        // A list file that fails to load keeps the journal, so no package is written while its
        // items would stay in the list.
        if (!imported) {
            ui.warn("the journal " + run.journal.string() + " is kept");
            return false;
        }
    }
    const auto result = generation::recover_unfinished_run(
        run.journal, list, generation::ListRepair::RemoveFinished, ui);
    // Only Written goes on; every other outcome returns false and leaves the journal for a later
    // attempt.
    switch (result.outcome) {
        case generation::RecoveryOutcome::Written:
            break;
        case generation::RecoveryOutcome::PackageTaken:
            ui.warn(result.package_file.string() +
                    " already holds another package; move it away and run recover again");
            return false;
        case generation::RecoveryOutcome::WriteFailed:
            ui.warn("cannot write " + result.package_file.string() + ": " + result.error);
            return false;
        case generation::RecoveryOutcome::Unreadable:
            ui.warn("cannot read the journal " + run.journal.string());
            return false;
    }
    std::string list_text = "no list file changed";
    // imported is set only when a list file was loaded, so an empty list path skips the
    // write-back.
    if (imported) {
        // The journal stays until the list no longer holds the written items.
        if (!write_list_file_back(list, list_file, *imported, ui)) {
            ui.warn("the journal " + run.journal.string() + " is kept");
            // The package is already written, so this counts as done, but the journal stays
            // because the list still holds the written items.
            return true;
        }
        list_text = counted(result.list_rows_changed, "row", "rows") + " removed from " +
                    list_file.string();
    }
    // Reached only when the package and any list file were both written.
    generation::remove_journal(run.journal, notes);
    ui.say("wrote " + rows_text(result.rows) + " to " + result.package_file.string() + "; " +
           list_text);
    // Missing pictures only warn; the recovery still counts as done.
    if (result.missing_pictures > 0) {
        ui.warn(counted(result.missing_pictures, "picture", "pictures") +
                " named in the package are no longer in " +
                contents->header.picture_folder.string());
    }
    return true;
}

}  // namespace

// Builds one line per journal found; an empty string means no journal is waiting.
std::string unfinished_runs_notice(const std::filesystem::path& home) {
    std::string notice;
    const auto notes = platform::RunPaths(home).journals_folder();
    for (const auto& run : generation::find_unfinished_runs(notes)) {
        notice += "an interrupted run left " + rows_text(run.rows) + " for " +
                  run.package_file.string() + " in " + run.journal.string() +
                  "; 'tovrel-cli recover' writes them as that package and removes them from "
                  "the list file ('tovrel-cli recover discard' throws them away)\n";
    }
    return notice;
}

int RunRecoverCommand(const CommandContext& context) {
    const Command* self = find_command("recover");
    std::string problem;
    const auto parsed = parse_arguments(context.args, kOptions, &problem);
    if (!parsed) {
        return usage_error(context.env.err, problem, self);
    }
    // More than one word, or a single word other than write or discard, is refused. For example,
    // "recover write discard" has two words and is reported as the unexpected argument "discard",
    // which is the last word.
    if (parsed->positional.size() > 1 ||
        (parsed->positional.size() == 1 && parsed->positional.front() != kWriteWord &&
         parsed->positional.front() != kDiscardWord)) {
        return usage_error(context.env.err, "unexpected argument " + parsed->positional.back(),
                           self);
    }
    const bool discard = !parsed->positional.empty() && parsed->positional.front() == kDiscardWord;
    std::optional<std::filesystem::path> list_file;
    if (const auto option = parsed->option(kListFileOption)) {
        // "--list-file" given with an empty value is a usage error, not a request to use no list
        // file.
        if (option->empty()) {
            return usage_error(context.env.err, "--list-file needs a FILE", self);
        }
        list_file = std::filesystem::path(*option);
    }

    CliUi ui(context.env.out, context.env.err);
    const auto notes = platform::RunPaths(context.home).journals_folder();
    const auto runs = generation::find_unfinished_runs(notes);
    // With no journals there is nothing to do, so the command exits not-done rather than with an
    // error.
    if (runs.empty()) {
        ui.say("no interrupted run left finished items in " + notes.string());
        return kExitNotDone;
    }
    int done = 0;
    // Each journal is handled on its own; a failure in write_one does not stop the journals after
    // it.
    for (const auto& run : runs) {
        if (discard) {
            generation::remove_journal(run.journal, notes);
            ui.say("discarded " + rows_text(run.rows) + " of " + run.journal.string());
            ++done;
        } else if (write_one(run, list_file, notes, ui)) {
            ++done;
        }
    }
    return done > 0 ? kExitDone : kExitNotDone;
}

}  // namespace tovrel::cli
