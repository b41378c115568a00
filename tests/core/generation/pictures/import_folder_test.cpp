#include "core/generation/pictures/import_folder.h"

#include <gtest/gtest.h>

namespace tovrel::generation {
namespace {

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
