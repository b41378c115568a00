#include "core/generation/category/category_text.h"

#include "core/text/codepage.h"
#include "core/text/literal_replace.h"

namespace tovrel::generation {
namespace {

// clang-format off
constexpr Replacement kEscape[] = {
    {"(", R"(\()"}, {")", R"(\))"}, {"/", R"(\\\/)"}, {"+", R"(\+)"},
    {"*", R"(\*)"}, {".", R"(\.)"}, {"[", R"(\[)"},   {"]", R"(\])"},
};
constexpr Replacement kUndoEscape[] = {
    {R"(\\\/)", "/"}, {R"(\()", "("}, {R"(\))", ")"}, {R"(\+)", "+"},
    {R"(\*)", "*"},   {R"(\.)", "."}, {R"(\[)", "["}, {R"(\])", "]"},
};
constexpr Replacement kPageValue[] = {
    {"\"", "&quot;"}, {R"(\\\/)", R"(\/)"}, {"<", "&lt;"}, {">", "&gt;"},
};
constexpr Replacement kItemValue[] = {
    {R"(\()", "("}, {R"(\))", ")"}, {R"(\/)", "/"}, {R"(\+)", "+"},
    {R"(\*)", "*"}, {R"(\.)", "."}, {R"(\[)", "["}, {R"(\])", "]"},
    {"&lt;", "<"},  {"&gt;", ">"},  {"&quot;", "\""},
};
constexpr Replacement kAliasEntities[] = {{"&quot;", "''"}, {"&lt;", "<"}, {"&gt;", ">"}};
constexpr Replacement kInputEntities[] = {{"&quot;", "''"}, {"&gt;", ">"}, {"&lt;", "<"}};
// clang-format on

}  // namespace

std::string ApplyReplacements(std::string_view text, std::span<const Replacement> table) {
    std::string out(text);
    for (const Replacement& r : table) {
        out = text::replace_every(out, r.from, r.to);
    }
    return out;
}

std::string EscapePropertyText(std::string_view text) {
    return ApplyReplacements(text, kEscape);
}

std::string UndoPropertyEscape(std::string_view text) {
    return ApplyReplacements(text, kUndoEscape);
}

std::string PageValueText(std::string_view escaped_value) {
    return ApplyReplacements(escaped_value, kPageValue);
}

std::string ItemValueText(std::string_view page_value) {
    return ApplyReplacements(page_value, kItemValue);
}

std::string DecodeAliasEntities(std::string_view alias) {
    return ApplyReplacements(alias, kAliasEntities);
}

std::string DecodeInputEntities(std::string_view value) {
    return ApplyReplacements(value, kInputEntities);
}

std::string ShortenAlias(std::string_view alias) {
    if (gbk::byte_length(alias) <= kAliasByteLimit) {
        return std::string(alias);
    }
    return gbk::to_half_width(gbk::prefix(gbk::to_full_width(alias), kAliasByteLimit));
}

}  // namespace tovrel::generation
