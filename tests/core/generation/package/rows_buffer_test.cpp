/*
 * Checks the row store that the package step fills and the post-processing passes rewrite. Rows
 * keep their fields in append order, and each field carries its text and two flags. The last flag
 * marks the field as HTML. contains and contains_ignore_case search every field separately, plain
 * ones included. for_each_html_field hands only HTML fields to a callback that may rewrite them in
 * place.
 */
#include "core/generation/package/rows_buffer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

RowsBuffer two_rows() {
    RowsBuffer rows;
    // This row has three fields and the next has two, so rows need not share a length. Only the
    // middle field of each row is HTML.
    rows.append({{"Table lamp", true, false}, {"<p>one</p>", true, true}, {"7", false, false}});
    rows.append({{"cup", true, false}, {"<A HREF=\"\"x\"\">two</A>", true, true}});
    return rows;
}

TEST(RowsBuffer, KeepsRowsAndFieldsInAppendOrder) {
    auto rows = two_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.rows()[0].size(), 3u);
    EXPECT_EQ(rows.rows()[1][0].text, "cup");
    rows.clear();
    EXPECT_TRUE(rows.empty());
}

TEST(RowsBuffer, ContainsLooksAtEveryFieldWithOrWithoutCase) {
    const auto rows = two_rows();
    struct Case {
        const char* needle;
        bool with_case;
        bool ignoring_case;
    };
    const Case cases[] = {
        {"TABLE", false, true},  // only in a title, still counted
        {"href", false, true},  {"HREF", true, true},
        {"<p>", true, true},    {"lamp<p>", false, false},  // never across two fields
        {"td", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        // Matches are searched within each field on its own. "lamp<p>" would exist only across the
        // first two fields of a row, so both searches miss it.
        EXPECT_EQ(rows.contains(c.needle), c.with_case);
        EXPECT_EQ(rows.contains_ignore_case(c.needle), c.ignoring_case);
    }
}

TEST(RowsBuffer, RewritesOnlyHtmlFieldsOneAtATime) {
    auto rows = two_rows();
    std::vector<std::string> seen;
    // The callback gets each text by reference, so the assignment below writes back into the
    // buffer.
    rows.for_each_html_field([&](std::string& text) {
        seen.push_back(text);
        text = "[" + text + "]";
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"<p>one</p>", "<A HREF=\"\"x\"\">two</A>"}));
    // Plain fields, such as the title and "7", must come back unchanged.
    EXPECT_EQ(rows.rows()[0][0].text, "Table lamp");
    EXPECT_EQ(rows.rows()[0][1].text, "[<p>one</p>]");
    EXPECT_EQ(rows.rows()[0][2].text, "7");
    EXPECT_EQ(rows.rows()[1][1].text, "[<A HREF=\"\"x\"\">two</A>]");
}

}  // namespace
}  // namespace tovrel::generation
