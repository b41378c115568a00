// The marker helpers over any text and markers: cuts are pieces of the text that never split a
// character, splits join back to the text, replacements agree with a plain model.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/json_unescape.h"
#include "core/text/literal_replace.h"
#include "core/text/marker_table.h"
#include "core/text/markers.h"
#include "core/text/split.h"
#include "core/text/text_between_all.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

// Puts separator between neighbouring pieces and never at either end, so one piece gives that
// piece alone and no pieces give an empty text.
std::string join(const auto& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += pieces[i];
    }
    return out;
}

// Only ASCII letters fold, and both sides are lowered whole, so texts of different lengths never
// compare equal.
bool ascii_equal_ignore_case(std::string_view a, std::string_view b) {
    return text::ascii_lower(a) == text::ascii_lower(b);
}

// The replacement model: left to right, no overlap, replacements never searched again.
std::string model_replace(std::string_view text, std::string_view from, std::string_view to,
                          bool ignore_case) {
    // An empty needle would match at every place without moving i forward, so the model gives the
    // text back unchanged.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t i = 0;
    // For example, text "aaa", from "aa" and to "b": the match at 0 writes "b" and moves i to 2,
    // then "a" is copied, giving "ba" and not "bb".
    while (i < text.size()) {
        if (i + from.size() <= text.size() &&
            (ignore_case ? ascii_equal_ignore_case(text.substr(i, from.size()), from)
                         : text.substr(i, from.size()) == from)) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

void check_cuts(std::string_view text, std::string_view left, std::string_view right,
                std::size_t start) {
    const bool valid = fuzz::valid_utf8(text);
    // TextBefore sits at indexes 1 and 2 and TextAfterLast at 4 and 5, each with false and then
    // true; the prefix and suffix checks below depend on these positions.
    const std::array cuts = {
        text::TextBetween(text, left, right, start), text::TextBefore(text, left, start, false),
        text::TextBefore(text, left, start, true),   text::TextBetweenOpen(text, left, right),
        text::TextAfterLast(text, left, false),      text::TextAfterLast(text, left, true),
    };
    for (const std::string& cut : cuts) {
        check(fuzz::is_piece_of(cut, text), "a cut is a piece of the text");
        check(!valid || fuzz::valid_utf8(cut), "a cut of valid text never splits a character");
    }
    check(text.starts_with(cuts[1]) && text.starts_with(cuts[2]), "TextBefore is a prefix");
    check(text.ends_with(cuts[4]) && text.ends_with(cuts[5]), "TextAfterLast is a suffix");

    // The modulo lets the start run from 0 to one past the end. For example, a text of 3 bytes and
    // a start of 204 give 204 % 5 = 4.
    const std::size_t found = text::find_ignore_case(text, left, start % (text.size() + 2));
    if (found != std::string_view::npos) {
        check(found + left.size() <= text.size() &&
                  ascii_equal_ignore_case(text.substr(found, left.size()), left),
              "find_ignore_case finds the needle");
    }
    // The length the text has in GBK may be at most twice its byte count.
    check(text::TextByteLength(text) <= text.size() * 2, "a GBK length is at most two per byte");
}

void check_splits(std::string_view text, std::string_view separator) {
    if (!separator.empty()) {
        // Only the first byte of the separator is used here. Splitting "a,b," at ',' gives "a",
        // "b" and "", so two separators give three pieces, empty ones included.
        const auto pieces = text::split(text, separator[0]);
        check(join(pieces, separator.substr(0, 1)) == text, "split at a byte joins back");
        std::size_t separators = 0;
        for (const char c : text) {
            separators += c == separator[0];
        }
        check(pieces.size() == separators + 1, "n separators give n + 1 pieces");
    }
    // This also runs when the separator is empty, and that split must still join back.
    const auto pieces = text::split(text, separator);
    check(join(pieces, separator) == text, "split at a text joins back");
}

void check_replacements(std::string_view text, std::string_view from, std::string_view to) {
    // A case-blind match never starts or ends inside a character, which the plain model does
    // not know; on valid text no match could anyway.
    if (!fuzz::valid_utf8(text) || !fuzz::valid_utf8(from)) {
        // Text or a needle that is not valid UTF-8 still goes through both calls, but only to
        // catch a crash.
        text::replace_every(text, from, to);
        text::replace_every_ignore_case(text, from, to);
        return;
    }
    check(text::replace_every(text, from, to) == model_replace(text, from, to, false),
          "replace_every agrees with the model");
    check(text::replace_every_ignore_case(text, from, to) == model_replace(text, from, to, true),
          "replace_every_ignore_case agrees with the model");
}

void check_marker_table(std::string_view text, std::string_view a, std::string_view b,
                        std::string_view c) {
    // The middle pair is built with a third argument of 3. All three markers come from the input,
    // so the pairs can hold empty or repeated markers.
    const std::array pairs = {text::MarkerPair{a, b}, text::MarkerPair{b, c, 3},
                              text::MarkerPair{c, a}};
    const std::string first = text::first_text_between(text, pairs);
    std::string expected;
    // The expected result tries each pair in order and keeps the first cut that is not empty; the
    // result stays empty when none cuts.
    for (const auto& pair : pairs) {
        expected = text::text_between(text, pair);
        if (!expected.empty()) {
            break;
        }
    }
    check(first == expected, "first_text_between takes the first pair that cuts");
    const std::string blank = text::first_text_between(text, pairs, text::FoundWhen::NotBlank);
    // With NotBlank, the result is either empty or a text that still has something left after
    // trim.
    check(blank.empty() || !text::trim(blank).empty(), "NotBlank never gives a blank text");
}

void check_json(std::string_view value) {
    const std::string out = text::json_unescape(value);
    if (fuzz::valid_utf8(value)) {
        check(fuzz::valid_utf8(out), "unescaping valid text gives valid text");
    }
    if (value.find('\\') == std::string_view::npos) {
        check(out == value, "a value without escapes stays as it is");
    }
    // Unescaping may shrink the value or keep its length, but it may never make it longer.
    check(out.size() <= value.size(), "an escape never grows past its own length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto part = fuzz::parts(data, size, 4);
    const std::string_view text = part[0];
    const std::string_view left = part[1];
    const std::string_view right = part[2];
    // The start is the first byte of part 3, from 0 to 255. It is 1 when part 3 is empty.
    const std::size_t start = part[3].empty() ? 1 : static_cast<unsigned char>(part[3][0]);

    check_cuts(text, left, right, start);
    // The left marker is also the split separator and the needle to replace, and the right marker
    // is also the replacement text.
    check_splits(text, left);
    check_replacements(text, left, right);
    // Part 3 is the start byte above and also the third marker here.
    check_marker_table(text, left, right, part[3]);
    // The whole text is unescaped as if it were the body of a JSON string.
    check_json(text);

    // The line-wise cut-all runs a pattern per call: keep its texts short.
    if (text.size() <= 4096 && left.size() <= 64 && right.size() <= 64) {
        // Markers without pattern characters leave the group between them as it is.
        const bool plain = (std::string(left) + std::string(right)).find_first_of("\\()[]{}|.^$") ==
                           std::string::npos;
        // Each cut must come from the text. When the markers hold none of the listed characters, a
        // cut must also hold no line break.
        for (const std::string& cut : text::TextBetweenAll(text, left, right)) {
            check(fuzz::is_piece_of(cut, text), "TextBetweenAll cuts pieces of the text");
            check(!plain || cut.find('\n') == std::string::npos,
                  "TextBetweenAll stays on one line");
        }
    }
    return 0;
}
