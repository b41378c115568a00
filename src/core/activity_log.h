#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/log_template.h"
#include "core/ui.h"

namespace tovrel {

/// Writes lines to the activity log: each line is the current time stamp followed by its text,
/// handed to the window in one piece so lines of several workers never mix.
class ActivityLog {
public:
    explicit ActivityLog(Ui& ui) : m_ui(ui) {}

    /// Appends one line: the time stamp, then the template of that kind filled with args.
    template <LogKind Kind>
    void write(Kind kind, std::initializer_list<LogArg> args = {}) const {
        append(log_text(kind, args));
    }

    /// Appends one line: the time stamp, then the text.
    void append(std::string_view text) const;

private:
    Ui& m_ui;
};

}  // namespace tovrel
