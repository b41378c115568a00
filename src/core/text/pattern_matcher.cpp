#include "core/text/pattern_matcher.h"

#include <cstdint>
#include <utility>
#include <vector>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tovrel::text {

namespace {

// Limits that turn a runaway search into an early end instead of a hang. The JIT stack must hold
// the backtracking of lazy groups over item pages whose JSON sits on single lines of 100 KB+.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKib = 64 * 1024;
constexpr PCRE2_SIZE kJitStackStart = 64 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 8 * 1024 * 1024;

bool is_continuation_byte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

struct PatternMatcher::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_data* match_data = nullptr;
    pcre2_match_context* match_context = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    bool global = true;
    std::size_t groups = 0;  // capture groups of the pattern, whole match not counted
    std::size_t count = 0;
    std::vector<std::string> captures;  // count * (groups + 1) texts, match after match

    ~Impl() {
        release_pattern();
        if (match_context != nullptr) {
            pcre2_match_context_free(match_context);
        }
        if (jit_stack != nullptr) {
            pcre2_jit_stack_free(jit_stack);
        }
    }

    void release_pattern() {
        if (match_data != nullptr) {
            pcre2_match_data_free(match_data);
            match_data = nullptr;
        }
        if (code != nullptr) {
            pcre2_code_free(code);
            code = nullptr;
        }
        groups = 0;
    }

    bool prepare_match_context() {
        if (match_context != nullptr) {
            return true;
        }
        match_context = pcre2_match_context_create(nullptr);
        if (match_context == nullptr) {
            return false;
        }
        pcre2_set_match_limit(match_context, kMatchLimit);
        pcre2_set_depth_limit(match_context, kDepthLimit);
        pcre2_set_heap_limit(match_context, kHeapLimitKib);
        jit_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        // Without a stack of our own the JIT falls back to its 32 KB default, which long lines
        // overflow; the search then ends early rather than failing outright.
        if (jit_stack != nullptr) {
            pcre2_jit_stack_assign(match_context, nullptr, jit_stack);
        }
        return true;
    }

    void record(std::string_view text, const PCRE2_SIZE* ovector, int rc) {
        for (std::size_t g = 0; g <= groups; ++g) {
            const PCRE2_SIZE begin = ovector[2 * g];
            const PCRE2_SIZE end = ovector[2 * g + 1];
            if (static_cast<int>(g) >= rc || begin == PCRE2_UNSET || end == PCRE2_UNSET ||
                end < begin || end > text.size()) {
                captures.emplace_back();
            } else {
                captures.emplace_back(text.substr(begin, end - begin));
            }
        }
        ++count;
    }
};

PatternMatcher::PatternMatcher() : m_impl(std::make_unique<Impl>()) {}
PatternMatcher::~PatternMatcher() = default;
PatternMatcher::PatternMatcher(PatternMatcher&&) noexcept = default;
PatternMatcher& PatternMatcher::operator=(PatternMatcher&&) noexcept = default;

bool PatternMatcher::create(std::string_view pattern, bool ignore_case, bool multi_line,
                            bool global) {
    if (!m_impl) {
        m_impl = std::make_unique<Impl>();
    }
    Impl& d = *m_impl;
    d.release_pattern();
    d.count = 0;
    d.captures.clear();
    d.global = global;
    if (!d.prepare_match_context()) {
        return false;
    }

    pcre2_compile_context* compile_context = pcre2_compile_context_create(nullptr);
    if (compile_context == nullptr) {
        return false;
    }
    // "." must stop at LF only: a CR inside page text is an ordinary character.
    pcre2_set_newline(compile_context, PCRE2_NEWLINE_LF);
    pcre2_set_compile_extra_options(compile_context, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);

    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX;
    if (ignore_case) {
        options |= PCRE2_CASELESS;
    }
    if (multi_line) {
        options |= PCRE2_MULTILINE;
    }
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    const auto* pattern_units = reinterpret_cast<PCRE2_SPTR>(pattern.empty() ? "" : pattern.data());
    d.code = pcre2_compile(pattern_units, pattern.size(), options, &error_code, &error_offset,
                           compile_context);
    pcre2_compile_context_free(compile_context);
    if (d.code == nullptr) {
        return false;
    }
    // A pattern the JIT cannot take still runs in the interpreter.
    pcre2_jit_compile(d.code, PCRE2_JIT_COMPLETE);

    uint32_t capture_count = 0;
    pcre2_pattern_info(d.code, PCRE2_INFO_CAPTURECOUNT, &capture_count);
    d.groups = capture_count;
    d.match_data = pcre2_match_data_create_from_pattern(d.code, nullptr);
    if (d.match_data == nullptr) {
        d.release_pattern();
        return false;
    }
    return true;
}

std::size_t PatternMatcher::search(std::string_view text) {
    if (!m_impl) {
        return 0;
    }
    Impl& d = *m_impl;
    d.count = 0;
    d.captures.clear();
    if (d.code == nullptr || d.match_data == nullptr) {
        return 0;
    }
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
    PCRE2_SIZE start = 0;
    // Every turn moves start forward by at least one byte, so the loop ends.
    while (start <= text.size()) {
        const int rc =
            pcre2_match(d.code, subject, text.size(), start, 0, d.match_data, d.match_context);
        // No match, or the engine gave up (match/depth/heap limit, JIT stack): keep the matches
        // found so far.
        if (rc <= 0) {
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(d.match_data);
        d.record(text, ovector, rc);
        if (!d.global) {
            break;
        }
        const PCRE2_SIZE match_start = ovector[0];
        const PCRE2_SIZE match_end = ovector[1];
        if (match_end > match_start && match_end > start) {
            start = match_end;
            continue;
        }
        // An empty match: step over one character so the next search cannot find it again.
        PCRE2_SIZE next = (match_end > start ? match_end : start) + 1;
        while (next < text.size() && is_continuation_byte(static_cast<unsigned char>(text[next]))) {
            ++next;
        }
        start = next;
    }
    return d.count;
}

std::size_t PatternMatcher::count() const {
    return m_impl ? m_impl->count : 0;
}

std::string PatternMatcher::sub_match(std::size_t i, std::size_t j) const {
    if (!m_impl || i < 1 || i > m_impl->count || j > m_impl->groups) {
        return {};
    }
    return m_impl->captures[(i - 1) * (m_impl->groups + 1) + j];
}

}  // namespace tovrel::text
