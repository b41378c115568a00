#pragma once

namespace tovrel::platform {

/// Has blocks of 512 KB and more mapped on their own, so that their memory goes back to the
/// system when they are freed. Only category answers (about a megabyte, kept for a while in
/// the run's store and let go in any order) and oversized replies are that large. Left to
/// itself, glibc raises its mapping threshold after the first such free and from then on keeps
/// those pages in the freeing thread's arena: five workers that met a few enormous replies
/// would hold several hundred megabytes for the rest of the process, and answers let go out of
/// order would leave holes the heap cannot give back. Item pages and smaller answers stay below
/// the threshold and are allocated as before. Does nothing without glibc; calling it again is
/// harmless.
void map_large_blocks_apart();

}  // namespace tovrel::platform
