#pragma once

namespace tovrel::generation {

/// What stood in for an item page: the marketplace asks for a login or a proof that a person is
/// asking instead of answering with the item.
enum class BlockPage {
    None,          ///< no block page: an item page, an error page or nothing
    Login,         ///< the login page, or an answer that asks for a login
    Verification,  ///< a slider or check-code page
    AntiRobot,     ///< an anti-robot answer: requests came too fast or looked automated
};

}  // namespace tovrel::generation
