#pragma once

#include <span>
#include <string_view>

class QWidget;

namespace tovrel::gui {

/// What the collection page is busy with.
struct PageActivity {
    bool running = false;    ///< a generation run goes on (paused included)
    bool listing = false;    ///< an address analysis reads pages
    bool list_file = false;  ///< a list file is read or written
};

/// Whether a control is enabled: by run state, and whether it stays enabled while a listing or
/// a list file is read.
struct ControlRule {
    std::string_view form_name;
    bool idle;
    bool running;
    bool while_listing;
    bool while_list_file;
};

/// The controls of the collection page that follow the page's activity.
std::span<const ControlRule> control_rules();

/// Whether the rule's control is enabled in that activity.
bool control_enabled(const ControlRule& rule, const PageActivity& activity);

/// Enables or disables every control (or menu entry) of the rules found below `page` by its
/// form name.
void apply_control_states(QWidget* page, const PageActivity& activity);

}  // namespace tovrel::gui
