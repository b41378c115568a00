#pragma once

#include <filesystem>

#include "core/generation/package/package_path.h"
#include "core/itemlist/item_list.h"
#include "core/options_snapshot.h"
#include "core/shell/app_context.h"
#include "gui/base/gui_ui.h"

namespace tovrel::gui {

/// The program-wide state the window works on: the core's start-up context over the window's
/// Ui, the item list, the package path and the option snapshot the workers read.
struct GuiApp {
    explicit GuiApp(std::filesystem::path home) : app(std::move(home), ui) {}
    GuiApp(const GuiApp&) = delete;
    GuiApp& operator=(const GuiApp&) = delete;

    GuiUi ui;
    shell::AppContext app;
    itemlist::ItemList list;
    generation::PackagePath path;
    OptionsSnapshot options;
    /// The list file last imported or exported; empty when the list came from none. Used on
    /// the window's thread only: the failure report lies beside it.
    std::filesystem::path list_file;
};

}  // namespace tovrel::gui
