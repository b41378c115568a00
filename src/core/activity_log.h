#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/ui.h"

namespace tovrel {

/// Writes lines to the activity log: each line is the current time stamp followed by its text,
/// handed to the window in one piece so lines of several workers never mix.
class ActivityLog {
public:
    explicit ActivityLog(Ui& ui) : m_ui(ui) {}

    /// Appends one line: the time stamp, then the text.
    void append(std::string_view text) const;
    /// Appends one line: the time stamp, then the pieces joined without separators.
    void append(std::initializer_list<std::string_view> pieces) const;

private:
    Ui& m_ui;
};

}  // namespace tovrel
