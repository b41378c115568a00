#pragma once

#include <string>

namespace tovrel::platform {

/// Confines every thread of the process to one processor: the first of those the process may
/// run on. False with the reason in *error when the system refuses.
bool confine_to_first_processor(std::string* error = nullptr);

}  // namespace tovrel::platform
