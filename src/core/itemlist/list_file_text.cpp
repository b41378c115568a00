#include "core/itemlist/list_file_text.h"

#include "core/text/codepage.h"
#include "core/text/utf8_scan.h"

namespace tovrel::itemlist {
namespace {

constexpr std::string_view kSeparator = "||";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kGbkFullWidthSpace = "\xA1\xA1";

ListFileEncoding encoding_of(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) {
        return ListFileEncoding::Utf8;
    }
    // Plain ASCII is both. Short GBK titles are often valid UTF-8 too ("女装" is C5 AE D7 B0):
    // GBK lead bytes C2–DF before trail bytes A1–BF read as two-byte sequences. Chinese in UTF-8
    // is made of three-byte sequences, so a file is read as UTF-8 only when those outnumber the
    // two-byte ones; the lists this program writes stay GBK when read back.
    const bool ascii = text::utf8::ascii_prefix_length(bytes) == bytes.size();
    const bool valid = text::utf8::first_invalid(bytes) == bytes.size();
    if (ascii || !valid) {
        return ListFileEncoding::Gbk;
    }
    std::size_t two_byte = 0;
    std::size_t longer = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xC0 && byte < 0xE0) {
            ++two_byte;
        } else if (byte >= 0xE0) {
            ++longer;
        }
    }
    return longer > two_byte ? ListFileEncoding::Utf8 : ListFileEncoding::Gbk;
}

// A UTF-8 line keeps its NUL bytes, as a GBK line does; invalid sequences become U+FFFD.
std::string utf8_line_text(std::string_view line) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nul = line.find('\0', start);
        out += text::sanitize_utf8(line.substr(start, nul - start));
        if (nul == std::string_view::npos) {
            return out;
        }
        out += '\0';
        start = nul + 1;
    }
}

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The GBK encoding ends a text at a NUL; cutting there first keeps what follows from the rules.
std::string_view before_nul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Title, id and price: nothing in them may form a separator or end the line.
std::string plain_field(std::string_view text) {
    text = before_nul(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += ' ';
        } else if (c != '|' || !out.ends_with('|')) {
            out += c;
        }
    }
    if (out.ends_with('|')) {
        out.pop_back();
    }
    return out;
}

// The address keeps its meaning: a percent-encoded character addresses the same page.
std::string address_field(std::string_view text) {
    text = before_nul(text);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '|':
                out += "%7C";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Every line ends in CR LF, so only the start of the text can hold spaces to remove; the start
// of GBK bytes is always the start of a character.
std::string_view without_leading_spaces(std::string_view bytes) {
    while (true) {
        if (bytes.starts_with(' ')) {
            bytes.remove_prefix(1);
        } else if (bytes.starts_with(kGbkFullWidthSpace)) {
            bytes.remove_prefix(kGbkFullWidthSpace.size());
        } else {
            return bytes;
        }
    }
}

}  // namespace

std::vector<std::string> split_list_line(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t found = line.find(kSeparator, start);
        if (found == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            break;
        }
        fields.emplace_back(line.substr(start, found - start));
        start = found + kSeparator.size();
    }
    if (fields.size() > 1 && fields.back().empty()) {
        fields.pop_back();
    }
    return fields;
}

ParsedListFile read_list_text(std::string_view bytes) {
    ParsedListFile parsed;
    parsed.encoding = encoding_of(bytes);
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    // Lines are cut on the bytes: no GBK or UTF-8 character holds a CR or LF byte, and an unread
    // line is kept exactly as the file had it.
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        const std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(end);
        std::string_view line = raw;
        if (line.ends_with('\n')) {
            line.remove_suffix(1);
        }
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Decode before splitting: "|" can be the second byte of a GBK character.
        const std::string text = parsed.encoding == ListFileEncoding::Utf8 ? utf8_line_text(line)
                                                                           : text::GbkToUtf8(line);
        std::vector<std::string> fields = split_list_line(text);
        if (fields.size() != 4) {
            if (!is_blank(line)) {
                parsed.unread.emplace_back(raw);
            }
            continue;
        }
        parsed.rows.push_back({.title = std::move(fields[0]),
                               .price = std::move(fields[2]),
                               .address = std::move(fields[3]),
                               .id = std::move(fields[1])});
    }
    return parsed;
}

std::vector<ItemRow> parse_list_file(std::string_view bytes) {
    return read_list_text(bytes).rows;
}

ItemRow list_file_fields(const ItemRow& row) {
    return {.title = plain_field(row.title),
            .price = plain_field(row.price),
            .address = address_field(row.address),
            .id = plain_field(row.id)};
}

std::string format_list_file(const std::vector<ItemRow>& rows) {
    std::string bytes;
    for (const ItemRow& row : rows) {
        const ItemRow fields = list_file_fields(row);
        // Field by field, so that a stray NUL in one value cannot cut off the rest of the file.
        bytes.append(text::Utf8ToGbk(fields.title)).append(kSeparator);
        bytes.append(text::Utf8ToGbk(fields.id)).append(kSeparator);
        bytes.append(text::Utf8ToGbk(fields.price)).append(kSeparator);
        bytes.append(text::Utf8ToGbk(fields.address)).append(kLineBreak);
    }
    return std::string(without_leading_spaces(bytes));
}

}  // namespace tovrel::itemlist
