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
constexpr std::string_view kMallAll     = R"~(<li data-value="(.*?)"(.*?)[ae][=n][>"](.*?)[<|"])~";
constexpr std::string_view kOrdinaryAll =
    R"~(<li data-value="(.*?)(".*?|".*?\s.*?<a.*?\s.*?)<span>(.*?)</span>)~";
constexpr std::string_view kMallOne[]     = {R"~(<li data-value="(.*?)"(.*?)[>"]()~",
                                             R"~()[<|"])~"};
constexpr std::string_view kOrdinaryOne[] = {R"~(<li data-value="(.*?)(".*?|".*?\s<a.*?\s.*?)<span>()~",
                                             R"~()</span>)~"};
// clang-format on

}  // namespace

std::string SaleValuePattern(std::string_view shown, std::string_view pid, std::string_view vid) {
    return join({R"~(name_alias":")~", shown, R"~(","pid":)~", pid, kSaleTail, vid, "}"});
}

std::string ValuePattern(std::string_view x, std::string_view n) {
    return join({R"~(name_alias":")~", x, R"~(","pid":(\d*?),"prop_name":")~", n, kValueTail});
}

std::string PropertyPattern(std::string_view n) {
    return join({R"~(name":")~", n, R"~(","parent_pid":\d*?,"parent_vid":\d*?,"pid":(\d*?),)~"});
}

std::string NetContentPattern() {
    return PropertyPattern("净含量");
}

std::string ParentPattern(std::string_view n) {
    return join({R"~(name":")~", n, R"~(","parent_pid":(\d*?),)~"});
}

std::string ChildPattern(std::string_view n, std::string_view parent_pid,
                         std::string_view parent_vid) {
    return join({R"~(name":")~", n, R"~(","parent_pid":)~", parent_pid, R"~(,"parent_vid":)~",
                 parent_vid, R"~(,"pid":(\d*?),)~"});
}

std::string ValueOfPattern(std::string_view x, std::string_view pid) {
    return join({R"~(name_alias":")~", x, R"~(","pid":()~", pid, ")", kAnyPropName, kValueTail});
}

std::string ValueInPattern(std::string_view x, std::string_view pid) {
    return join({R"~(name_alias":")~", x, R"~(","pid":)~", pid, kAnyPropName, kValueTail});
}

std::string PageSaleValuesPattern(bool mall) {
    return std::string(mall ? kMallAll : kOrdinaryAll);
}

std::string PageSaleValuePattern(bool mall, std::string_view x) {
    const auto& pieces = mall ? kMallOne : kOrdinaryOne;
    return join({pieces[0], x, pieces[1]});
}

std::string StandardValuesPattern(std::string_view pid) {
    return join({R"~(pid":)~", pid, kAnyPropName, kValueTail});
}

std::string AliasVidPattern(std::string_view pid) {
    return join({pid, R"~((:\d*?):)~"});
}

}  // namespace tovrel::generation
