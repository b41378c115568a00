#include "core/generation/category/category_lookup.h"

#include <string.h>

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/text/utf8_scan.h"

namespace tovrel::generation {
namespace {

// Shorter pieces would hardly ever rule a text out.
constexpr std::size_t kMinLiteralBytes = 4;

constexpr std::string_view kMetaCharacters = ".[]()^${}|?*+";
constexpr std::string_view kQuantifiers = "?*+{";

// Characters without case, so that a byte-exact substring search finds every text the
// engine would match ignoring case (under Unicode case folding even "k" and "s" have
// non-ASCII variants, so letters are left out altogether).
bool has_no_case(char32_t c) {
    if (c < 0x80) {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    // clang-format off
    return (c >= 0x2000 && c <= 0x206F)    // general punctuation
        || (c >= 0x3000 && c <= 0x30FF)    // CJK punctuation, kana
        || (c >= 0x3400 && c <= 0x4DBF)    // CJK extension A
        || (c >= 0x4E00 && c <= 0x9FFF)    // CJK ideographs
        || (c >= 0xF900 && c <= 0xFAFF)    // CJK compatibility ideographs
        || (c >= 0xFE30 && c <= 0xFE4F)    // CJK compatibility forms
        || (c >= 0xFF01 && c <= 0xFF20)    // full-width punctuation and digits
        || (c >= 0xFF3B && c <= 0xFF40)
        || (c >= 0xFF5B && c <= 0xFF65);
    // clang-format on
}

// An unescaped "|" anywhere may make every literal optional; such patterns are not filtered.
bool has_alternation(std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == '|') {
            return true;
        }
    }
    return false;
}

struct Unit {
    std::string bytes;
    bool safe = false;
};

// The characters the pattern must match one after the other from its start.
std::vector<Unit> leading_literal(std::string_view pattern) {
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\\') {
            const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
            const auto byte = static_cast<unsigned char>(next);
            const bool punctuation = byte >= 0x20 && byte < 0x7F && !(next >= '0' && next <= '9') &&
                                     !(next >= 'a' && next <= 'z') && !(next >= 'A' && next <= 'Z');
            if (!punctuation) {
                break;
            }
            units.push_back({std::string(1, next), has_no_case(static_cast<char32_t>(byte))});
            i += 2;
            continue;
        }
        if (kMetaCharacters.find(c) != std::string_view::npos) {
            // A quantifier makes the character before it optional or repeated.
            if (kQuantifiers.find(c) != std::string_view::npos && !units.empty()) {
                units.pop_back();
            }
            break;
        }
        const auto step = text::utf8::decode(
            reinterpret_cast<const unsigned char*>(pattern.data() + i), pattern.size() - i);
        units.push_back({std::string(pattern.substr(i, step.length)),
                         step.valid && has_no_case(step.code_point)});
        i += step.length;
    }
    return units;
}

// The patterns a worker built, by their text, used last first. A lookup takes one out while
// it uses it, so two lookups never share a matcher's results.
class BuiltPatterns {
public:
    std::unique_ptr<text::PatternMatcher> take(const std::string& pattern) {
        const auto it = m_index.find(pattern);
        if (it == m_index.end()) {
            auto matcher = std::make_unique<text::PatternMatcher>();
            return matcher->create(pattern) ? std::move(matcher) : nullptr;
        }
        const Kept::iterator node = it->second;
        std::unique_ptr<text::PatternMatcher> matcher = std::move(node->second);
        m_index.erase(it);  // before the node whose text its key views
        m_kept.erase(node);
        return matcher;
    }

    void give_back(std::string pattern, std::unique_ptr<text::PatternMatcher> matcher) {
        if (!matcher || m_index.contains(pattern)) {
            return;
        }
        m_kept.emplace_front(std::move(pattern), std::move(matcher));
        m_index.emplace(m_kept.front().first, m_kept.begin());
        if (m_kept.size() > kMostKept) {
            m_index.erase(m_kept.back().first);
            m_kept.pop_back();
        }
    }

private:
    // Enough for the names of a shop's categories; each one holds its compiled code.
    static constexpr std::size_t kMostKept = 256;
    using Kept = std::list<std::pair<std::string, std::unique_ptr<text::PatternMatcher>>>;
    Kept m_kept;
    std::unordered_map<std::string_view, Kept::iterator> m_index;  // views into m_kept's keys
};

BuiltPatterns& built_patterns() {
    thread_local BuiltPatterns patterns;
    return patterns;
}

}  // namespace

std::string required_literal(std::string_view pattern) {
    if (has_alternation(pattern)) {
        return {};
    }
    std::string best;
    std::string run;
    for (const Unit& unit : leading_literal(pattern)) {
        if (unit.safe) {
            run += unit.bytes;
            continue;
        }
        if (run.size() > best.size()) {
            best = run;
        }
        run.clear();
    }
    if (run.size() > best.size()) {
        best = run;
    }
    return best.size() >= kMinLiteralBytes ? best : std::string();
}

CategoryLookup::~CategoryLookup() {
    give_back();
}

void CategoryLookup::give_back() {
    if (m_matcher) {
        built_patterns().give_back(std::move(m_pattern), std::move(m_matcher));
    }
    m_pattern.clear();
    m_matcher.reset();
}

std::size_t CategoryLookup::search(std::string_view pattern) {
    m_count = 0;
    give_back();
    const std::string literal = required_literal(pattern);
    // An empty text may have no storage at all, and memmem must not be handed a null pointer.
    if (!literal.empty() &&
        (m_text.empty() ||
         ::memmem(m_text.data(), m_text.size(), literal.data(), literal.size()) == nullptr)) {
        return 0;
    }
    m_pattern = std::string(pattern);
    m_matcher = built_patterns().take(m_pattern);
    if (!m_matcher) {
        return 0;
    }
    m_count = m_matcher->search(m_text);
    return m_count;
}

std::string CategoryLookup::sub_match(std::size_t i, std::size_t j) const {
    return m_matcher && i >= 1 && i <= m_count ? m_matcher->sub_match(i, j) : std::string();
}

}  // namespace tovrel::generation
