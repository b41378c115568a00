/*
 * Holds the table of tovrel-cli's commands and derives lookup, help and usage errors from it.
 * kCommands pairs each command's name, synopsis and description with its entry function.
 * find_command walks the table by exact name. write_help and write_command_help print a synopsis
 * line and the description indented line by line, then a shared tail about the run directory and
 * exit statuses. usage_error prints the problem with either the command's synopsis or a pointer to
 * --help, and returns kExitUsage so a command can return its value directly.
 */
#include "cli/command_table.h"

#include <string>

#include "cli/add_command.h"
#include "cli/generate_command.h"
#include "cli/recover_command.h"

namespace tovrel::cli {
namespace {

// Shown in every synopsis between the program name and the command name, since --home comes before
// the command.
constexpr std::string_view kGlobalSynopsis = "[--home DIR]";

// clang-format off
constexpr Command kCommands[] = {
    {"add", "--mode item|list|shop --list-file FILE [--pages FIRST-LAST] "
            "[--duplicates skip|keep]\n         [--from-file ADDRESSES] ADDRESS...",
     "Loads FILE (list-file format) when it exists, analyses ADDRESS in that collection mode\n"
     "(listing pages included), writes the list back to FILE and prints the rows it added.\n"
     "--pages reads only those pages of any listing (same checks as the page-range dialog);\n"
     "without it a listing of more than 35 pages asks on a terminal and fails with the dialog's\n"
     "message elsewhere. Lines of FILE that cannot be read are appended to FILE.unread before\n"
     "FILE is written. Exit 0 when at least one row was added, 1 when none.\n"
     "In item mode ADDRESS may also be a mobile item page, a short link (followed to its item),\n"
     "the text a phone shares (the link inside is used) or a bare item id.\n"
     "Item mode also adds many at once: several ADDRESS arguments, and with --from-file the\n"
     "lines of ADDRESSES, one address or shared text a line (read as UTF-8 when it is valid\n"
     "UTF-8, with or without a byte order mark, else as GBK). Every item link or id found,\n"
     "several in one shared text too, is added in order; each line or link that gives no item\n"
     "is named in the log (\"地址输入不正确，未识别到宝贝：…\"), and one line sums up\n"
     "(\"宝贝添加完成 【共添加了：…\").\n"
     "--duplicates skip leaves out items whose id FILE already holds and says how many;\n"
     "keep (the default) adds them again.",
     &RunAddCommand},
    {"generate",
     "--list-file FILE [--out PATH] [--retry-failed] [--on-login wait|stop]\n"
     "         [--import-folder DIR] [--delay MS] [--proxy URL]",
     "Runs a generation over the rows of FILE with the settings of options/options.ini, writes\n"
     "the data package to PATH (the same rules as choosing a path with \"更改\"; checked before\n"
     "the run) or to the default location, and rewrites FILE with the rows that were not\n"
     "written; lines of FILE that cannot be read are appended to FILE.unread first. Ctrl-C stops\n"
     "the run and writes what is finished. Ends with how many items were copied and failed.\n"
     "When the marketplace answers a login or verification page instead of an item, the run\n"
     "pauses: with --on-login wait (the default when standard input is a terminal) it waits\n"
     "for Enter after you log in (the desktop program's login window, same run directory) and\n"
     "goes on with the new cookies; with --on-login stop (the default otherwise), or at the end\n"
     "of the input, it stops and writes what is finished, keeping the other rows in FILE.\n"
     "After a written run, the failed rows and their reasons are kept in FILE's stem +\n"
     "\"_失败原因.txt\" beside FILE (GBK, removed when no row failed); --retry-failed runs only\n"
     "the rows that report names, putting back any that FILE no longer holds.\n"
     "Does not start while a cut-off run's journal waits (see recover). Exit 0 when the\n"
     "package file was written, 1 when not.\n"
     "These three change the settings of options.ini for this run only:\n"
     "--import-folder DIR: the folder on the Windows PC that will import the package (e.g.\n"
     "D:\\packages\\); description pictures are then referenced there, with backslashes.\n"
     "--delay MS: at least MS milliseconds between two requests to one host (0: no spacing).\n"
     "--proxy URL: every request through this proxy, http://host:port or socks5://host:port\n"
     "(user:password@ allowed before the host); an empty URL connects directly.",
     &RunGenerateCommand},
    {"recover", "[--list-file FILE] [write|discard]",
     "Every finished row of a run goes at once to a journal beside its package file\n"
     "(PACKAGE.journal), removed once the package is written. When a run was cut off (killed,\n"
     "crashed, power lost), writes each journal's rows as the package that run would have\n"
     "written for them (same file, same bytes) and removes those items from FILE, else from\n"
     "the list file the run was started with. 'discard' throws the journals away instead.\n"
     "generate does not start while a journal waits. Exit 0 when at least one journal was\n"
     "written or discarded, 1 when none.",
     &RunRecoverCommand},
};
// clang-format on

constexpr std::string_view kHelpTail =
    "The run directory is --home DIR, else $TOVREL_HOME, else the program's folder.\n"
    "'tovrel-cli COMMAND --help' shows the help of one command.\n"
    "Exit status 2 is a usage error, 3 a failed start-up (credential pool).\n";

// The result has the form "<program> [--home DIR] recover [--list-file FILE] [write|discard]". A
// synopsis holding a newline, as add's does, carries its own nine-space indent for the second
// line.
void write_synopsis(std::ostream& out, const Command& command) {
    out << kProgramName << ' ' << kGlobalSynopsis << ' ' << command.name << ' ' << command.synopsis
        << '\n';
}

// Used both for the full help and for one command's help, so both print a command the same way.
void write_usage(std::ostream& out, const Command& command) {
    write_synopsis(out, command);
    // A view into the static description, cut down one line at a time without copying.
    std::string_view text = command.description;
    // For "A\nB", the first pass prints "    A" and keeps "B". The second finds no newline, prints
    // "    B" and empties the view. A final line without '\n' is still printed, and a trailing
    // '\n' adds no blank line.
    while (!text.empty()) {
        const auto end = text.find('\n');
        out << "    " << text.substr(0, end) << '\n';
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

}  // namespace

// The span refers to the static table, so it stays valid for the whole program, in the table's
// order.
std::span<const Command> commands() {
    return kCommands;
}

// A linear, case-sensitive comparison; the table is small enough that a search costs nothing.
const Command* find_command(std::string_view name) {
    for (const Command& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    // Null lets the caller report an unknown command through usage_error without a synopsis.
    return nullptr;
}

void write_help(std::ostream& out) {
    out << "Usage:\n";
    for (const Command& command : kCommands) {
        write_usage(out, command);
    }
    out << kHelpTail;
}

// Same heading and tail as write_help, so one command's help reads like an excerpt of the full
// help.
void write_command_help(std::ostream& out, const Command& command) {
    out << "Usage:\n";
    write_usage(out, command);
    out << kHelpTail;
}

int usage_error(std::ostream& err, std::string_view problem, const Command* command) {
    err << kProgramName << ": " << problem << '\n';
    // With a known command the user sees its synopsis; otherwise only the hint to run the global
    // help.
    if (command != nullptr) {
        err << "usage: ";
        write_synopsis(err, *command);
    } else {
        err << "try '" << kProgramName << " --help'\n";
    }
    // Returning the exit code lets callers write "return usage_error(...)" in one step.
    return kExitUsage;
}

}  // namespace tovrel::cli
