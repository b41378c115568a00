#pragma once

#include "cli/command_table.h"

namespace tovrel::cli {

/// tovrel-cli generate --list-file FILE [--out PATH] [--retry-failed] [--on-login wait|stop]:
/// runs a generation over the rows of FILE (with --retry-failed only the rows FILE's failure
/// report names; pausing at a login page for the user's Enter, or stopping there), rewrites FILE
/// with the rows that were not written, rewrites the failure report beside FILE and ends with a
/// summary of the items copied and failed. A list without rows, or a PATH where no package can be
/// created, stops before the run. Exit 0 when the package file was written, 1 when not, 2 for a
/// usage error, 3 when the start-up failed.
int RunGenerateCommand(const CommandContext& context);

}  // namespace tovrel::cli
