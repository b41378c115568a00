#include "core/activity_log.h"

#include "core/text/time_text.h"

namespace tovrel {

void ActivityLog::append(std::string_view text) const {
    append({text});
}

void ActivityLog::append(std::initializer_list<std::string_view> pieces) const {
    std::string line = text::TimeStamp();
    for (std::string_view piece : pieces) {
        line += piece;
    }
    m_ui.append_log(line);
}

}  // namespace tovrel
