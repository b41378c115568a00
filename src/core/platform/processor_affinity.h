#pragma once

#include <string>

namespace tovrel::platform {

/// Confines every thread of the process to one processor: the first of those the process may
/// run on. False with the reason in *error when the system refuses.
bool ConfineToFirstProcessor(std::string* error = nullptr);

}  // namespace tovrel::platform
