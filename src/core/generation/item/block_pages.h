#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/generation/block_page.h"

// Pages the marketplace answers instead of an item when it wants a login or a proof that a
// person is asking: its login page, a slider or check-code page, an anti-robot ("punish")
// answer. Such a page is never read as an item; the run pauses for a login instead.

namespace tovrel::generation {

/// One text that gives a block page away.
struct BlockMarker {
    BlockPage page;
    std::string_view marker;  ///< found anywhere in the page (UTF-8), letter case as written
};

/// The markers, in the order they are tried: the first one found names the page.
std::span<const BlockMarker> block_page_markers();

/// What the answer (UTF-8) is: a page that names an item's category is an item page whatever
/// else it mentions; otherwise the first marker found decides; None when none is found.
BlockPage block_page_of(std::string_view page);

/// Where a block page sends a person to pass its check: the address its script or answer
/// names in today's forms; "" when it names none.
std::string block_page_address(std::string_view page);

/// The page's name in log lines and questions ("登录页", "验证页", "防机器人页"); "" for None.
std::string_view block_page_name(BlockPage page);

}  // namespace tovrel::generation
