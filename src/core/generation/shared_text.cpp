/*
 * Moves a non-empty text into a shared string and points at its bytes through an aliasing pointer;
 * an empty one stays null.
 */
#include "core/generation/shared_text.h"

namespace tovrel::generation {

SharedText::SharedText(std::string text) : m_size(text.size()) {
    if (text.empty()) {
        return;
    }
    auto owned = std::make_shared<const std::string>(std::move(text));
    m_data = std::shared_ptr<const char>(owned, owned->data());
}

}  // namespace tovrel::generation
