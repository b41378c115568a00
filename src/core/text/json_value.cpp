/*
 * Parses JSON text into a JsonValue tree. Reader walks the text with one offset, m_at. value()
 * looks at the first non-blank byte and dispatches to object, array, string, word or number; each
 * moves m_at past what it read or gives nothing, and a failure anywhere fails the whole parse.
 * json_parse_prefix runs one Reader from offset 0, json_parse also demands that only blanks
 * follow, and json_object_after locates an object after a marker in a larger text. Strings are
 * only checked here, then decoded by json_unescape.
 */
#include "core/text/json_value.h"

#include <utility>

#include "core/text/json_unescape.h"

namespace tovrel::text {
namespace {

// The one-letter escapes JSON allows; any other letter after a backslash makes the string invalid.
constexpr std::string_view kSimpleEscapeCodes = "\"\\/bfnrt";

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A recursive-descent reader over one text; every step either advances or fails, and the
// depth bound keeps the recursion short.
class Reader {
public:
    Reader(std::string_view text, int max_depth) : m_text(text), m_max_depth(max_depth) {}

    // depth counts the arrays and objects already open around this value; it rises only when a
    // bracket is entered, so scalars cost nothing against the limit.
    std::optional<JsonValue> value(int depth) {
        skip_blanks();
        if (m_at >= m_text.size())
            return std::nullopt;
        switch (m_text[m_at]) {
            case '{':
                return object(depth + 1);
            case '[':
                return array(depth + 1);
            case '"': {
                std::optional<std::string> s = string();
                if (!s)
                    return std::nullopt;
                return JsonValue(JsonKind::String, std::move(*s));
            }
            case 't':
                return word("true", JsonKind::Bool);
            case 'f':
                return word("false", JsonKind::Bool);
            case 'n':
                if (!word("null", JsonKind::Null))
                    return std::nullopt;
                // word() has only checked the letters here; the default-constructed value stands
                // for null.
                return JsonValue();
            default:
                return number();
        }
    }

    void skip_blanks() {
        while (m_at < m_text.size() && is_blank(m_text[m_at]))
            ++m_at;
    }

    std::size_t at() const { return m_at; }

private:
    bool take(char c) {
        skip_blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Matches only the exact lowercase word, so "tru" or "True" fails; a bool keeps its word as
    // its text.
    std::optional<JsonValue> word(std::string_view w, JsonKind kind) {
        if (m_text.substr(m_at, w.size()) != w)
            return std::nullopt;
        m_at += w.size();
        return JsonValue(kind, kind == JsonKind::Null ? std::string() : std::string(w));
    }

    // Follows the JSON number grammar. "-0.5e+3" is taken whole; "01" stops after the 0 and leaves
    // "1" to the caller, which then fails; "1." and a lone "-" give nothing.
    std::optional<JsonValue> number() {
        const std::size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-')
            ++m_at;
        if (m_at >= m_text.size() || !is_digit(m_text[m_at]))
            return std::nullopt;
        if (m_text[m_at] == '0') {
            ++m_at;
        } else {
            while (m_at < m_text.size() && is_digit(m_text[m_at]))
                ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            if (!digits())
                return std::nullopt;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                ++m_at;
            if (!digits())
                return std::nullopt;
        }
        return JsonValue(JsonKind::Number, std::string(m_text.substr(start, m_at - start)));
    }

    bool digits() {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && is_digit(m_text[m_at]))
            ++m_at;
        return m_at > start;
    }

    // The raw content is checked here and unescaped by the one JSON unescaper.
    std::optional<std::string> string() {
        ++m_at;  // the opening quote
        const std::size_t start = m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                const std::string_view raw = m_text.substr(start, m_at - start);
                ++m_at;
                return raw.find('\\') == std::string_view::npos ? std::string(raw)
                                                                : json_unescape(raw);
            }
            // Raw control bytes must be escaped in JSON; bytes 0x80 and above pass as they are.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c == '\\') {
                if (m_at + 1 >= m_text.size())
                    return std::nullopt;
                const char code = m_text[m_at + 1];
                if (code == 'u') {
                    // Only the four hex digits are checked here; surrogate pairing is left to
                    // json_unescape.
                    for (std::size_t i = m_at + 2; i < m_at + 6; ++i) {
                        if (i >= m_text.size() || !is_hex(m_text[i]))
                            return std::nullopt;
                    }
                    m_at += 6;
                    continue;
                }
                if (kSimpleEscapeCodes.find(code) == std::string_view::npos)
                    return std::nullopt;
                m_at += 2;
                continue;
            }
            ++m_at;
        }
        return std::nullopt;
    }

    std::optional<JsonValue> array(int depth) {
        // With the default limit of 64, sixty-four nested arrays or objects are read and the
        // sixty-fifth is refused.
        if (depth > m_max_depth)
            return std::nullopt;
        ++m_at;  // "["
        JsonValue arr = empty_array();
        // take skips blanks, so "[ ]" is an empty array; a trailing comma as in "[1,]" makes
        // value() fail on the ']'.
        if (take(']'))
            return arr;
        while (true) {
            std::optional<JsonValue> element = value(depth);
            if (!element)
                return std::nullopt;
            arr.push_element(std::move(*element));
            if (take(','))
                continue;
            if (take(']'))
                return arr;
            // Neither a comma nor the closing bracket follows an element, as in "[1 2]".
            return std::nullopt;
        }
    }

    std::optional<JsonValue> object(int depth) {
        if (depth > m_max_depth)
            return std::nullopt;
        ++m_at;  // "{"
        JsonValue obj = empty_object();
        if (take('}'))
            return obj;
        while (true) {
            skip_blanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return std::nullopt;
            std::optional<std::string> key = string();
            if (!key || !take(':'))
                return std::nullopt;
            std::optional<JsonValue> member = value(depth);
            if (!member)
                return std::nullopt;
            // Duplicate keys are all kept in order; find returns the first of them.
            obj.push_member(std::move(*key), std::move(*member));
            if (take(','))
                continue;
            if (take('}'))
                return obj;
            return std::nullopt;
        }
    }

    static JsonValue empty_array() { return JsonValue(JsonKind::Array, {}); }
    static JsonValue empty_object() { return JsonValue(JsonKind::Object, {}); }

    std::string_view m_text;
    int m_max_depth;
    std::size_t m_at = 0;
};

}  // namespace

