/*
 * Holds a text as a shared, read-only buffer: large texts go into anonymous mapped pages freed by
 * munmap, others into a shared std::string, and an empty text keeps no buffer.
 */
#include "core/generation/category/shared_text.h"

#include <sys/mman.h>

#include <cstring>

namespace tovrel::generation {
namespace {

// The text copied into anonymous pages; null when they cannot be had.
std::shared_ptr<const char> in_pages(std::string_view text) {
    void* pages =
        ::mmap(nullptr, text.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        return nullptr;
    }
    std::memcpy(pages, text.data(), text.size());
    const std::size_t size = text.size();
    // The deleter carries the size because munmap needs it.
    return std::shared_ptr<const char>(static_cast<const char*>(pages), [size](const char* p) {
        ::munmap(const_cast<char*>(p), size);
    });
}

}  // namespace

SharedText::SharedText(std::string text) : m_size(text.size()) {
    if (text.empty()) {
        return;
    }
    if (text.size() >= kSharedTextPagesFrom) {
        m_data = in_pages(text);
        if (m_data) {
            return;
        }
    }
    auto owned = std::make_shared<const std::string>(std::move(text));
    // The aliasing constructor points at the characters while owning the string.
    m_data = std::shared_ptr<const char>(owned, owned->data());
}

}  // namespace tovrel::generation
