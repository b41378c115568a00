/*
 * Runs the picture download step against the simulator's picture servers and checks the files
 * written, the rewritten description and wireless text, the log lines and the requests made.
 * PicturesTest starts a simulator with picture routes, and run() wraps a record in an ItemJob and
 * calls DownloadPictures. Settings pick whether pictures download and how failed ones are handled.
 * An import folder changes only the written references, not where files are stored. The last test
 * covers main and sale property pictures, whose entries fill the record's picture field.
 */
#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/generation/pictures/picture_names.h"
#include "core/generation/pictures/pictures.h"
#include "core/text/digest.h"
#include "marketsim/item_catalog.h"
#include "marketsim/item_media.h"
#include "marketsim/item_pages.h"
#include "marketsim/picture_bytes.h"
#include "marketsim/picture_routes.h"
#include "support/log_lines.h"
#include "support/temp_home.h"
#include "support/web_sim.h"

namespace tovrel::generation {
namespace {

// The picture step against the simulator's picture servers.
class PicturesTest : public ::testing::Test {
protected:
    // Every test needs the simulator serving, so a failed start stops the fixture before any
    // request.
    void SetUp() override {
        ASSERT_TRUE(sim.started());
        marketsim::add_picture_routes(sim.server);
        // Picture addresses are built from this host, so each request reaches the local test
        // server.
        host = "127.0.0.1:" + std::to_string(sim.server.http_port());
        // The picture folder is created up front under the simulator's home. The title folders
        // below it are left to the code under test.
        folder = sim.home.path() / "pkg" / "shop";
        std::filesystem::create_directories(folder);
    }

    // The address after "http://" of a simulated picture.
    std::string address(std::string_view kind, const std::string& name) const {
        return host + marketsim::picture_path(kind, name);
    }

    void run(ItemRecord& record, const ItemContext& item, Settings settings,
             std::optional<PackageVariant> radio = PackageVariant::Taobao5) {
        // The saved settings and the radio button are set separately, which lets a case give them
        // different variants.
        options.set_settings(settings);
        options.update([radio](OptionControls& o) { o.package_variant = radio; });
        // Worker 1, row 2 and total 4 show up in the log lines as the thread number and "2/4".
        const ItemJob job{.num_id = record.num_id,
                          .worker = 1,
                          .row = 2,
                          .total = 4,
                          .control = control,
                          .web = sim.context(),
                          .log = ActivityLog(sim.ui),
                          .options = options,
                          .picture_folder = folder};
        ItemContext work = item;
        // The step works on a copy of the item context that carries the record, and the result is
        // copied back so the caller sees the rewritten record.
        work.result.record = record;
        DownloadPictures(job, work);
        record = work.result.record;
    }

    // Counts requests by path only, so query strings do not split the count.
    std::size_t requests_for(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : sim.server.requests())
            n += request.path == path ? 1 : 0;
        return n;
    }

    // The log lines (without time stamps) from line `from` on.
    std::vector<std::string> lines_since(std::size_t from) const {
        const std::vector<std::string> all = test::log_texts(sim.ui);
        // The start index is clamped to the log size, so a stale index gives an empty list instead
        // of running past the end.
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }

