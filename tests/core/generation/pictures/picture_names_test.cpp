/*
 * Checks the helpers that decide a downloaded picture's file type, spot failed downloads, and
 * build the title folder, file names, file URLs and the package's picture entries. ImageType reads
 * a type from the leading bytes. Unknown bytes get a name made from picture_signature_text.
 * is_failed_picture accepts only a picture that is neither empty, the placeholder, nor an error
 * page. title_folder reduces a title to one safe folder name directly under the root.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/generation/pictures/main_pictures.h"
#include "core/generation/pictures/picture_names.h"
#include "core/generation/pictures/picture_type.h"
#include "core/text/digest.h"
#include "marketsim/picture_bytes.h"

namespace tovrel::generation {
namespace {

TEST(PictureType, BySignature) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        std::string type;
    };
    // Bytes of no known type give their leading-byte text plus ".JPG". For the html page, the
    // first five bytes appear as uppercase hex, "3C68746D6C". Empty bytes give only ".JPG".
    const Case cases[] = {
        {"jpeg", std::string(marketsim::tiny_jpeg()), "jpg"},
        {"png", std::string(marketsim::tiny_png()), "png"},
        {"gif89a", std::string(marketsim::tiny_gif()), "gif"},
        {"gif87a", "GIF87a\x01\x00"s, "gif"},
        {"tga", "\x00\x00\x10\x00\x00\x05"s, "tga"},
        {"bmp", "BM\x36\x00"s, "bmp"},
        {"tiff big-endian", "MM\x00\x2A"s, "tiff"},
        {"tiff little-endian", "II\x2A\x00"s, "tiff"},
        {"ico", "\x00\x00\x01\x00\x01\x00\x20\x20\x00\x00"s, "ico"},
        {"iff", "FORM\x00\x00"s, "iff"},
        {"ani", "RIFF\x10\x00"s, "ani"},
        {"html page", "<html><head>", "3C68746D6C.JPG"},
        {"short bytes without leading zeros", "\x0A\x01\x00"s, "A100.JPG"},
        {"nothing", "", ".JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageType(c.bytes), c.type);
    }
    // Bytes outside any known signature are turned into text, as the expected string shows for
    // these four bytes.
    EXPECT_EQ(picture_signature_text("\x0A\x00\xFF\x10"s), "A00FF10");
}

TEST(PictureType, FailedDownloads) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        bool failed;
    };
    // The placeholder must match exactly: one byte more makes it an ordinary download. A 404 that
    // follows a zero byte is not taken for an error page.
    const Case cases[] = {
        {"empty", "", true},
        {"the placeholder", std::string(kPlaceholderPicture), true},
        {"the simulator's placeholder", std::string(marketsim::placeholder_gif()), true},
        {"the placeholder and one byte more", std::string(kPlaceholderPicture) + "x", false},
        {"an error page", std::string(marketsim::not_found_page()), true},
        {"404 after a zero byte", "ab\x00 404"s, false},
        {"a picture", std::string(marketsim::tiny_jpeg()), false},
    };
    // The placeholder's length is fixed here, so a change to the constant shows up at once.
    EXPECT_EQ(kPlaceholderPicture.size(), 49u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_failed_picture(c.bytes), c.failed);
    }
}

TEST(PictureNames, TitleFolderStaysInsideThePictureFolder) {
    const std::filesystem::path root = "/pkg/shop";
    struct Case {
        const char* title;
        std::filesystem::path folder;
    };
    // Separators, dots, spaces, control characters and the characters listed are dropped. A title
    // left with nothing maps to the root itself, so no case can climb out of it.
    const Case cases[] = {
        {"连衣裙 2015/新款?*", root / "连衣裙2015新款"},
        {"a\\b.c%d e:f\tg*h?i\"j>k<l|m", root / "abcdefghijklm"},
        {"../../etc", root / "etc"},
        {"/etc/passwd", root / "etcpasswd"},
        {"C:\\Windows", root / "CWindows"},
        {"ctl\r\n\x01\x7F"
         "chars",
         root / "ctlchars"},
        {"..", root},
        {"/", root},
        {" . ", root},
        {"", root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::filesystem::path folder = title_folder(root, c.title);
        EXPECT_EQ(folder, c.folder);
        // Each result is either the root or a direct child of it, never deeper and never outside.
        EXPECT_TRUE(folder == root || folder.parent_path() == root);
    }
}

TEST(PictureNames, FileNamesAndReferences) {
    // A description picture is named by the short digest of its address plus the type read from
    // its bytes.
    EXPECT_EQ(description_picture_name("img.example/a.jpg", marketsim::tiny_jpeg()),
              text::ShortMd5("img.example/a.jpg") + ".jpg");
    // A space and "#" are percent-encoded, while the Chinese file name stays as it is.
    EXPECT_EQ(file_url("/tmp/a b/#1/图.jpg"), "file:///tmp/a%20b/%231/图.jpg");

    PictureNamer namer("标题", "42");
    const std::string first = namer.next("1420000000123");
    const std::string second = namer.next("1420000000123");
    // Each call on the same namer gives a new 32-character name, even for the same time value.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    PictureNamer other("标题", "42");
    // A new namer with the same title and id repeats the first name, so names depend on these
    // inputs and the call count, not on randomness.
    EXPECT_EQ(other.next("1420000000123"), first) << "the name follows time, title and id";
}

TEST(PictureNames, PictureEntries) {
    std::string picture;
    const char* names[] = {"a", "b", "c", "d", "e"};
    for (std::size_t k = 0; k < 3; ++k)
        picture += main_picture_entry(names[k], PackageVariant::Taobao5, k);
    picture += sale_property_picture_entry(names[3], PackageVariant::Taobao5, "1627207:11");
    picture += sale_property_picture_entry(names[4], PackageVariant::Taobao5, "1627207:12");
    EXPECT_EQ(picture, "a:1:0:|;b:1:1:|;c:1:2:|;d:2:0:1627207:11|;e:2:0:1627207:12|;");
    // Under Taobao4 the kinds drop by one: 0 for main pictures and 1 for sale property pictures.
    EXPECT_EQ(main_picture_entry("a", PackageVariant::Taobao4, 1) +
                  sale_property_picture_entry("d", PackageVariant::Taobao4, "1:2"),
              "a:0:1:|;d:1:0:1:2|;");
}

}  // namespace
}  // namespace tovrel::generation
