/*
 * Rewrites text by running ordered tables of literal replacements over it. One table escapes
 * pattern characters in property text and others undo that escape, turn an escaped value into the
 * page's form and back into the item's, or decode entities in aliases and input values;
 * shorten_alias cuts long aliases by GBK bytes.
 */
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
// Each kEscape pair reversed; only the three-backslash slash turns back into "/", so a
// single-backslash "\/" stays as it is.
constexpr Replacement kUndoEscape[] = {
    {R"(\\\/)", "/"}, {R"(\()", "("}, {R"(\))", ")"}, {R"(\+)", "+"},
    {R"(\*)", "*"},   {R"(\.)", "."}, {R"(\[)", "["}, {R"(\])", "]"},
};
constexpr Replacement kPageValue[] = {
    {"\"", "&quot;"}, {R"(\\\/)", R"(\/)"}, {"<", "&lt;"}, {">", "&gt;"},
};
// Worked through: "a/b" escapes to "a\\\/b", page_value_text gives "a\/b", and this table gives
// "a/b" again; "&quot;" comes back as a double quote here, not as two apostrophes.
constexpr Replacement kItemValue[] = {
    {R"(\()", "("}, {R"(\))", ")"}, {R"(\/)", "/"}, {R"(\+)", "+"},
    {R"(\*)", "*"}, {R"(\.)", "."}, {R"(\[)", "["}, {R"(\])", "]"},
    {"&lt;", "<"},  {"&gt;", ">"},  {"&quot;", "\""},
};
constexpr Replacement kAliasEntities[] = {{"&quot;", "''"}, {"&lt;", "<"}, {"&gt;", ">"}};
constexpr Replacement kInputEntities[] = {{"&quot;", "''"}, {"&gt;", ">"}, {"&lt;", "<"}};
// clang-format on

}  // namespace

// Each entry runs over the output of the previous one, so a table's order decides what later
// entries see.
std::string apply_replacements(std::string_view text, std::span<const Replacement> table) {
    std::string out(text);
    for (const Replacement& r : table) {
        out = text::replace_every(out, r.from, r.to);
    }
    return out;
}

std::string escape_property_text(std::string_view text) {
    return apply_replacements(text, kEscape);
}

std::string undo_property_escape(std::string_view text) {
    return apply_replacements(text, kUndoEscape);
}

std::string page_value_text(std::string_view escaped_value) {
    return apply_replacements(escaped_value, kPageValue);
}

std::string item_value_text(std::string_view page_value) {
    return apply_replacements(page_value, kItemValue);
}

std::string decode_alias_entities(std::string_view alias) {
    return apply_replacements(alias, kAliasEntities);
}

std::string decode_input_entities(std::string_view value) {
    return apply_replacements(value, kInputEntities);
}

std::string shorten_alias(std::string_view alias) {
    if (gbk::byte_length(alias) <= kAliasByteLimit) {
        return std::string(alias);
    }
    // E.g. 20 half-width characters are 20 bytes: at full width they are 40, the first 16 keep 8
    // characters, and those come back half width.
    return gbk::to_half_width(gbk::prefix(gbk::to_full_width(alias), kAliasByteLimit));
}

}  // namespace tovrel::generation
