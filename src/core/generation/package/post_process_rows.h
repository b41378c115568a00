#pragma once

#include "core/activity_log.h"
#include "core/generation/package/package_writer.h"
#include "core/generation/package/rows_buffer.h"
#include "core/options_snapshot.h"
#include "core/ui.h"

// The run-wide clean-up of the finished rows just before the package is written: promotion
// tables removed (when that option is on, at the end of a run only) and links removed or
// pointed at the replacement address, as the link handling says. Each rewrite works inside one
// description field at a time.

namespace tovrel::generation {

/// Removes promotion tables (at_end only) and handles links as the option controls say, with
/// the log lines of each stage; at_end is false for a stop answered 是.
void PostProcessRows(RowsBuffer& rows, bool at_end, const OptionControls& options,
                     const ActivityLog& log);

/// The run's post_process hook: PostProcessRows with the option controls read from the
/// snapshot at the moment the package is written. Both must outlive the run.
PostProcessRowsHook make_post_process_rows_hook(const OptionsSnapshot& options, Ui& ui);

}  // namespace tovrel::generation
