#include "core/generation/pictures/import_folder.h"

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

TEST(ImportFolder, OnlyAFullWindowsPathOnADriveIsTaken) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"D:\\数据包\\", "D:\\数据包\\"},
        {"d:/数据包", "D:\\数据包\\"},
        {" E:\\a b\\\\c\\ ", "E:\\a b\\c\\"},
        {"C:\\", "C:\\"},
        {"", std::nullopt},
        {"数据包", std::nullopt},
        {"D:数据包", std::nullopt},
        {"\\数据包", std::nullopt},
        {"\\\\server\\share", std::nullopt},
        {"/home/me/pkg", std::nullopt},
        {"1:\\pkg", std::nullopt},
        {"D:\\a\\..\\b", std::nullopt},
        {"D:\\a\\.\\b", std::nullopt},
        {"D:\\a?b", std::nullopt},
        {"D:\\a\"b", std::nullopt},
        {"D:\\a|b", std::nullopt},
        {"D:\\a:b", std::nullopt},
        {"D:\\a\tb", std::nullopt},
        {"D:\\ab.\\c", std::nullopt},
        {"D:\\😀", std::nullopt},  // GBK holds no emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(windows_import_folder(c.text, &why), c.expected);
        EXPECT_EQ(why.empty(), c.expected.has_value()) << why;
    }
}

TEST(ImportFolder, ReferencesNameTheFileBelowTheImportFolder) {
    const std::filesystem::path pictures = "/home/me/Desktop/out/店铺 A";
    const std::filesystem::path file = pictures / "标题" / "0a1b2c3d.jpg";
    EXPECT_EQ(imported_path("D:\\数据包\\", pictures, file),
              "D:\\数据包\\店铺 A\\标题\\0a1b2c3d.jpg");
    EXPECT_EQ(imported_file_url("D:\\数据包\\", pictures, file),
              "file:///D:\\数据包\\店铺 A\\标题\\0a1b2c3d.jpg");
    // A picture lying straight in the PictureFolder (a title that left no folder name).
    EXPECT_EQ(imported_path("C:\\", pictures, pictures / "x.png"), "C:\\店铺 A\\x.png");
    // A local PackageName may hold what Windows forbids; the reference stays in one piece.
    EXPECT_EQ(imported_file_url("D:\\p\\", "/tmp/a\"b", std::filesystem::path("/tmp/a\"b/t/x.gif")),
              "file:///D:\\p\\a%22b\\t\\x.gif");
}

}  // namespace
}  // namespace tovrel::generation
