#pragma once

#include <span>
#include <string>
#include <string_view>

// The text rewrites of the category mapping: the escaping that lets property names and values
// stand inside patterns, its undoing, and the entity and length rules of aliases.

namespace tovrel::generation {

/// One literal replacement.
struct Replacement {
    std::string_view from;
    std::string_view to;
};

/// Applies the replacements one after the other.
std::string apply_replacements(std::string_view text, std::span<const Replacement> table);

/// The PropertyList made fit for patterns: "(" ")" "/" "+" "*" "." "[" "]" escaped, "/" as
/// backslash, backslash, backslash, slash (the category text writes "/" as "\/").
std::string escape_property_text(std::string_view text);

/// The escaping of escape_property_text undone.
std::string undo_property_escape(std::string_view text);

/// An escaped value as the page shows it, for the page lookup: quotes and angle brackets as
/// entities, the escaped slash as an escaped plain slash.
std::string page_value_text(std::string_view escaped_value);

/// The value as the item gives it, from page_value_text's result.
std::string item_value_text(std::string_view page_value);

/// An alias with "&quot;" as two apostrophes, "&lt;" as "<" and "&gt;" as ">".
std::string decode_alias_entities(std::string_view alias);

/// An input value with "&quot;" as two apostrophes, "&gt;" as ">" and "&lt;" as "<".
std::string decode_input_entities(std::string_view value);

/// The most GBK bytes of a custom sale-property name when long aliases are cut.
inline constexpr std::size_t kAliasByteLimit = 16;

/// An alias longer than 16 GBK bytes cut the way the listing tool counts: every character
/// taken at full width, the first 16 bytes (8 characters) kept, half width restored. Shorter
/// aliases come back unchanged.
std::string shorten_alias(std::string_view alias);

}  // namespace tovrel::generation
