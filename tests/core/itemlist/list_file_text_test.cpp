/*
 * Tests the text form of an item list, where each line holds title, id, price and address joined
 * by a double bar and every written line ends in CR LF. split_list_line cuts one line into fields.
 * parse_list_file and read_list_text read whole byte strings into ItemRow values, and
 * read_list_text also returns the lines it could not read and the encoding it chose.
 * format_list_file writes rows back out. list_file_fields gives the row that a written row reads
 * back as, and the round-trip test checks it against format followed by read. Each table case runs
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "core/itemlist/list_file_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::itemlist {
namespace {

using namespace std::string_literals;

// The parameters come in file order (title, id, price, address), but designated initializers must
// follow ItemRow's member declaration order, which puts id last, so the two orders differ.
ItemRow row(std::string title, std::string id, std::string price, std::string address) {
    return {.title = std::move(title),
            .price = std::move(price),
            .address = std::move(address),
            .id = std::move(id)};
}

// The separator is exactly "||", taken left to right. In "a|b||1|||2||u" the first two bars of
// "|||" separate, which leaves "|2" as a field. Only a single empty field after a final separator
// is dropped, so "a||1||2||||" still gives four fields with an empty last one.
TEST(ListFileTextTest, SplitsAtEveryDoubleBar) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"four fields", "a||1||2||u", {"a", "1", "2", "u"}},
        {"empty field between separators counts", "a||1||||u", {"a", "1", "", "u"}},
        {"empty first field counts", "||1||2||u", {"", "1", "2", "u"}},
        {"empty last field after a final separator does not", "a||1||2||", {"a", "1", "2"}},
        {"only the very last empty field is dropped", "a||1||2||||", {"a", "1", "2", ""}},
        {"four fields and a final separator", "a||1||2||u||", {"a", "1", "2", "u"}},
        {"single bars stay in the field", "a|b||1|||2||u", {"a|b", "1", "|2", "u"}},
        {"no separator", "abc", {"abc"}},
        {"empty line", "", {""}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_list_line(c.line), c.fields);
    }
}

// A line becomes a row only when it splits into exactly four fields. An empty address leaves three
// fields, because the trailing empty field is dropped, so that line is skipped, as is a line with
// five fields. Lines may end in CR LF or LF, the last one may have no break, and blank lines are
// skipped. GBK bytes come back as UTF-8 text, and the split must respect GBK double-byte
// characters.
TEST(ListFileTextTest, ReadsOnlyLinesOfFourFields) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ItemRow> rows;
    };
    const Case cases[] = {
        {"field order title id price address",
         "t||1||2.5||http://x\r\n",
         {row("t", "1", "2.5", "http://x")}},
        {"empty price", "t||1||||http://x\r\n", {row("t", "1", "", "http://x")}},
        {"empty address is three fields", "t||1||2||\r\n", {}},
        {"five fields and two fields skipped",
         "a||1||2||u||v\r\nb||2\r\nc||3||4||w\r\n",
         {row("c", "3", "4", "w")}},
        {"LF only and no final line break",
         "a||1||2||u\nb||2||3||v",
         {row("a", "1", "2", "u"), row("b", "2", "3", "v")}},
        {"blank lines skipped", "\r\n\r\na||1||2||u\r\n\r\n", {row("a", "1", "2", "u")}},
        // 亅 is 81 7C in GBK: its second byte is a bar, which must not split the field.
        {"bar as a GBK trail byte", "\x81\x7C||1||2||u\r\n", {row("亅", "1", "2", "u")}},
        {"GBK title", "\xC1\xAC\xD2\xC2\xC8\xB9||7||9||u\r\n", {row("连衣裙", "7", "9", "u")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_list_file(c.bytes), c.rows);
    }
}

// Rows are written with the id second and CR LF after each line. Trimming applies to the start of
// the whole text only: the first title loses its ASCII and full-width spaces, but the second row's
// leading space stays. A NUL cuts its field short, so "a\0b" is written as "a", and the next row
// is still written.
TEST(ListFileTextTest, FormatsInFileOrderAndTrimsTheWholeText) {
    struct Case {
        const char* name;
        std::vector<ItemRow> rows;
        std::string bytes;
    };
    const Case cases[] = {
        {"id second, CR LF after every line",
         {row("a", "1", "2", "u"), row("b", "3", "", "v")},
         "a||1||2||u\r\nb||3||||v\r\n"},
        {"empty address ends in the separator", {row("a", "1", "2", "")}, "a||1||2||\r\n"},
        {"leading ASCII and full-width spaces of the text go",
         {row(" \u3000 a b", "1", "2", "u"), row(" c", "3", "4", "v")},
         "a b||1||2||u\r\n c||3||4||v\r\n"},
        {"trailing spaces before the last line break stay",
         {row("a", "1", "2", "u ")},
         "a||1||2||u \r\n"},
        {"GBK", {row("连衣裙", "7", "9", "u")}, "\xC1\xAC\xD2\xC2\xC8\xB9||7||9||u\r\n"},
        {"a NUL ends its own field, not the file",
         {row("a\0b"s, "1", "2", "u"), row("c", "3", "4", "v")},
         "a||1||2||u\r\nc||3||4||v\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_list_file(c.rows), c.bytes);
    }
}

// list_file_fields states the cleanup a row goes through when written. Runs of bars collapse to
// one bar. A trailing bar is dropped, because together with "||" it would read as a separator plus
// a stray bar. CR and LF become spaces. The address is percent-encoded instead. The id and price
// follow the title's rules.
TEST(ListFileTextTest, EveryRowReadsBackAsWritten) {
    struct Case {
        const char* name;
        ItemRow written;
        ItemRow read;
    };
    const Case cases[] = {
        {"double bar in a title becomes one bar", row("上衣||特价", "1", "2", "u"),
         row("上衣|特价", "1", "2", "u")},
        {"a run of bars becomes one bar", row("a|||b||||c", "1", "2", "u"),
         row("a|b|c", "1", "2", "u")},
        {"a bar at the end would join the separator", row("a|", "1", "2", "u"),
         row("a", "1", "2", "u")},
        {"a bar at the start stays", row("|a", "1", "2", "u"), row("|a", "1", "2", "u")},
        {"line breaks become spaces", row("a\r\nb\rc\nd", "1", "2", "u"),
         row("a b c d", "1", "2", "u")},
        // 亅 is 81 7C in GBK: its second byte and the bar after it are two bars only as bytes.
        {"a bar after a character ending in a bar byte stays", row("亅|b亅", "1", "2", "u"),
         row("亅|b亅", "1", "2", "u")},
        {"id and price follow the title's rules", row("a", "1||2\n", "9|", "u"),
         row("a", "1|2 ", "9", "u")},
        {"the address is percent-encoded", row("a", "1", "2", "http://x/?a=1||2\r\n"),
         row("a", "1", "2", "http://x/?a=1%7C%7C2%0D%0A")},
        {"a NUL ends the field before the bar rule", row("a|\0b"s, "1", "2", "u"),
         row("a", "1", "2", "u")},
    };
    // A fixed row written after each case must read back intact, with nothing left unread. This
    // shows that no case's text spilled into the next line or swallowed it.
    const ItemRow next = row("下一个", "9", "9", "u9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list_file_fields(c.written), c.read);
        const std::string bytes = format_list_file({c.written, next});
        const ParsedListFile parsed = read_list_text(bytes);
        EXPECT_EQ(parsed.rows, (std::vector<ItemRow>{c.read, next}));
        EXPECT_TRUE(parsed.unread.empty());
    }
}

// read_list_text keeps each line it cannot read as a row in unread, with its own bytes and its own
// line break. Whitespace-only lines are neither rows nor unread lines. Bytes that are valid as
// both GBK and UTF-8 are read as GBK, while the UTF-8 cases here are read as UTF-8. A byte order
// mark is removed and never kept in a row or an unread line. After a byte order mark, an invalid
// byte becomes U+FFFD and a NUL stays in its field.
TEST(ListFileTextTest, KeepsUnreadLinesAndReadsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<ItemRow> rows;
        std::vector<std::string> unread;
        ListFileEncoding encoding;
    };
    const auto gbk = ListFileEncoding::Gbk;
    const auto utf8 = ListFileEncoding::Utf8;
    const Case cases[] = {
        {"unread lines keep their bytes and their own line breaks",
         "a||1||2||u\r\nbad\r\nx||1||2\nb||2||3||v",
         {row("a", "1", "2", "u"), row("b", "2", "3", "v")},
         {"bad\r\n", "x||1||2\n"},
         gbk},
        {"a last line without a line break",
         "a||1||2||u\r\n\xC1\xAC",
         {row("a", "1", "2", "u")},
         {"\xC1\xAC"},
         gbk},
        {"blank lines hold nothing to keep",
         "\r\n \t\r\n\na||1||2||u\r\n",
         {row("a", "1", "2", "u")},
         {},
         gbk},
        {"a NUL stays in its field", "a\0b||1||2||u"s, {row("a\0b"s, "1", "2", "u")}, {}, gbk},
        {"plain ASCII", "a||1||2||u", {row("a", "1", "2", "u")}, {}, gbk},
        {"GBK", "\xC1\xAC\xD2\xC2\xC8\xB9||7||9||u\r\n", {row("连衣裙", "7", "9", "u")}, {}, gbk},
        {"GBK that is valid UTF-8 as well (女装 = C5 AE D7 B0)",
         "\xC5\xAE\xD7\xB0||7||9||u\r\n",
         {row("女装", "7", "9", "u")},
         {},
         gbk},
        {"UTF-8 with a few two-byte characters among Chinese",
         "连衣裙×2 · 新款||7||9||u\r\n",
         {row("连衣裙×2 · 新款", "7", "9", "u")},
         {},
         utf8},
        {"UTF-8 with a byte order mark, which no line keeps",
         "\xEF\xBB\xBF连衣裙||7||9||u\r\n",
         {row("连衣裙", "7", "9", "u")},
         {},
         utf8},
        {"a byte order mark before an unread line", "\xEF\xBB\xBF坏行\r\n", {}, {"坏行\r\n"}, utf8},
        {"a byte order mark before plain ASCII",
         "\xEF\xBB\xBF"
         "a||1||2||u",
         {row("a", "1", "2", "u")},
         {},
         utf8},
        {"UTF-8 without a byte order mark",
         "连衣裙||7||9||u\r\n",
         {row("连衣裙", "7", "9", "u")},
         {},
         utf8},
        {"an invalid sequence after a byte order mark",
         "\xEF\xBB\xBF"
         "a\xFF\0||1||2||u"s,
         {row("a\uFFFD\0"s, "1", "2", "u")},
         {},
         utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedListFile parsed = read_list_text(c.bytes);
        EXPECT_EQ(parsed.rows, c.rows);
        EXPECT_EQ(parsed.unread, c.unread);
        EXPECT_EQ(parsed.encoding, c.encoding);
        // parse_list_file must return the same rows as read_list_text for every case, GBK or
        // UTF-8, with or without unread lines.
        EXPECT_EQ(parse_list_file(c.bytes), c.rows);
    }
}

}  // namespace
}  // namespace tovrel::itemlist