// Only scalars keep their text, so text() reports "" for arrays, objects and null.
JsonValue::JsonValue(JsonKind kind, std::string text) : m_kind(kind) {
    if (is_scalar())
        m_text = std::move(text);
}

bool JsonValue::is_scalar() const {
    return m_kind == JsonKind::String || m_kind == JsonKind::Number || m_kind == JsonKind::Bool;
}

std::string JsonValue::text_of(const JsonValue* value) {
    return value != nullptr ? value->text() : std::string();
}

// A linear scan; for any value that is not an object m_members is empty, so the result is nullptr.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const JsonMember& member : m_members) {
        if (member.key == key)
            return &member.value;
    }
    return nullptr;
}

// With no keys the value itself is returned; each key is looked up only in the value that the key
// before it found.
const JsonValue* JsonValue::path(std::initializer_list<std::string_view> keys) const {
    const JsonValue* at = this;
    for (std::string_view key : keys) {
        at = at->find(key);
        if (at == nullptr)
            return nullptr;
    }
    return at;
}

void JsonValue::push_element(JsonValue value) {
    if (m_kind == JsonKind::Null)
        m_kind = JsonKind::Array;
    if (m_kind == JsonKind::Array)
        m_elements.push_back(std::move(value));
}

void JsonValue::push_member(std::string key, JsonValue value) {
    if (m_kind == JsonKind::Null)
        m_kind = JsonKind::Object;
    if (m_kind == JsonKind::Object)
        m_members.push_back({std::move(key), std::move(value)});
}

std::optional<JsonValue> json_parse_prefix(std::string_view text, std::size_t* end,
                                           JsonLimits limits) {
    // The bound applies to the whole text, including whatever follows the value.
    if (text.size() > limits.max_bytes)
        return std::nullopt;
    Reader reader(text, limits.max_depth);
    std::optional<JsonValue> value = reader.value(0);
    if (value && end != nullptr)
        *end = reader.at();
    return value;
}

std::optional<JsonValue> json_parse(std::string_view text, JsonLimits limits) {
    std::size_t end = 0;
    std::optional<JsonValue> value = json_parse_prefix(text, &end, limits);
    if (!value)
        return std::nullopt;
    // Blanks after the value are allowed; anything else makes the whole text fail.
    while (end < text.size() && is_blank(text[end]))
        ++end;
    if (end != text.size())
        return std::nullopt;
    return value;
}

std::optional<JsonValue> json_object_after(std::string_view text, std::string_view marker,
                                           JsonLimits limits) {
    // An empty marker would match at every offset, so it gives nothing.
    if (marker.empty())
        return std::nullopt;
    // A script may name the object before it assigns it: the first few mentions are tried in
    // turn, each past the one before.
    constexpr int kMentionsTried = 8;
    int tried = 0;
    // Each next search starts past the whole marker, so mentions never overlap; at most eight are
    // tried.
    for (std::size_t found = text.find(marker);
         found != std::string_view::npos && tried < kMentionsTried;
         found = text.find(marker, found + marker.size()), ++tried) {
        // The brace is searched for from the end of this mention and need not follow it directly.
        const std::size_t brace = text.find('{', found + marker.size());
        // No brace after this mention means none after any later mention either, so the search
        // ends.
        if (brace == std::string_view::npos)
            return std::nullopt;
        // The limit bounds the object, not the page around it.
        std::string_view rest = text.substr(brace);
        // Cutting to max_bytes lets json_parse_prefix accept the prefix; an object longer than the
        // bound then fails as unterminated.
        if (rest.size() > limits.max_bytes)
            rest = rest.substr(0, limits.max_bytes);
        if (std::optional<JsonValue> value = json_parse_prefix(rest, nullptr, limits))
            return value;
    }
    return std::nullopt;
}

}  // namespace tovrel::text
