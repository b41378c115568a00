/*
 * Turns journal headers and finished rows into framed records and reads them back. PayloadWriter
 * builds each payload as netstrings, PayloadReader parses it, and frame wraps it behind a
 * length-and-CRC32 line. decode_journal takes a header record first, then row records until the
 * first bad one, and returns the rows ordered by position with duplicates dropped. Each
 * encode_record must keep the exact field order its decoder reads.
 */
#include "core/generation/journal/journal_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <zlib.h>

#include "core/text/hex.h"

namespace tovrel::generation {
namespace {

// A record: "@<payload length> <crc32 in 8 hex digits>\n<payload>\n". The payload is a list
// of netstrings ("<length>:<bytes>,"), its first one naming the record's kind.
constexpr char kRecordMark = '@';
// The first netstring of every payload; a decoder rejects a payload whose first field differs from
// the one it expects.
constexpr std::string_view kHeaderKind = "tovrel-journal-1";
constexpr std::string_view kRowKind = "row";
// A length line longer than this is no record of ours.
constexpr std::size_t kMaxFrameLine = 32;

// CRC32 as zlib computes it, seeded with crc32(0, Z_NULL, 0); feeding 1 GiB chunks gives the same
// value as one call.
std::uint32_t checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a length of uInt; a payload is far below 4 GB, but feed it in pieces anyway.
    while (!bytes.empty()) {
        const auto piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
        bytes.remove_prefix(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

// Always eight lowercase hex digits, zero-padded, most significant first: for 0x1F the loop puts
// 'f' at index 7 and '1' at index 6, giving "0000001f".
std::string hex8(std::uint32_t value) {
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = text::kHexLower[value & 0xF];
        value >>= 4;
    }
    return out;
}

// For the six-byte payload "3:row," this gives "@6 ", its eight-digit checksum, a newline, the
// payload and a closing newline.
std::string frame(const std::string& payload) {
    return std::string(1, kRecordMark) + std::to_string(payload.size()) + ' ' +
           hex8(checksum(payload)) + '\n' + payload + '\n';
}

// Appends netstrings: add("row") appends "3:row,". Lengths count bytes, so text holding ':', ','
// or newlines survives.
class PayloadWriter {
public:
    void add(std::string_view text) {
        m_bytes += std::to_string(text.size());
        m_bytes += ':';
        m_bytes += text;
        m_bytes += ',';
    }
    void add_number(std::size_t number) { add(std::to_string(number)); }
    void add_path(const std::filesystem::path& path) { add(path.string()); }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class PayloadReader {
public:
    explicit PayloadReader(std::string_view bytes) : m_rest(bytes) {}

    // Reads one netstring and moves past it. It fails without consuming anything when there is no
    // colon, the length is empty or not all digits, too few bytes follow, or no ',' closes the
    // text.
    bool next(std::string* out) {
        const auto colon = m_rest.find(':');
        std::size_t length = 0;
        if (colon == std::string_view::npos || colon == 0 ||
            std::from_chars(m_rest.data(), m_rest.data() + colon, length).ptr !=
                m_rest.data() + colon ||
            m_rest.size() - colon - 1 < length + 1 || m_rest[colon + 1 + length] != ',') {
            return false;
        }
        out->assign(m_rest.substr(colon + 1, length));
        // Drops the digits, the colon, the text and the comma: for "3:row," the colon is at 1, so
        // 1 + 2 + 3 = 6 bytes go.
        m_rest.remove_prefix(colon + 2 + length);
        return true;
    }
    // A number must be non-empty and all decimal digits, so "" or "12x" fails, although the
    // netstring has already been consumed.
    bool next(std::size_t* out) {
        std::string text;
        return next(&text) && !text.empty() &&
               std::from_chars(text.data(), text.data() + text.size(), *out).ptr ==
                   text.data() + text.size();
    }
    bool next(std::filesystem::path* out) {
        std::string text;
        if (!next(&text)) {
            return false;
        }
        *out = text;
        return true;
    }
    bool at_end() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

// The payload of the next whole record at the front of bytes, which then moves past it.
std::optional<std::string_view> next_payload(std::string_view& bytes) {
    if (bytes.empty() || bytes.front() != kRecordMark) {
        return std::nullopt;
    }
    const auto line_end = bytes.find('\n');
    if (line_end == std::string_view::npos || line_end > kMaxFrameLine) {
        return std::nullopt;
    }
    const std::string_view line = bytes.substr(1, line_end - 1);
    const auto space = line.find(' ');
    std::size_t length = 0;
    // The line must be digits, one space, then exactly eight characters; the digits give the
    // payload length.
    if (space == std::string_view::npos || line.size() - space - 1 != 8 ||
        std::from_chars(line.data(), line.data() + space, length).ptr != line.data() + space) {
        return std::nullopt;
    }
    const std::size_t start = line_end + 1;
    // The whole payload and its closing newline must be present, so a record cut short by a kill
    // fails here.
    if (bytes.size() - start < length + 1 || bytes[start + length] != '\n') {
        return std::nullopt;
    }
    const std::string_view payload = bytes.substr(start, length);
    // Compared as text with hex8, so the stored checksum must be the same eight lowercase digits;
    // any changed payload byte fails here.
    if (hex8(checksum(payload)) != line.substr(space + 1)) {
        return std::nullopt;
    }
    bytes.remove_prefix(start + length + 1);
    return payload;
}

int variant_number(PackageVariant variant) {
    return variant == PackageVariant::Taobao4 ? 4 : 5;
}

// Reads the fields in the order encode_record(JournalHeader) writes them. The variant must be 4 or
// 5, the link handling no greater than LinkHandling::Replace, and each run row exactly four text
// fields. Nothing may follow the last row, and the package file must not be empty.
bool decode_header(std::string_view payload, JournalHeader* header) {
    PayloadReader in(payload);
    std::string kind;
    std::size_t variant = 0;
    std::size_t tables = 0;
    std::size_t links = 0;
    std::size_t count = 0;
    if (!in.next(&kind) || kind != kHeaderKind || !in.next(&variant) ||
        (variant != 4 && variant != 5) || !in.next(&header->package_file) ||
        !in.next(&header->picture_folder) || !in.next(&header->list_file) || !in.next(&tables) ||
        !in.next(&links) || links > static_cast<std::size_t>(LinkHandling::Replace) ||
        !in.next(&header->link_replacement) || !in.next(&count)) {
        return false;
    }
    header->variant = variant == 4 ? PackageVariant::Taobao4 : PackageVariant::Taobao5;
    header->remove_promotion_tables = tables != 0;
    header->link_handling = static_cast<LinkHandling>(links);
    header->rows.clear();
    for (std::size_t i = 0; i < count; ++i) {
        itemlist::ItemRow row;
        if (!in.next(&row.title) || !in.next(&row.price) || !in.next(&row.address) ||
            !in.next(&row.id)) {
            return false;
        }
        header->rows.push_back(std::move(row));
    }
    return in.at_end() && !header->package_file.empty();
}

// Reads the fields in the order encode_record(JournalRow) writes them: kind, position, list index,
// id, a picture count and the names, then a field count and its flag-text pairs, with nothing
// after.
bool decode_row(std::string_view payload, JournalRow* row) {
    PayloadReader in(payload);
    std::string kind;
    std::size_t pictures = 0;
    std::size_t fields = 0;
    if (!in.next(&kind) || kind != kRowKind || !in.next(&row->position) ||
        !in.next(&row->list_index) || !in.next(&row->id) || !in.next(&pictures)) {
        return false;
    }
    for (std::size_t i = 0; i < pictures; ++i) {
        std::string name;
        if (!in.next(&name)) {
            return false;
        }
        row->pictures.push_back(std::move(name));
    }
    if (!in.next(&fields)) {
        return false;
    }
    for (std::size_t i = 0; i < fields; ++i) {
        std::string flags;
        PackageField field;
        // The flags must be exactly two bytes; only 'q' first marks the field quoted and only 'h'
        // second marks it HTML, so "--" leaves both false.
        if (!in.next(&flags) || flags.size() != 2 || !in.next(&field.text)) {
            return false;
        }
        field.quoted = flags[0] == 'q';
        field.html = flags[1] == 'h';
        row->row.push_back(std::move(field));
    }
    return in.at_end();
}

}  // namespace

std::string encode_record(const JournalHeader& header) {
    PayloadWriter out;
    out.add(kHeaderKind);
    out.add_number(static_cast<std::size_t>(variant_number(header.variant)));
    out.add_path(header.package_file);
    out.add_path(header.picture_folder);
    out.add_path(header.list_file);
    out.add_number(static_cast<std::size_t>(header.remove_promotion_tables ? 1 : 0));
    out.add_number(static_cast<std::size_t>(header.link_handling));
    out.add(header.link_replacement);
    out.add_number(header.rows.size());
    for (const auto& row : header.rows) {
        out.add(row.title);
        out.add(row.price);
        out.add(row.address);
        out.add(row.id);
    }
    return frame(out.take());
}

std::string encode_record(const JournalRow& row) {
    PayloadWriter out;
    out.add(kRowKind);
    out.add_number(row.position);
    out.add_number(row.list_index);
    out.add(row.id);
    out.add_number(row.pictures.size());
    for (const auto& name : row.pictures) {
        out.add(name);
    }
    out.add_number(row.row.size());
    for (const auto& field : row.row) {
        out.add(std::string{field.quoted ? 'q' : '-', field.html ? 'h' : '-'});
        out.add(field.text);
    }
    return frame(out.take());
}

// Returns nothing only when the first record is missing, torn or not a valid header; a later bad
// record ends the rows and sets cut_off.
std::optional<JournalContents> decode_journal(std::string_view bytes) {
    JournalContents contents;
    const auto first = next_payload(bytes);
    if (!first || !decode_header(*first, &contents.header)) {
        return std::nullopt;
    }
    while (!bytes.empty()) {
        const auto payload = next_payload(bytes);
        JournalRow row;
        // A checksummed record that does not read as a row is not ours to guess at either.
        if (!payload || !decode_row(*payload, &row)) {
            contents.cut_off = true;
            break;
        }
        contents.rows.push_back(std::move(row));
    }
    // The sort is stable, so rows sharing a position keep their recorded order and unique keeps
    // the earliest: positions 2, 0, 2 become 0, 2, 2 and then 0, 2.
    std::stable_sort(
        contents.rows.begin(), contents.rows.end(),
        [](const JournalRow& a, const JournalRow& b) { return a.position < b.position; });
    // A position recorded twice cannot come from one run; keep the first.
    contents.rows.erase(std::unique(contents.rows.begin(), contents.rows.end(),
                                    [](const JournalRow& a, const JournalRow& b) {
                                        return a.position == b.position;
                                    }),
                        contents.rows.end());
    return contents;
}

}  // namespace tovrel::generation
