#pragma once

#include <istream>

#include "cli/command_table.h"

namespace tovrel::cli {

/// tovrel-cli add --mode item|list|shop --list-file FILE [--pages FIRST-LAST]
/// [--duplicates skip|keep] ADDRESS: analyses ADDRESS in that collection mode (reading only
/// pages FIRST to LAST of any listing when given), adds what it finds to FILE and prints the
/// rows added. With "--duplicates skip" items whose id FILE holds already are left out and
/// counted. Exit 0 when at least one row was added,
/// 1 when none, 2 for a usage error, 3 when the start-up failed. The page-range question is
/// asked on standard input when it is a terminal.
int RunAddCommand(const CommandContext& context);

/// The same, asking the page-range question on `terminal` (null: there is no terminal).
int RunAddCommandWith(const CommandContext& context, std::istream* terminal);

}  // namespace tovrel::cli
