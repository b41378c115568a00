#pragma once

#include <cstddef>

// How large a reply may grow, by what it is. A page or a service's answer is text of a few
// hundred kilobytes; a picture may be a few megabytes. Anything far above that is a service
// gone wrong, and five workers holding it at once must still fit in memory.

namespace tovrel::web {

/// What a request asks for, which bounds its reply.
enum class ReplyKind {
    Page,     ///< a page or a service's answer
    Picture,  ///< a picture file
};

/// The most bytes a page or a service's answer may have.
inline constexpr std::size_t kMaxPageReplyBytes = 16u * 1024u * 1024u;
/// The most bytes a picture may have.
inline constexpr std::size_t kMaxPictureReplyBytes = 32u * 1024u * 1024u;

/// The largest reply body accepted for a request of this kind.
constexpr std::size_t max_reply_bytes(ReplyKind kind) {
    return kind == ReplyKind::Picture ? kMaxPictureReplyBytes : kMaxPageReplyBytes;
}

}  // namespace tovrel::web
