/*
 * Puts text::TimeStamp() in front of the text and passes the whole line to Ui::append_log in a
 * single call.
 */
#include "core/activity_log.h"

#include "core/text/time_text.h"

namespace tovrel {

void ActivityLog::append(std::string_view text) const {
    m_ui.append_log(text::TimeStamp() + std::string(text));
}

}  // namespace tovrel
