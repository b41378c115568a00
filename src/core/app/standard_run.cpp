/*
 * Loads the settings file into an options snapshot and wires a GenerationRun with the standard
 * pipeline, the row post-processing hook and the AppContext's cookies, endpoints, pool and
 * politeness.
 */
#include "core/app/standard_run.h"

#include "core/generation/package/post_process_rows.h"
#include "core/settings/settings.h"

namespace tovrel::app {

void load_options_snapshot(const platform::RunPaths& paths, OptionsSnapshot& snapshot) {
    // The settings are read into local controls and values, and only the snapshot keeps them.
    OptionControls controls;
    Settings values;
    settings::load_settings(paths.settings_file(), controls, values);
    snapshot.set(controls);
    snapshot.set_settings(values);
}

// m_pipeline is declared before m_run, so it is fully constructed before RunSetup takes its
// reference. desktop stays empty, and list_file is moved into the setup so the run's journal can
// name it.
StandardRun::StandardRun(AppContext& app, itemlist::ItemList& list, generation::PackagePath& path,
                         const OptionsSnapshot& options, std::filesystem::path list_file)
    : m_run(generation::RunSetup{
          .ui = app.ui(),
          .list = list,
          .path = path,
          .pool = app.pool(),
          .options = options,
          .pipeline = m_pipeline,
          .cookies = app.cookies(),
          .endpoints = app.endpoints(),
          .post_process = generation::make_post_process_rows_hook(options, app.ui()),
          .desktop = {},
          .home = app.paths().home(),
          .list_file = std::move(list_file),
          .politeness = &app.politeness(),
      }) {}

}  // namespace tovrel::app
