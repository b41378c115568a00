#include "core/platform/processor_affinity.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sched.h>
#include <sys/types.h>

namespace tovrel::platform {
namespace {

constexpr const char* kThreadsFolder = "/proc/self/task";

// The lowest processor the calling thread may run on, or -1.
int first_allowed_processor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
        return -1;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            return cpu;
        }
    }
    return -1;
}

}  // namespace

bool confine_to_first_processor(std::string* error) {
    auto fail = [error](int error_number) {
        if (error != nullptr) {
            *error = std::strerror(error_number);
        }
        return false;
    };
    // Processor 0 may lie outside what a container grants; the lowest allowed one stands in.
    const int cpu = first_allowed_processor();
    if (cpu < 0) {
        return fail(errno != 0 ? errno : EINVAL);
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // The mask belongs to each thread; threads made later inherit it from their creator, so the
    // calling thread is set first, then every other thread that already exists.
    if (::sched_setaffinity(0, sizeof(one), &one) != 0) {
        return fail(errno);
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(kThreadsFolder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A thread that ended meanwhile is no longer there to confine.
        ::sched_setaffinity(static_cast<pid_t>(std::stol(name)), sizeof(one), &one);
    }
    return true;
}

}  // namespace tovrel::platform
