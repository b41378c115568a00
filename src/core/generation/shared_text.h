#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// A text that never changes once made, shared by whoever holds it: the run's store of
// category answers and every item reading one hold the same bytes, not copies of them.

namespace tovrel::generation {

/// An immutable text, cheap to copy; empty by default.
class SharedText {
public:
    SharedText() = default;
    /// Takes the text over (its bytes are not copied).
    SharedText(std::string text);  // implicit: a text stands wherever a SharedText goes

    /// The text.
    std::string_view view() const { return {m_data.get(), m_size}; }
    /// The text, for what reads views.
    operator std::string_view() const { return view(); }
    /// True when the text is empty.
    bool empty() const { return m_size == 0; }
    /// The number of bytes.
    std::size_t size() const { return m_size; }

    /// Byte-for-byte equality with any text.
    friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
    /// Writes the text (test messages).
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) {
        return out << t.view();
    }

private:
    std::shared_ptr<const char> m_data;
    std::size_t m_size = 0;
};

}  // namespace tovrel::generation
