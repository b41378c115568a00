#pragma once

#include "core/app/app_context.h"
#include "core/generation/package/package_path.h"
#include "core/generation/run/generation_run.h"
#include "core/generation/run/standard_item_pipeline.h"
#include "core/itemlist/item_list.h"
#include "core/options_snapshot.h"

namespace tovrel::app {

/// Fills the snapshot from the settings file, as the settings page holds it after start-up.
void load_options_snapshot(const platform::RunPaths& paths, OptionsSnapshot& snapshot);

/// A generation run wired the way every front end runs one: the item steps of the standard
/// pipeline and the clean-up of the rows before the package is written, over the program's
/// cookie store, endpoints and credential pool. Everything given must outlive it. list_file,
/// when the rows came from one, is named in the run's journal.
class StandardRun {
public:
    StandardRun(AppContext& app, itemlist::ItemList& list, generation::PackagePath& path,
                const OptionsSnapshot& options, std::filesystem::path list_file = {});

    generation::GenerationRun& run() { return m_run; }

private:
    generation::StandardItemPipeline m_pipeline;
    generation::GenerationRun m_run;
};

}  // namespace tovrel::app
