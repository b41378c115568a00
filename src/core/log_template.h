#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Log lines as data: each area keeps its activity-log sentences as whole templates in one table,
// next to the code that writes them, and one function fills them in. A template marks its
// arguments as {1} to {9}, which no log sentence holds as text; a placeholder may stand more
// than once.

namespace tovrel {

/// A whole number that an argument writes in decimal; a bool or a char is not one.
template <typename T>
concept LogNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

/// One argument of a template: text, or a whole number written in decimal. Text is held as a
/// view, so it must outlive the call that fills the template (a temporary does: it lives to the
/// end of the statement).
class LogArg {
public:
    LogArg(std::string_view text) : m_text(text) {}
    LogArg(const std::string& text) : m_text(text) {}
    LogArg(const char* text) : m_text(text) {}
    template <LogNumber Number>
    LogArg(Number value) : m_number(std::to_string(value)), m_is_number(true) {}

    /// The text that stands in for the placeholder.
    std::string_view text() const { return m_is_number ? std::string_view(m_number) : m_text; }

private:
    std::string_view m_text;
    std::string m_number;
    bool m_is_number = false;
};

/// One row of an area's table: the kind of line, how many arguments it takes, its template.
template <typename Kind>
struct LogTemplate {
    Kind kind;
    int takes;
    std::string_view text;
};

/// The template with {n} replaced by the text of args[n-1]. Arguments are inserted as they are,
/// never searched for placeholders themselves. A placeholder without an argument stays in the
/// line as written ("{3}"), so a call that passes too few shows itself in the log; arguments
/// beyond the highest placeholder are ignored. Any other brace is ordinary text.
std::string fill_template(std::string_view pattern, std::span<const LogArg> args);
/// The same, for arguments written in place.
inline std::string fill_template(std::string_view pattern, std::initializer_list<LogArg> args) {
    return fill_template(pattern, std::span<const LogArg>(args.begin(), args.size()));
}

/// True when the placeholders of the template are exactly {1} to {takes}, each at least once.
bool placeholders_match(std::string_view pattern, int takes);

/// True when row i of the table is the row of kind i, so a kind finds its row by position.
template <typename Kind, std::size_t N>
constexpr bool kinds_in_order(const LogTemplate<Kind> (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].kind) != i) {
            return false;
        }
    }
    return true;
}

/// The template of a kind in its table; empty for a kind the table lacks.
template <typename Kind, std::size_t N>
constexpr std::string_view template_for(const LogTemplate<Kind> (&table)[N], Kind kind) {
    const auto at = static_cast<std::size_t>(kind);
    return at < N ? table[at].text : std::string_view();
}

/// A kind of log line: an enum whose area declares `log_template(kind)` beside its table.
template <typename Kind>
concept LogKind = std::is_enum_v<Kind> && requires(Kind kind) {
    { log_template(kind) } -> std::convertible_to<std::string_view>;
};

/// The text of a line of that kind (after the time stamp), its template filled with args.
template <LogKind Kind>
std::string log_text(Kind kind, std::initializer_list<LogArg> args) {
    return fill_template(log_template(kind), args);
}

}  // namespace tovrel
