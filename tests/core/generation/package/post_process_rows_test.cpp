/*
 * Checks the step that rewrites the description fields of a package's rows after the rows are
 * built. Each case builds rows with rows_of, runs PostProcessRows on a fresh FakeUi, and compares
 * the descriptions (via descriptions_of) and the log lines with what the case expects. The at_end
 * flag separates a finished run from a stop: on a stop, tables are left in place and href is
 * matched only in lower case. The last two tests check that the plain title field is never
 * rewritten. They also check that the hook made from an OptionsSnapshot reads the options only
 * when it is called.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/package/post_process_rows.h"
#include "support/fake_ui.h"
#include "support/log_lines.h"

namespace tovrel::generation {
namespace {

// These are the four log lines the passes write. A pass that runs writes its start line and then
// its done line, so a case with both passes expects all four, with the table pair first.
const std::string kTablesStart = "  根据设置，正在进行去除促销表格处理……";
const std::string kTablesDone = "  促销表格处理完毕";
const std::string kLinksStart = "  根据设置，正在进行描述超链接处理……";
const std::string kLinksDone = "  描述超链接处理完毕";

// Rows of a title field (plain) and a description field (HTML) each.
RowsBuffer rows_of(const std::vector<std::string>& descriptions, const std::string& title = "t") {
    RowsBuffer rows;
    for (const std::string& d : descriptions)
        rows.append({{title, true, false}, {d, true, true}});
    return rows;
}

std::vector<std::string> descriptions_of(const RowsBuffer& rows) {
    std::vector<std::string> out;
    for (const PackageRow& row : rows.rows())
        out.push_back(row[1].text);
    return out;
}

// Sets only the three options the passes read. The replacement defaults to empty, and the
// empty-replacement case depends on that default.
OptionControls options(bool tables, LinkHandling links, std::string replacement = "") {
    OptionControls o;
    o.remove_promotion_tables = tables;
    o.link_handling = links;
    o.link_replacement = std::move(replacement);
    return o;
}

TEST(PostProcessRows, TablesAndLinksAsTheOptionsSay) {
    struct Case {
        const char* name;
        std::vector<std::string> descriptions;
        bool at_end;
        OptionControls options;
        std::vector<std::string> expected;
        std::vector<std::string> log;
    };
    // Nested tables lose only the span from the first opening tag to the first closing one. Any
    // tag opening with "<a" goes under Remove, as the abbr case shows, while only "</a>" closings
    // go. The "$1" in a replacement is kept as written, and LinkHandling::None acts like Replace.
    const Case cases[] = {
        {"a table removed at the end",
         {"前<TABLE border=\"\"1\"\"><tr><td>促销</td></tr></table>后"},
         true,
         options(true, LinkHandling::Keep),
         {"前后"},
         {kTablesStart, kTablesDone}},
        {"a nested table leaves the outer tail",
         {"<table><tr><td><table><tr><td>x</td></tr></table>尾</td></tr></table>!"},
         true,
         options(true, LinkHandling::Keep),
         {"尾</td></tr></table>!"},
         {kTablesStart, kTablesDone}},
        {"tables stay on a stop",
         {"<table>a</table>"},
         false,
         options(true, LinkHandling::Keep),
         {"<table>a</table>"},
         {}},
        {"no table anywhere: no lines",
         {"<p>x</p>"},
         true,
         options(true, LinkHandling::Keep),
         {"<p>x</p>"},
         {}},
        {"an unclosed table stays inside its own field",
         {"前<table>未闭合", "中</table>后"},
         true,
         options(true, LinkHandling::Keep),
         {"前<table>未闭合", "中</table>后"},
         {kTablesStart, kTablesDone}},
        {"links removed, texts stay",
         {"<A HREF=\"\"x\"\">text</A><abbr>y</abbr>"},
         true,
         options(false, LinkHandling::Remove),
         {"texty</abbr>"},
         {kLinksStart, kLinksDone}},
        {"an unclosed anchor stays inside its own field",
         {"<a", "x>y</a><a href=\"\"z\"\">w</a>"},
         true,
         options(false, LinkHandling::Remove),
         {"<a", "x>yw"},
         {kLinksStart, kLinksDone}},
        {"HREF found ignoring case at the end",
         {"<a HREF=\"\"u\"\">t</a>"},
         true,
         options(false, LinkHandling::Replace, "http://mine/"),
         {"<a href=\"\"http://mine/\"\">t</a>"},
         {kLinksStart, kLinksDone}},
        {"HREF not found on a stop: case respected",
         {"<a HREF=\"\"u\"\">t</a>"},
         false,
         options(false, LinkHandling::Replace, "http://mine/"),
         {"<a HREF=\"\"u\"\">t</a>"},
         {}},
        {"links replaced on a stop, anchors without href untouched",
         {"<a href=\"\"http://x/\"\">t</a><a name=\"\"n\"\">u</a>", "<a href=\"\"y\"\">v</a>"},
         false,
         options(false, LinkHandling::Replace, "http://mine/?a=1&b=$1"),
         {"<a href=\"\"http://mine/?a=1&b=$1\"\">t</a><a name=\"\"n\"\">u</a>",
          "<a href=\"\"http://mine/?a=1&b=$1\"\">v</a>"},
         {kLinksStart, kLinksDone}},
        {"an empty replacement leaves empty values",
         {"<a href=\"\"x\"\">t</a>"},
         true,
         options(false, LinkHandling::Replace),
         {"<a href=\"\"\"\">t</a>"},
         {kLinksStart, kLinksDone}},
        {"a quote in the replacement is doubled like the field's own",
         {"<a href=\"\"x\"\">t</a>"},
         true,
         options(false, LinkHandling::Replace, "a\"b"),
         {"<a href=\"\"a\"\"b\"\">t</a>"},
         {kLinksStart, kLinksDone}},
        {"no radio button selected replaces",
         {"<a href=\"\"x\"\">t</a>"},
         true,
         options(false, LinkHandling::None, "z"),
         {"<a href=\"\"z\"\">t</a>"},
         {kLinksStart, kLinksDone}},
        {"links kept",
         {"<a href=\"\"x\"\">t</a>"},
         true,
         options(true, LinkHandling::Keep),
         {"<a href=\"\"x\"\">t</a>"},
         {}},
        {"tables first, then links",
         {"<table><a href=\"\"x\"\">t</a></table><a href=\"\"y\"\">u</a>"},
         true,
         options(true, LinkHandling::Remove),
         {"u"},
         {kTablesStart, kTablesDone, kLinksStart, kLinksDone}},
    };
    // A fresh FakeUi per case keeps each log comparison to that case's own lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeUi ui;
        RowsBuffer rows = rows_of(c.descriptions);
        // The log lines appear only when the buffer holds something to work on, as the no-table,
        // kept-link and case-respecting stop cases show by expecting no lines.
        PostProcessRows(rows, c.at_end, c.options, ActivityLog(ui));
        EXPECT_EQ(descriptions_of(rows), c.expected);
        EXPECT_EQ(test::log_texts(ui), c.log);
    }
}

TEST(PostProcessRows, PlainFieldsAreNotRewritten) {
    test::FakeUi ui;
    // Here the title, not the description, holds both an anchor and a table, so any change to
    // field 0 would come from a pass touching plain fields.
    RowsBuffer rows = rows_of({"<p>x</p>"}, "<a href=\"\"t\"\">标题</a><table>x</table>");
    PostProcessRows(rows, true, options(true, LinkHandling::Remove), ActivityLog(ui));
    EXPECT_EQ(rows.rows()[0][0].text, "<a href=\"\"t\"\">标题</a><table>x</table>");
}

TEST(PostProcessRows, TheHookReadsTheOptionsWhenThePackageIsWritten) {
    test::FakeUi ui;
    OptionsSnapshot snapshot;
    snapshot.set(options(false, LinkHandling::Keep));
    // The hook is made while links are still set to Keep, and the update below then changes them
    // to Replace before the hook runs.
    const PostProcessRowsHook hook = make_post_process_rows_hook(snapshot, ui);
    snapshot.update([](OptionControls& o) {
        o.link_handling = LinkHandling::Replace;
        o.link_replacement = "http://late/";
    });
    RowsBuffer rows = rows_of({"<a href=\"\"x\"\">t</a>"});
    // The replaced href shows that the hook read the snapshot at call time, not when it was made.
    hook(rows, true);
    EXPECT_EQ(descriptions_of(rows),
              std::vector<std::string>{"<a href=\"\"http://late/\"\">t</a>"});
    EXPECT_EQ(test::log_texts(ui), (std::vector<std::string>{kLinksStart, kLinksDone}));
}

}  // namespace
}  // namespace tovrel::generation
