#include "core/text/pattern_search.h"

#include <exception>
#include <iterator>
#include <locale>
#include <memory>
#include <string>
#include <unordered_map>

#include <boost/regex.hpp>

namespace tovrel::text {

namespace {

// The same handful of patterns run item after item; keep them compiled per thread. The cache is
// emptied when it grows past this many, since some callers build patterns from page text.
constexpr std::size_t kCacheLimit = 64;

using CompiledPattern = std::shared_ptr<const boost::regex>;

// nullptr when the pattern cannot be built (remembered too, so a bad pattern costs one attempt).
CompiledPattern compiled(std::string_view pattern) {
    thread_local std::unordered_map<std::string, CompiledPattern> cache;
    std::string key(pattern);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    CompiledPattern result;
    try {
        auto regex = std::make_shared<boost::regex>();
        // The classic locale folds ASCII letters only, whatever the process locale is, so the
        // bytes of UTF-8 characters are never case-folded into one another.
        regex->imbue(std::locale::classic());
        regex->assign(key, boost::regex::perl | boost::regex::icase);
        result = std::move(regex);
    } catch (const std::exception&) {
        result = nullptr;
    }
    if (cache.size() >= kCacheLimit) {
        cache.clear();
    }
    cache.emplace(std::move(key), result);
    return result;
}

}  // namespace

std::vector<PatternMatch> PatternSearchAll(std::string_view pattern, std::string_view text) {
    std::vector<PatternMatch> matches;
    const CompiledPattern regex = compiled(pattern);
    if (!regex) {
        return matches;
    }
    // Boost reports an aborted search (too complex, out of stack) as std::runtime_error.
    try {
        using Iterator = boost::regex_iterator<std::string_view::const_iterator>;
        for (Iterator it(text.begin(), text.end(), *regex, boost::match_default), end; it != end;
             ++it) {
            const auto& match = *it;
            PatternMatch groups;
            groups.reserve(match.size());
            for (std::size_t g = 0; g < match.size(); ++g) {
                groups.emplace_back(match[g].matched ? match[g].str() : std::string());
            }
            matches.push_back(std::move(groups));
        }
    } catch (const std::exception&) {
        matches.clear();
    }
    return matches;
}

std::string PatternReplace(std::string_view text, std::string_view pattern,
                           std::string_view replacement) {
    const CompiledPattern regex = compiled(pattern);
    if (!regex) {
        return std::string(text);
    }
    try {
        std::string result;
        result.reserve(text.size());
        boost::regex_replace(std::back_inserter(result), text.begin(), text.end(), *regex,
                             std::string(replacement),
                             boost::match_default | boost::regex_constants::format_literal);
        return result;
    } catch (const std::exception&) {
        return std::string(text);
    }
}

}  // namespace tovrel::text