    std::size_t lines_with(std::string_view text, std::size_t from) const {
        std::size_t n = 0;
        for (const auto& line : lines_since(from))
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // The simulator holds the server, the UI log and the home folder shared by every test in the
    // fixture.
    test::WebSim sim;
    RunControl control;
    OptionsSnapshot options;
    std::string host;
    std::filesystem::path folder;
};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Runs once per failure handling value, from 0 to 3, with a unique name in each case's addresses
// so files and request counts never mix between cases.
TEST_F(PicturesTest, DescriptionPassesAndFailureHandling) {
    struct Case {
        const char* name;
        int handling;
        bool failures_removed;
        bool flaky_saved;
        std::size_t deleted_lines, retry_lines, retry_failed_lines, missing_requests;
    };
    // Handlings 0 and 1 keep failed addresses. Handling 2 removes them, logging five deletions.
    // Handling 3 retries, saves the flaky picture on its second try, and asks for the missing one
    // twice as often.
    const Case cases[] = {
        {"h0", 0, false, false, 0, 0, 0, 2},
        {"h1", 1, false, false, 0, 0, 0, 2},
        {"h2", 2, true, false, 5, 0, 0, 2},
        {"h3", 3, true, true, 0, 5, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log lines before this index belong to earlier cases and are skipped by the counts below.
        const std::size_t first_line = sim.ui.log().size();
        const std::string k = c.name;
        const std::string good = address(marketsim::kGoodPicture, k + "-a.jpg");
        const std::string placeholder = address(marketsim::kPlaceholderPicture, k + "-p.jpg");
        const std::string missing = address(marketsim::kMissingPicture, k + "-m.jpg");
        const std::string flaky = address(marketsim::kFlakyPicture, k + "-f.jpg");
        const std::string junk = address(marketsim::kUnknownPicture, k + "-j.jpg");
        const std::string empty = address(marketsim::kEmptyPicture, k + "-e.jpg");
        const std::string background = address(marketsim::kPlaceholderPicture, k + "-bg.gif");
        ItemRecord record;
        record.title = "测试/标题? " + k;
        record.num_id = "42";
        // The description holds five lower-case addresses: four img sources and one table
        // background, plus a second, upper-case copy of the good address.
        record.description = "<p><img src=\"\"http://" + good + "\"\"><img src=\"\"http://" +
                             placeholder + "\"\"><img src=\"\"http://" + missing +
                             "\"\"><img src=\"\"http://" + flaky + "\"\"><img src=\"\"HTTP://" +
                             good + "\"\"></p><table background=\"\"http://" + background +
                             "\"\"></table>";
        record.wireless_desc =
            "<wapDesc><img>http://" + junk + "</img><img>http://" + empty + "</img></wapDesc>";
        // The download flag is set to 1, so description pictures are fetched, and the handling
        // value comes from the case.
        run(record, ItemContext{}, Settings{1, c.handling, PackageVariant::Taobao5});

        // The title loses its slash, question mark and space, so the folder is "测试标题" plus the
        // case name.
        const std::filesystem::path title_folder = folder / ("测试标题" + k);
        const std::filesystem::path good_file = title_folder / (text::ShortMd5(good) + ".jpg");
        const std::string& d = record.description;
        EXPECT_EQ(test::read_file(good_file), marketsim::tiny_jpeg());
        EXPECT_NE(d.find("<img src=\"\"" + file_url(good_file) + "\"\">"), std::string::npos) << d;
        EXPECT_FALSE(contains(d, "//" + good)) << "both occurrences replaced";
        // Placeholder, error page and background stay only when failures are kept.
        for (const std::string& failing : {placeholder, missing, background}) {
            EXPECT_EQ(contains(d, "http://" + failing), !c.failures_removed) << failing;
        }
        // A removed failure leaves an img tag with an empty source, not a missing tag.
        if (c.failures_removed) {
            EXPECT_NE(d.find("<img src=\"\"\"\">"), std::string::npos) << d;
        }
        // The flaky picture is saved and referenced only when handling 3 retries it.
        const std::filesystem::path flaky_file = title_folder / (text::ShortMd5(flaky) + ".jpg");
        EXPECT_EQ(std::filesystem::exists(flaky_file), c.flaky_saved);
        EXPECT_EQ(contains(d, file_url(flaky_file)), c.flaky_saved);
        EXPECT_EQ(contains(d, "http://" + flaky), !c.failures_removed);

        // The wireless pass writes the plain path; bytes of no known type are kept under a name
        // made from their leading bytes.
        const std::filesystem::path junk_file =
            title_folder / (text::ShortMd5(junk) + ".123A007F41.JPG");
        // The junk bytes still count as a download and are written, under their signature-derived
        // name.
        EXPECT_EQ(test::read_file(junk_file), marketsim::unrecognised_bytes());
        EXPECT_TRUE(contains(record.wireless_desc, "<img>" + junk_file.string() + "</img>"))
            << record.wireless_desc;
        // The empty download in the wireless text follows the same removal rule as the
        // description's failures.
        EXPECT_EQ(contains(record.wireless_desc, "http://" + empty), !c.failures_removed);

        // Each count looks only at this case's lines, from first_line on.
        EXPECT_EQ(lines_with("字节集为0 已经删除 ", first_line), c.deleted_lines);
        EXPECT_EQ(lines_with("字节集为0 正在重新下载 ", first_line), c.retry_lines);
        EXPECT_EQ(lines_with("字节集为0 重新下载失败===已经删除图片 1/1", first_line),
                  c.retry_failed_lines);
        // With handling 3 the missing picture's retry doubles the requests from two to four.
        EXPECT_EQ(requests_for(marketsim::picture_path(marketsim::kMissingPicture, k + "-m.jpg")),
                  c.missing_requests)
            << "an error page is not a known type, so it is asked for again";
        const auto texts = lines_since(first_line);
        ASSERT_FALSE(texts.empty());
        // The first line counts the first of the five description matches, with the thread and the
        // "2/4" item position.
        EXPECT_EQ(texts.front(), " 线程：1  正在下载第:2/4 个宝贝 描述图片 1/5");
        // The second match, the placeholder, is the first deletion under handling 2.
        if (c.handling == 2) {
            EXPECT_EQ(
                lines_with(" 线程：1  第:2/4 个宝贝 描述图片 字节集为0 已经删除 2/5", first_line),
                1u);
        }
        if (c.handling == 3) {
            EXPECT_EQ(lines_with(" 线程：1  第:2/4 个宝贝 描述图片 字节集为0 正在重新下载 2/5",
                                 first_line),
                      1u);
        }
    }
}

// The address holds "&amp;", and the second picture, which always fails, is used by two tags.
TEST_F(PicturesTest, EntityInAnAddressAndAPictureUsedTwice) {
    const std::string with_entity = address(marketsim::kGoodPicture, "e.jpg") + "?x=1&amp;y=2";
    const std::string twice = address(marketsim::kMissingPicture, "twice.jpg");
    ItemRecord record;
    record.title = "实体";
    record.description = "<img src=\"\"http://" + with_entity + "\"\"><img src=\"\"http://" +
                         twice + "\"\"><IMG alt=\"\"x\"\" src=\"\"http://" + twice + "\"\">";
    // Handling 2 removes failures, so both tags of the failing picture are emptied.
    run(record, ItemContext{}, Settings{1, 2, PackageVariant::Taobao5});
    const std::filesystem::path file = folder / "实体" / (text::ShortMd5(with_entity) + ".jpg");
    // The file name comes from the digest of the address as written, entity included, while the
    // request uses the decoded form.
    EXPECT_EQ(record.description, "<img src=\"\"" + file_url(file) +
                                      "\"\"><img src=\"\"\"\"><IMG alt=\"\"x\"\" src=\"\"\"\">");
    bool asked_without_entity = false;
    // No request may carry the entity text, and one must ask for the decoded query.
    for (const auto& request : sim.server.requests()) {
        EXPECT_FALSE(contains(request.target, "amp;")) << request.target;
        asked_without_entity |= request.target == "/pics/good/e.jpg?x=1&y=2";
    }
    EXPECT_TRUE(asked_without_entity);
}

TEST_F(PicturesTest, AnEmptyAddressLeavesTheOtherAddressesAlone) {
    const int handlings[] = {1, 2, 3};
    for (const int handling : handlings) {
        SCOPED_TRACE(handling);
        const std::size_t first_line = sim.ui.log().size();
        const std::string good = address(marketsim::kGoodPicture, "empty-neighbour.jpg");
        const std::string link = "<a href=\"\"http://shop.example/\"\">店</a>";
        ItemRecord record;
        record.title = "空地址";
        // An empty source, a shop link, a good picture and an empty table background sit side by
        // side.
        record.description = "<img src=\"\"http://\"\">" + link + "<img src=\"\"http://" + good +
                             "\"\"><table background=\"\"http://\"\"></table>";
        record.wireless_desc = "<wapDesc><img>http://</img><txt>http://m.example/</txt></wapDesc>";
        run(record, ItemContext{}, Settings{1, handling, PackageVariant::Taobao5});

        const std::filesystem::path file = folder / "空地址" / (text::ShortMd5(good) + ".jpg");
        EXPECT_EQ(record.description, "<img src=\"\"http://\"\">" + link + "<img src=\"\"" +
                                          file_url(file) +
                                          "\"\"><table background=\"\"http://\"\"></table>");
        // The wireless text has nothing to fetch: an empty img and a txt link that is not a
        // picture.
        EXPECT_EQ(record.wireless_desc,
                  "<wapDesc><img>http://</img><txt>http://m.example/</txt></wapDesc>");
        // An empty address is never treated as a failed download, so no deletion or retry line
        // appears.
        EXPECT_EQ(lines_with("字节集为0", first_line), 0u);
        // All four matches still get a progress line: three in the description and one in the
        // wireless text.
        EXPECT_EQ(lines_with("个宝贝 描述图片 ", first_line), 4u) << "each match is still counted";
    }
}

// The same record is run twice: once without an import folder and once with a Windows import
// folder set.
TEST_F(PicturesTest, AnImportFolderNamesThePicturesWhereTheyWillLie) {
    const std::string a = address(marketsim::kGoodPicture, "import-a.jpg");
    const std::string b = address(marketsim::kGoodPicture, "import-b.png");
    const auto make_record = [&] {
        ItemRecord record;
        record.title = "异地 导入";
        record.description = "<p><IMG src=\"\"http://" + a +
                             "\"\"></p><table background=\"\"http://" + b + "\"\"></table>";
        record.wireless_desc = "<wapDesc><img>http://" + a + "</img></wapDesc>";
        return record;
    };
    // Both runs store files in the same local title folder, whose name drops the title's space.
    const std::filesystem::path file_a = folder / "异地导入" / (text::ShortMd5(a) + ".jpg");
    const std::filesystem::path file_b = folder / "异地导入" / (text::ShortMd5(b) + ".png");

    // With no import folder, the description gets file URLs and the wireless text gets plain local
    // paths.
    ItemRecord local = make_record();
    run(local, ItemContext{}, Settings{1, 1, PackageVariant::Taobao5});
    EXPECT_EQ(local.description, "<p><IMG src=\"\"" + file_url(file_a) +
                                     "\"\"></p><table background=\"\"" + file_url(file_b) +
                                     "\"\"></table>")
        << "without an import folder the references stay local";
    EXPECT_EQ(local.wireless_desc, "<wapDesc><img>" + file_a.string() + "</img></wapDesc>");

    // The import folder is joined with the picture folder's last name, "shop", and then the title
    // folder, using backslashes.
    Settings settings{1, 1, PackageVariant::Taobao5};
    settings.import_folder = "D:\\数据包\\";
    ItemRecord imported = make_record();
    run(imported, ItemContext{}, settings);
    const std::string windows_a = "D:\\数据包\\shop\\异地导入\\" + text::ShortMd5(a) + ".jpg";
    const std::string windows_b = "D:\\数据包\\shop\\异地导入\\" + text::ShortMd5(b) + ".png";
    EXPECT_EQ(imported.description, "<p><IMG src=\"\"file:///" + windows_a +
                                        "\"\"></p><table background=\"\"file:///" + windows_b +
                                        "\"\"></table>");
    EXPECT_EQ(imported.wireless_desc, "<wapDesc><img>" + windows_a + "</img></wapDesc>");
    // The pictures themselves still go to this PC's picture folder.
    EXPECT_EQ(test::read_file(file_b), marketsim::tiny_png());
}

// Titles that try to climb out of the picture folder must still land inside it.
TEST_F(PicturesTest, TitleFolderStaysInsideThePictureFolder) {
    struct Case {
        const char* title;
        std::filesystem::path expected;
    };
    // The "/.." title leaves no folder name, so the picture lies directly in the picture folder.
    const Case cases[] = {{"../../逃逸", folder / "逃逸"}, {"/..", folder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string good = address(marketsim::kGoodPicture, "t.png");
        ItemRecord record;
        record.title = c.title;
        record.description = "<img src=\"\"http://" + good + "\"\">";
        run(record, ItemContext{}, Settings{1, 1, PackageVariant::Taobao5});
        EXPECT_EQ(test::read_file(c.expected / (text::ShortMd5(good) + ".png")),
                  marketsim::tiny_png());
    }
    // The folder's parent must hold nothing but the picture folder itself after both runs.
    for (const auto& entry : std::filesystem::directory_iterator(sim.home.path() / "pkg"))
        EXPECT_EQ(entry.path(), folder) << "nothing written beside the picture folder";
}

// Main and sale property pictures are fetched whether or not the description download flag is on.
// The tags in the picture field follow the variant, as the cases show.
TEST_F(PicturesTest, MainAndSalePropertyPictures) {
    struct Case {
        const char* name;
        const char* id;
        Settings settings;
        std::optional<PackageVariant> radio;
        std::size_t mains;
        const char* main_tag;
        const char* sale_tag;
    };
    // The third case saves Taobao5 but sets the radio to Taobao4. Main entries still use ":1:",
    // while sale property entries use the 4.X ":1:0:" form.
    const Case cases[] = {
        {"5.X ordinary, flag off",
         "520000000001",
         {0, 3, PackageVariant::Taobao5},
         PackageVariant::Taobao5,
         3,
         ":1:",
         ":2:0:"},
        {"4.X mall",
         "530000000001",
         {1, 3, PackageVariant::Taobao4},
         PackageVariant::Taobao4,
         2,
         ":0:",
         ":1:0:"},
        {"saved 5.X, radio at 4.X",
         "520000000001",
         {1, 3, PackageVariant::Taobao5},
         PackageVariant::Taobao4,
         3,
         ":1:",
         ":1:0:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const marketsim::SimItem* sim_item = marketsim::find_sim_item(c.id);
        ASSERT_NE(sim_item, nullptr);
        ItemContext item;
        item.mall = sim_item->mall;
        // The item page gets media addresses on this test's host, so main and sale property
        // pictures come from the simulator.
        item.page =
            marketsim::with_item_media(marketsim::item_page_utf8(*sim_item, 0), *sim_item, host);
        ItemRecord record;
        record.title = sim_item->title;
        record.num_id = c.id;
        // A stale value here must be fully replaced, which the rebuilt comparison below checks.
        record.picture = "left over";
        const std::string description =
            "<img src=\"\"http://" + address(marketsim::kGoodPicture, "flag.jpg") + "\"\">";
        record.description = description;
        run(record, item, c.settings, c.radio);

        // With the download flag at 0, the description is left untouched and no title folder is
        // made.
        EXPECT_EQ(record.description == description, c.settings.download == 0);
        EXPECT_EQ(std::filesystem::exists(title_folder(folder, sim_item->title)),
                  c.settings.download == 1);

        // An entry is a 32-character lower-case hex name followed either by the main tag, an index
        // and "|", or by the sale tag and a 1627207 property; each entry ends with ";".
        const std::regex entry(std::string("([0-9a-f]{32})(") + c.main_tag + R"(\d+:\||)" +
                               c.sale_tag + R"(1627207:\d+\|);)");
        std::vector<std::string> names;
        std::string rebuilt;
        for (std::sregex_iterator it(record.picture.begin(), record.picture.end(), entry), end;
             it != end; ++it) {
            names.push_back((*it)[1]);
            rebuilt += it->str();
        }
        // The matches joined together must equal the whole field, so no text lies outside an
        // entry.
        EXPECT_EQ(rebuilt, record.picture);
        // Two sale property pictures follow the main pictures: three mains for the ordinary item,
        // two for the mall item.
        ASSERT_EQ(names.size(), c.mains + 2) << record.picture;
        for (std::size_t k = 0; k < c.mains; ++k) {
            EXPECT_TRUE(
                contains(record.picture, names[k] + c.main_tag + std::to_string(k) + ":|;"));
        }
        // The first entry after the main pictures must be a sale property picture.
        EXPECT_TRUE(contains(record.picture, names[c.mains] + c.sale_tag + "1627207:"));
        for (const std::string& name : names) {
            // Main and sale property pictures are written with a ".tbi" ending straight into the
            // picture folder, not into a title folder.
            EXPECT_EQ(test::read_file(folder / (name + ".tbi")), marketsim::tiny_jpeg()) << name;
        }

        const std::string m = std::to_string(c.mains);
        const std::vector<std::string> texts = test::log_texts(sim.ui);
        // The last mains + 6 lines are a start line, one line per main picture and a done line,
        // then a start line, two sale property lines and a done line.
        const std::vector<std::string> tail(texts.end() - static_cast<long>(c.mains + 6),
                                            texts.end());
        std::vector<std::string> expected = {" 线程：1  开始下载 第：2/4  个宝贝   宝贝主图数据！"};
        for (std::size_t k = 1; k <= c.mains; ++k)
            expected.push_back(" 线程：1  正在下载 第：" + std::to_string(k) + "/" + m +
                               "  张 宝贝主图数据... ");
        expected.push_back(" 线程：1  下载完毕 第：2/4  个宝贝   宝贝主图数据！");
        expected.push_back(" 线程：1  开始下载 第：2/4  个宝贝   销售属性图片数据！");
        expected.push_back(" 线程：1  正在下载 第：1/2  张 销售属性图片数据... ");
        expected.push_back(" 线程：1  正在下载 第：2/2  张 销售属性图片数据... ");
        expected.push_back(" 线程：1  下载完毕 第：2/4  个宝贝   销售属性图片数据！");
        EXPECT_EQ(tail, expected);
    }
}

}  // namespace
}  // namespace tovrel::generation
