/*
 * Checks first_text_between. It tries each MarkerPair in order, cutting with TextBetween's rules,
 * and returns the first cut that FoundWhen accepts, or empty when none does. NotEmpty accepts a
 * cut of blanks. NotBlank rejects such a cut, yet still returns an accepted cut untrimmed. A
 * pair's optional third field is a start position, counted as TextBetween counts it.
 */
#include "core/text/marker_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrel::text {
namespace {

TEST(MarkerTable, FirstPairThatCutsTextOut) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<MarkerPair> pairs;
        FoundWhen found;
        std::string expected;
    };
    // Pairs are tried in this order, so a text holding both picks the <a> cut whenever that cut is
    // acceptable.
    const std::vector<MarkerPair> ab = {{"<a>", "</a>"}, {"<b>", "</b>"}};
    // clang-format off
    const Case cases[] = {
        {"first pair wins",            "<a>1</a><b>2</b>",     ab, FoundWhen::NotEmpty, "1"},
        {"an empty cut moves on",      "<a></a><b>2</b>",      ab, FoundWhen::NotEmpty, "2"},
        {"a missing marker moves on",  "<b>2</b>",             ab, FoundWhen::NotEmpty, "2"},
        {"a blank cut is not empty",   "<a> </a><b>2</b>",     ab, FoundWhen::NotEmpty, " "},
        {"a blank cut moves on when blanks are refused; the find stays untrimmed",
                                       "<a> \t</a><b> 2 </b>", ab, FoundWhen::NotBlank, " 2 "},
        {"nothing found",              "<c>3</c>",             ab, FoundWhen::NotEmpty, ""},
        {"empty table",                "<a>1</a>",             {}, FoundWhen::NotEmpty, ""},
        {"a start position hides what stands before it",
                                       "<a>1</a>xx<a>2</a>",   {{"<a>", "</a>", 3}},
                                                                   FoundWhen::NotEmpty, "2"},
        {"markers read as TextBetween reads them",
                                       "Title:\"x\"",          {{"title:#引号", "#引号"}},
                                                                   FoundWhen::NotEmpty, "x"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result stands for nothing found, because an empty cut never ends the search
        // under either FoundWhen.
        EXPECT_EQ(first_text_between(c.text, c.pairs, c.found), c.expected);
    }
}

}  // namespace
}  // namespace tovrel::text
