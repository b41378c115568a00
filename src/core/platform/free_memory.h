#pragma once

namespace tovrel::platform {

/// Has blocks of 4 MB and more mapped on their own, so that their memory goes back to the
/// system when they are freed. Only oversized replies are that large. Left to itself, glibc
/// raises its mapping threshold after the first such free and from then on keeps those pages in
/// the freeing thread's arena: five workers that met a few enormous replies would hold several
/// hundred megabytes for the rest of the process. Ordinary pages and answers stay below the
/// threshold and are allocated as before. Does nothing without glibc; calling it again is harmless.
void map_large_blocks_apart();

}  // namespace tovrel::platform
