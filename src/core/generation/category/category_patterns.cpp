/*
 * Builds the regular-expression texts of the category mapping by concatenating fixed fragments
 * with caller pieces, unescaped. Capture groups come only from the fragments, so which group
 * number a caller reads depends on whether the inserted pid sits inside a group.
 */
#include "core/generation/category/category_patterns.h"

#include <initializer_list>

namespace tovrel::generation {
namespace {

std::string join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) {
        out += piece;
    }
    return out;
}

// clang-format off
// The tail that every value lookup shares after the property name or id.
constexpr std::string_view kValueTail   = R"~(","sort_order":.*?,"status":".*?","vid"(:\d*?)})~";
constexpr std::string_view kAnyPropName = R"~(,"prop_name":".*?)~";
constexpr std::string_view kSaleTail    =
    R"~(,"prop_name":"(.[^"]*?)","sort_order":\d*?,"status":".[^"]*?","vid":)~";
// Groups: 1 the data-value, 2 the attributes after it, 3 the shown text, ending before a "<", "|"
// or quote.
constexpr std::string_view kMallAll     = R"~(<li data-value="(.*?)"(.*?)[ae][=n][>"](.*?)[<|"])~";
constexpr std::string_view kOrdinaryAll =
    R"~(<li data-value="(.*?)(".*?|".*?\s.*?<a.*?\s.*?)<span>(.*?)</span>)~";
// The first piece ends by opening group 3 and the second starts by closing it, so the shown text x
// becomes group 3.
constexpr std::string_view kMallOne[]     = {R"~(<li data-value="(.*?)"(.*?)[>"]()~",
                                             R"~()[<|"])~"};
constexpr std::string_view kOrdinaryOne[] = {R"~(<li data-value="(.*?)(".*?|".*?\s<a.*?\s.*?)<span>()~",
                                             R"~()</span>)~"};
// clang-format on

}  // namespace

std::string sale_value_pattern(std::string_view shown, std::string_view pid, std::string_view vid) {
    // The vid is followed by "}", so pid 20509 with vid 5 matches an entry ending "vid":5} but not
    // one ending "vid":55}.
    return join({R"~(name_alias":")~", shown, R"~(","pid":)~", pid, kSaleTail, vid, "}"});
}

std::string value_pattern(std::string_view x, std::string_view n) {
    return join({R"~(name_alias":")~", x, R"~(","pid":(\d*?),"prop_name":")~", n, kValueTail});
}

std::string property_pattern(std::string_view n) {
    return join({R"~(name":")~", n, R"~(","parent_pid":\d*?,"parent_vid":\d*?,"pid":(\d*?),)~"});
}

std::string net_content_pattern() {
    return property_pattern("净含量");
}

std::string parent_pattern(std::string_view n) {
    return join({R"~(name":")~", n, R"~(","parent_pid":(\d*?),)~"});
}

std::string child_pattern(std::string_view n, std::string_view parent_pid,
                          std::string_view parent_vid) {
    return join({R"~(name":")~", n, R"~(","parent_pid":)~", parent_pid, R"~(,"parent_vid":)~",
                 parent_vid, R"~(,"pid":(\d*?),)~"});
}

std::string value_of_pattern(std::string_view x, std::string_view pid) {
    // The pid is wrapped in a group here, so it is group 1 and the tail's ":"-and-vid group
    // becomes 2. value_in_pattern leaves that group out, so its tail group is 1.
    return join({R"~(name_alias":")~", x, R"~(","pid":()~", pid, ")", kAnyPropName, kValueTail});
}

std::string value_in_pattern(std::string_view x, std::string_view pid) {
    return join({R"~(name_alias":")~", x, R"~(","pid":)~", pid, kAnyPropName, kValueTail});
}

std::string page_sale_values_pattern(bool mall) {
    return std::string(mall ? kMallAll : kOrdinaryAll);
}

std::string page_sale_value_pattern(bool mall, std::string_view x) {
    const auto& pieces = mall ? kMallOne : kOrdinaryOne;
    return join({pieces[0], x, pieces[1]});
}

std::string standard_values_pattern(std::string_view pid) {
    return join({R"~(pid":)~", pid, kAnyPropName, kValueTail});
}

std::string alias_vid_pattern(std::string_view pid) {
    // For pid 20509 and the propAlias text 20509:28314:name, group 1 is ":28314"; the lazy digits
    // stop at the next colon.
    return join({pid, R"~((:\d*?):)~"});
}

}  // namespace tovrel::generation
