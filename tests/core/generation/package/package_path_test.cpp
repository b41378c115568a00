/*
 * Checks how PackagePath derives the package file, its folder, its name part and the picture
 * folder beside it. choose takes a path string and reports an unusable name through the UI.
 * choose_default builds a file named from a given stamp in a folder under the given home.
 * forget_choice clears the choice but keeps the derived name. Listeners added with on_changed see
 * each choice, including a cleared one as nullopt.
 */
#include "core/generation/package/package_path.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_ui.h"
#include "support/temp_home.h"

namespace tovrel::generation {
namespace {

TEST(PackagePathTest, StartsWithNoPathChosen) {
    // A fresh path has nothing chosen yet is not empty, so none_chosen and empty are separate
    // states.
    PackagePath path;
    EXPECT_TRUE(path.none_chosen());
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(path.chosen(), std::nullopt);
    EXPECT_EQ(path.file(), std::filesystem::path());
    EXPECT_EQ(kPathBoxHint, "点‘更改’可设置数据包保存位置，如不设置，默认保存在桌面！");
}

TEST(PackagePathTest, ChoosingAPath) {
    struct Case {
        const char* name;
        const char* chosen;
        const char* box;     // "" when the path ends up empty
        const char* folder;  // the PackageFolder
        const char* name_part;
    };
    const Case cases[] = {
        {"no full stop gets .csv", "/out/shop", "/out/shop.csv", "/out/", "shop"},
        {"an extension is kept", "/out/shop.csv", "/out/shop.csv", "/out/", "shop"},
        {"cut before the last full stop", "/out/shop.tar.txt", "/out/shop.tar.txt", "/out/",
         "shop.tar"},
        {"full stop in a folder only", "/out/my.dir/shop", "", "/out/my.dir/", ""},
        {"name starting with a full stop", "/out/.csv", "", "/out/", ""},
        {"folder with a full stop", "/out/a.b/shop.csv", "/out/a.b/shop.csv", "/out/a.b/", "shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackagePath path;
        test::FakeUi ui;
        // A case is good exactly when it expects a name part; e.g. "/out/.csv" has nothing before
        // its full stop and is refused.
        const bool good = *c.name_part != '\0';
        EXPECT_EQ(path.choose(c.chosen, ui), good);
        // A refused choice is still recorded, with an empty box text, so none_chosen turns false
        // either way.
        EXPECT_EQ(path.chosen(), std::optional<std::string>(c.box));
        EXPECT_FALSE(path.none_chosen());
        EXPECT_EQ(path.package_folder(), std::filesystem::path(c.folder));
        EXPECT_EQ(path.package_name(), c.name_part);
        if (good) {
            EXPECT_TRUE(ui.messages().empty());
            // The picture folder is the package folder joined with the name part; e.g. /out/ and
            // shop give /out/shop.
            EXPECT_EQ(path.picture_folder(), std::filesystem::path(c.folder) / c.name_part);
        } else {
            ASSERT_EQ(ui.messages().size(), 1u);
            EXPECT_EQ(ui.messages().front().title, "提示");
            EXPECT_EQ(ui.messages().front().text, "请检查文件名是否正确！");
            EXPECT_TRUE(path.empty());
        }
    }
}

TEST(PackagePathTest, TheDefaultPathIsOnTheDesktop) {
    test::TempHome home;
    PackagePath path;
    std::vector<PackagePath::Choice> seen;
    path.on_changed([&](const PackagePath::Choice& choice) { seen.push_back(choice); });

    // The stamp becomes the file name after a csv prefix, with .csv added, in a Tovrel生成数据包 folder
    // that is created if needed.
    EXPECT_TRUE(path.choose_default(home.path(), "1427850300"));
    const auto folder = home.path() / "Tovrel生成数据包";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(path.file(), folder / "csv1427850300.csv");
    EXPECT_EQ(path.package_folder(), folder);
    EXPECT_EQ(path.package_name(), "csv1427850300");
    EXPECT_EQ(path.picture_folder(), folder / "csv1427850300");

    // Forgetting clears only the choice, and the derived name stays.
    path.forget_choice();
    EXPECT_TRUE(path.none_chosen());
    EXPECT_EQ(path.package_name(), "csv1427850300");
    // The listener saw the default file's path first and then nullopt for the forget.
    EXPECT_EQ(seen, (std::vector<PackagePath::Choice>{(folder / "csv1427850300.csv").string(),
                                                      std::nullopt}));
}

}  // namespace
}  // namespace tovrel::generation
