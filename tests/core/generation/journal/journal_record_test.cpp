/*
 * Checks that journal records read back exactly as they were written. The bytes are built by
 * joining encode_record outputs: one header record, then row records. decode_journal turns them
 * into the header, the rows in package order and a cut_off flag. The tests then shorten or corrupt
 * the last record and check that every whole record before the damage is kept and the cut is
 * flagged. Input whose first whole record is not a header decodes to no value.
 */
#include "core/generation/journal/journal_record.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

// The paths are non-ASCII and the replacement link holds a comma, a colon and a query. The second
// row has only its id, so empty fields must also survive the round trip.
JournalHeader sample_header() {
    return JournalHeader{
        .variant = PackageVariant::Taobao4,
        .package_file = "/tmp/包/shop.csv",
        .picture_folder = "/tmp/包/shop",
        .list_file = "/tmp/items.txt",
        .remove_promotion_tables = true,
        .link_handling = LinkHandling::Replace,
        .link_replacement = "http://shop.example/?a=1,2:3",
        .rows = {{"宝贝一", "12.50", "http://item.example/1", "520000000001"},
                 {"", "", "", "520000000002"}},
    };
}

// Fields with every character that could confuse a reader of the record: separators of the
// record itself, line breaks, quotes, a NUL.
JournalRow sample_row(std::size_t position) {
    // position also sets list_index and the id, so rows 0, 1 and 2 differ in all three; e.g.
    // position 1 gives id 520000000002.
    return JournalRow{
        .position = position,
        .list_index = position,
        .id = "52000000000" + std::to_string(position + 1),
        .pictures = {"abc.tbi", "宝贝一/0f1e.jpg"},
        .row = {{"标题 \"\"引号\"\"", true, false},
                {"<p>1:2,3\r\n@9 00000000\n</p>" + std::string(1, '\0'), true, true},
                {"", false, false}},
    };
}

TEST(JournalRecordTest, RecordsReadBackAsWritten) {
    const std::string bytes = encode_record(sample_header()) + encode_record(sample_row(1)) +
                              encode_record(sample_row(0));
    const auto contents = decode_journal(bytes);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->header, sample_header());
    ASSERT_EQ(contents->rows.size(), 2u);
    // In package order, whichever finished first on the disk.
    EXPECT_EQ(contents->rows[0], sample_row(0));
    EXPECT_EQ(contents->rows[1], sample_row(1));
    // Every record here is whole, so nothing is reported as cut off.
    EXPECT_FALSE(contents->cut_off);
}

TEST(JournalRecordTest, ACutOffOrDamagedLastRecordIsLeftOut) {
    const std::string head = encode_record(sample_header()) + encode_record(sample_row(0));
    const std::string last = encode_record(sample_row(1));
    std::string flipped = last;
    // Flipping the lowest bit of the middle byte keeps the record's length, so only its content
    // check can catch the change.
    flipped[flipped.size() / 2] ^= 0x01;
    std::string bad_sum = last;
    // Sets the first character after the first space, which this case treats as the checksum, to
    // '0' or '1', whichever differs from what was there.
    bad_sum[bad_sum.find(' ') + 1] = bad_sum[bad_sum.find(' ') + 1] == '0' ? '1' : '0';
    struct Case {
        const char* name;
        std::string tail;
    };
    // The first five tails stop at different points of one record: one byte, five bytes, the end
    // of the first line, half of it, and all but its last byte.
    const Case cases[] = {
        {"only the mark", last.substr(0, 1)},
        {"inside the length line", last.substr(0, 5)},
        {"after the length line", last.substr(0, last.find('\n') + 1)},
        {"inside the payload", last.substr(0, last.size() / 2)},
        {"without the closing line break", last.substr(0, last.size() - 1)},
        {"a flipped bit in the payload", flipped},
        {"a wrong checksum", bad_sum},
        {"bytes that are no record", "garbage\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto contents = decode_journal(head + c.tail);
        ASSERT_TRUE(contents.has_value());
        ASSERT_EQ(contents->rows.size(), 1u);
        EXPECT_EQ(contents->rows[0], sample_row(0));
        EXPECT_TRUE(contents->cut_off);
    }
    // Whole records after a damaged one are not trusted either.
    const auto after = decode_journal(head + last.substr(0, 9) + encode_record(sample_row(2)));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->rows.size(), 1u);
}

TEST(JournalRecordTest, NoWholeHeaderIsNoJournal) {
    const std::string header = encode_record(sample_header());
    // An empty input, a header one byte short, and a row with no header before it each give no
    // value rather than an empty journal.
    EXPECT_FALSE(decode_journal("").has_value());
    EXPECT_FALSE(decode_journal(header.substr(0, header.size() - 1)).has_value());
    EXPECT_FALSE(decode_journal(encode_record(sample_row(0))).has_value());
}

}  // namespace
}  // namespace tovrel::generation
