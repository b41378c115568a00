#pragma once

#include <filesystem>
#include <string>

#include "cli/command_table.h"

namespace tovrel::cli {

/// tovrel-cli recover [--list-file FILE] [write|discard]: writes the finished rows that runs of
/// this run directory left in their journals when they were cut off as the packages those runs
/// would have written, and removes those items from FILE (else from the list file each run was
/// started with); "discard" throws the journals away instead. Exit 0 when at least one journal
/// was written or discarded, 1 when none was, 2 for a usage error.
int RunRecoverCommand(const CommandContext& context);

/// The lines that tell of journals waiting in the run directory, one per journal; empty when
/// none waits. A run must not start over them: it would copy those items a second time.
std::string unfinished_runs_notice(const std::filesystem::path& home);

}  // namespace tovrel::cli
