// The JSON reader and the gateway's envelope over any text: nothing crashes, a value read
// writes back to a text that reads as the same value, strings of valid input stay valid, and
// a prefix ends inside its text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/json_value.h"
#include "core/web/gateway_envelope.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;

void write_string(std::string& out, std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += '"';
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes value as compact JSON with no spaces. Elements and members keep the order the value gives
// them. Bools and numbers go out as value.text() holds them, so no number is rewritten into
// another form.
void write(std::string& out, const text::JsonValue& value) {
    switch (value.kind()) {
        case text::JsonKind::Null:
            out += "null";
            return;
        case text::JsonKind::Bool:
        case text::JsonKind::Number:
            out += value.text();
            return;
        case text::JsonKind::String:
            write_string(out, value.text());
            return;
        case text::JsonKind::Array:
            out += '[';
            for (std::size_t i = 0; i < value.elements().size(); ++i) {
                if (i > 0)
                    out += ',';
                write(out, value.elements()[i]);
            }
            out += ']';
            return;
        case text::JsonKind::Object:
            out += '{';
            for (std::size_t i = 0; i < value.members().size(); ++i) {
                if (i > 0)
                    out += ',';
                write_string(out, value.members()[i].key);
                out += ':';
                write(out, value.members()[i].value);
            }
            out += '}';
            return;
    }
}

// Walks elements and members at every depth. It fails on the first string or member key that is
// not valid UTF-8.
bool strings_valid(const text::JsonValue& value) {
    if (value.kind() == text::JsonKind::String && !fuzz::valid_utf8(value.text()))
        return false;
    for (const text::JsonValue& element : value.elements()) {
        if (!strings_valid(element))
            return false;
    }
    for (const text::JsonMember& member : value.members()) {
        if (!fuzz::valid_utf8(member.key) || !strings_valid(member.value))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Two writes are compared, not two values, so anything the writer does not keep, such as
    // spacing, cannot fail the round trip.
    if (const std::optional<text::JsonValue> value = text::json_parse(input)) {
        std::string written;
        write(written, *value);
        const std::optional<text::JsonValue> again = text::json_parse(written);
        check(again.has_value(), "a value read writes back to valid JSON");
        std::string rewritten;
        write(rewritten, *again);
        check(rewritten == written, "the written value reads back as the same value");
        check(!fuzz::valid_utf8(input) || strings_valid(*value),
              "strings of valid text stay valid text");
    }

    // end starts at zero, so a prefix read that reports success but never sets it fails the end >
    // 0 check.
    std::size_t end = 0;
    if (text::json_parse_prefix(input, &end).has_value())
        check(end > 0 && end <= input.size(), "a prefix ends inside its text");

    // These two calls run only so that a crash would show; their results are not checked.
    text::json_object_after(input, "_config_");
    web::read_gateway_envelope(input);
    const web::GatewayBlockForm block = web::gateway_block_of(input);
    // A block of kind None must have an empty address; a block of any other kind may have an
    // address or not.
    check(block.kind != web::GatewayBlock::None || block.address.empty(),
          "no block names no address");
    return 0;
}
