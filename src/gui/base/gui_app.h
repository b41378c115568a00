#pragma once

#include <filesystem>

#include "core/app/session.h"
#include "gui/base/gui_ui.h"

namespace tovrel::gui {

/// The program-wide state the window works on: the core's session over the window's Ui, with
/// short names for the parts of it the window uses most.
struct GuiApp {
    explicit GuiApp(std::filesystem::path home)
        : session(std::move(home), ui),
          app(session.context()),
          list(session.list()),
          path(session.path()),
          options(session.options()) {}
    GuiApp(const GuiApp&) = delete;
    GuiApp& operator=(const GuiApp&) = delete;

    GuiUi ui;
    app::Session session;
    app::AppContext& app;
    itemlist::ItemList& list;
    generation::PackagePath& path;
    OptionsSnapshot& options;
};

}  // namespace tovrel::gui
