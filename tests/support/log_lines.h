#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_ui.h"

namespace tovrel::test {

/// The line without its leading time stamp ("2015年4月1日9时5分" and its shorter forms); the
/// line unchanged when it does not start with one.
std::string without_time_stamp(std::string_view line);

/// Every log line of the ui without its time stamp, in order.
std::vector<std::string> log_texts(const FakeUi& ui);

}  // namespace tovrel::test
