#include "core/platform/free_memory.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's first header

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tovrel::platform {
namespace {

constexpr int kLargeBlockBytes = 512 << 10;

}  // namespace

void map_large_blocks_apart() {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace tovrel::platform
