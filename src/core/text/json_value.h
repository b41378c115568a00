#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small, strict JSON reader for the marketplace's data objects. Objects keep their keys in
// the order written (duplicates too; a lookup finds the first), and a number keeps the text it
// was written as, so "13800" and 13800 read alike wherever a scalar is asked for. Bad input,
// input beyond the size bound and nesting beyond the depth limit give no value; nothing throws.

namespace tovrel::text {

/// The six kinds of JSON value.
enum class JsonKind { Null, Bool, Number, String, Array, Object };

struct JsonMember;

/// One parsed JSON value with its members or elements.
class JsonValue {
public:
    /// A null value.
    JsonValue() = default;
    /// A scalar of the given kind whose text is `text` (strings already unescaped).
    JsonValue(JsonKind kind, std::string text);

    /// The kind of the value.
    JsonKind kind() const { return m_kind; }
    /// True for an object.
    bool is_object() const { return m_kind == JsonKind::Object; }
    /// True for an array.
    bool is_array() const { return m_kind == JsonKind::Array; }
    /// True for a string, a number or a boolean.
    bool is_scalar() const;

    /// A scalar's text: a string's content, a number as written, "true" or "false"; "" for
    /// null, arrays and objects.
    const std::string& text() const { return m_text; }
    /// A scalar's text, or "" when the value is missing (null pointer friendly).
    static std::string text_of(const JsonValue* value);

    /// The first member of that name; nullptr when absent or when this is no object.
    const JsonValue* find(std::string_view key) const;
    /// The value at the end of a chain of member names; nullptr when a link is missing.
    const JsonValue* path(std::initializer_list<std::string_view> keys) const;
    /// The members of an object in written order (empty for other kinds).
    const std::vector<JsonMember>& members() const { return m_members; }
    /// The elements of an array (empty for other kinds).
    const std::vector<JsonValue>& elements() const { return m_elements; }

    /// Adds an element (the value becomes an array when it was null).
    void push_element(JsonValue value);
    /// Adds a member (the value becomes an object when it was null).
    void push_member(std::string key, JsonValue value);

private:
    JsonKind m_kind = JsonKind::Null;
    std::string m_text;
    std::vector<JsonValue> m_elements;
    std::vector<JsonMember> m_members;
};

/// One member of an object.
struct JsonMember {
    std::string key;
    JsonValue value;
};

/// Bounds on what the reader takes.
struct JsonLimits {
    std::size_t max_bytes = 16u << 20;  ///< longer input is refused whole
    int max_depth = 64;                 ///< arrays and objects nested deeper are refused
};

/// Parses a whole text holding one JSON value (blanks around it allowed); nothing when the
/// text is not exactly one valid value within the limits.
std::optional<JsonValue> json_parse(std::string_view text, JsonLimits limits = {});

/// Parses one JSON value at the start of text (after blanks) and ignores what follows it, as a
/// script's object literal or a JSONP call's argument is followed by more text; `end`, when
/// given, receives the offset just after the value.
std::optional<JsonValue> json_parse_prefix(std::string_view text, std::size_t* end = nullptr,
                                           JsonLimits limits = {});

/// The value of the first "{" after the first occurrence of marker in text (a script's
/// `name = {…}`); nothing when the marker is absent or the object does not parse.
std::optional<JsonValue> json_object_after(std::string_view text, std::string_view marker,
                                           JsonLimits limits = {});

}  // namespace tovrel::text
