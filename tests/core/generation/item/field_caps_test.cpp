/*
 * Tests cap_record_fields, which cuts each record field longer than its byte cap in place. It
 * returns one entry per cut field, holding the name, the byte count before the cut and the cap. A
 * cut lands on a whole UTF-8 character and never between the two quotes of a doubled quote. Fields
 * at or under their cap stay byte for byte the same. The last test checks the log line that names
 * a cut.
 */
#include "core/generation/item/field_caps.h"

#include <string>

#include <gtest/gtest.h>

#include "core/generation/item/item_log.h"

namespace tovrel::generation {
namespace {

// Concatenates the piece the given number of times; zero times gives an empty string.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(FieldCaps, RealFieldsAreLeftAsTheyAre) {
    ItemRecord record;
    record.title = "2015夏新品 名媛印花修身连衣裙 \"\"气质\"\"款";
    // About 8000 copies of a description paragraph, which still fits its cap; no field is named
    // and nothing changes.
    record.description = repeat("<p><img src=\"http://img.example/a.jpg\">说明</p>", 8000);
    const ItemRecord before = record;
    EXPECT_TRUE(cap_record_fields(record).empty());
    EXPECT_EQ(record.title, before.title);
    EXPECT_EQ(record.description, before.description);
}

TEST(FieldCaps, AnOverlongTitleIsCutOnAWholeCharacterAndNamed) {
    ItemRecord record;
    record.title = "a" + repeat("连衣裙", 1000);  // 9001 bytes
    const auto cut = cap_record_fields(record);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].name, "title");
    EXPECT_EQ(cut[0].bytes, 9001u);
    EXPECT_EQ(cut[0].cap, field_cap("title"));
    EXPECT_EQ(field_cap("title"), 1024u);
    // 1 + 341 characters of 3 bytes: the next one would pass the cap.
    EXPECT_EQ(record.title, "a" + repeat("连衣裙", 1000).substr(0, 1023));
    // The cut title now fits, so a second pass names nothing: capping twice changes nothing more.
    EXPECT_TRUE(cap_record_fields(record).empty());
}

// The subtitle cap is 1024 here. With 1023 x's the pair ends at byte 1025, and keeping one quote
// would split it, so both go and 1023 bytes remain. With 1022 x's the pair ends exactly at 1024
// and is kept.
TEST(FieldCaps, ADoubledQuoteIsNeverSplit) {
    ItemRecord record;
    record.subtitle = repeat("x", 1023) + "\"\"" + repeat("y", 10);
    ASSERT_EQ(cap_record_fields(record).size(), 1u);
    EXPECT_EQ(record.subtitle, repeat("x", 1023));
    record.subtitle = repeat("x", 1022) + "\"\"" + repeat("y", 10);
    ASSERT_EQ(cap_record_fields(record).size(), 1u);
    EXPECT_EQ(record.subtitle, repeat("x", 1022) + "\"\"");
}

// A description one byte over is cut, and a wireless description exactly at its cap is kept, so
// the cap is inclusive. skuProps at twice its cap is cut too. The entries follow field order:
// description, then skuProps.
TEST(FieldCaps, EveryFieldOverItsCapIsCutInOnePass) {
    ItemRecord record;
    record.description = std::string(field_cap("description") + 1, 'd');
    record.wireless_desc = std::string(field_cap("wireless_desc"), 'w');
    record.skuProps = std::string(field_cap("skuProps") * 2, 's');
    const auto cut = cap_record_fields(record);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].name, "description");
    EXPECT_EQ(cut[1].name, "skuProps");
    EXPECT_EQ(record.description.size(), field_cap("description"));
    EXPECT_EQ(record.wireless_desc.size(), field_cap("wireless_desc"));
    EXPECT_EQ(record.skuProps.size(), field_cap("skuProps"));
}

// The log arguments are worker, row, total, field name, bytes before the cut and cap.
TEST(FieldCaps, TheLogLineNamesFieldLengthAndCap) {
    EXPECT_EQ(log_text(ItemLog::FieldCut, {2, 3, 5, "title", 9001, 1024}),
              "线程：2  第：3/5 个宝贝 title 过长（9001 字节），只保留前 1024 字节");
}

}  // namespace
}  // namespace tovrel::generation
