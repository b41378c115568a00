/*
 * Tests the pictures drawn for demo items. A name made of a demo item's id, a dash and a file name
 * yields bytes of a fixed format and size, and drawing it again gives the same bytes. Names
 * without a demo item's id yield nothing. A probe reader from the test support checks every
 * picture, and one test shows it refuses damaged bytes, so the other checks carry weight. The
 * product renderer is checked for a light backdrop and a shaded body in each simulated colour. The
 * picture routes are fetched through a simulated server: demo names are drawn, other names get the
 * tiny pictures.
 */
#include "marketsim/demo_pictures.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/web/fetch.h"
#include "core/web/request_presets.h"
#include "marketsim/colour_catalog.h"
#include "marketsim/demo_items.h"
#include "marketsim/picture_bytes.h"
#include "marketsim/picture_routes.h"
#include "marketsim/product_picture.h"
#include "support/picture_probe.h"
#include "support/web_sim.h"

namespace tovrel::marketsim {
namespace {

// The first demo item that sells in colours, and its first colour.
const DemoItem& coloured_item() {
    // Only a served item with at least one colour qualifies; if there is none, the first demo item
    // is returned instead.
    for (const DemoItem& d : demo_items()) {
        if (!d.goods->colours.empty() && d.fate == DemoFate::Served)
            return d;
    }
    return demo_items().front();
}

TEST(DemoPictures, EachNameGivesAPictureOfItsTypeAndSize) {
    const DemoItem& d = coloured_item();
    const std::string colour(d.goods->colours.front());
    struct Case {
        std::string name;
        std::string type;
        std::string content_type;
        int width;
        int height;
    };
    // The file name picks the size: main pictures 480 square, the colour picture 400 square, d, w
    // and m pictures 750 by 500, bg 300 by 120. A name ending in .png_.webp is still expected to
    // come back as JPEG.
    const Case cases[] = {
        {"main1.jpg", "jpeg", "image/jpeg", 480, 480},
        {"main3.jpg", "jpeg", "image/jpeg", 480, 480},
        {"c" + colour + ".jpg", "jpeg", "image/jpeg", 400, 400},
        {"d1.jpg", "jpeg", "image/jpeg", 750, 500},
        {"d2.png_.webp", "jpeg", "image/jpeg", 750, 500},
        {"w2.png", "png", "image/png", 750, 500},
        {"m2.gif", "gif", "image/gif", 750, 500},
        {"bg.gif", "gif", "image/gif", 300, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id part must belong to a demo item; the two names checked after the loop fail, one
        // for an id that is not a demo item and one for having no id at all.
        const auto picture = demo_picture(d.item.id + "-" + c.name);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->content_type, c.content_type);
        const test::PictureProbe probe = test::probe_picture(picture->bytes);
        EXPECT_EQ(probe.error, "");
        EXPECT_EQ(probe.type, c.type);
        EXPECT_EQ(probe.width, c.width);
        EXPECT_EQ(probe.height, c.height);
        // Drawn again, the same bytes.
        EXPECT_EQ(demo_picture(d.item.id + "-" + c.name)->bytes, picture->bytes);
    }
    EXPECT_FALSE(demo_picture("520000000001-main1.jpg").has_value()) << "not a demo item";
    EXPECT_FALSE(demo_picture("main1.jpg").has_value());
}

// The reader the tests above rely on turns down bytes whose coded data is damaged.
TEST(DemoPictures, ADamagedPictureDoesNotRead) {
    const std::string id = coloured_item().item.id;
    const std::string jpeg = demo_picture(id + "-main1.jpg")->bytes;
    const std::string png = demo_picture(id + "-w2.png")->bytes;
    const std::string gif = demo_picture(id + "-bg.gif")->bytes;
    std::string png_changed = png;
    // Flips bit 0x10 of the middle byte and leaves the length and the leading bytes unchanged, so
    // only a reader that checks the coded data can notice.
    png_changed[png.size() / 2] = static_cast<char>(png_changed[png.size() / 2] ^ 0x10);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a JPEG cut short", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9"},
        {"a JPEG with bytes after its end", jpeg + "junk"},
        {"a PNG with a changed byte", png_changed},
        {"a GIF cut short", gif.substr(0, gif.size() / 2) + "\0;"},
        {"no picture", "<html>404</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PictureProbe probe = test::probe_picture(c.bytes);
        EXPECT_EQ(probe.type, "");
        EXPECT_NE(probe.error, "");
    }
    // The tiny pictures must still read, which shows the probe does not simply refuse everything.
    EXPECT_EQ(test::probe_picture(tiny_jpeg()).type, "jpeg")
        << test::probe_picture(tiny_jpeg()).error;
    EXPECT_EQ(test::probe_picture(tiny_png()).type, "png");
    EXPECT_EQ(test::probe_picture(tiny_gif()).type, "gif");
}

TEST(DemoPictures, TheGoodsStandInTheirColourOnALightBackdrop) {
    for (const SimColour& colour : sim_colours()) {
        SCOPED_TRACE(colour.name);
        ProductScene scene;
        scene.shape = ProductShape::Tee;
        scene.red = colour.red;
        scene.green = colour.green;
        scene.blue = colour.blue;
        const Raster picture = render_product(scene);
        ASSERT_EQ(picture.width, 480);
        ASSERT_EQ(picture.height, 480);
        // Pixel (2,2) stands for the backdrop, and every channel there must be above 200.
        const std::uint8_t* corner = picture.at(2, 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(corner[k], 200);
        // The middle of the shirt's body: the colour, shaded but not far from it.
        const std::uint8_t* middle = picture.at(240, 300);
        const int wanted[] = {colour.red, colour.green, colour.blue};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(middle[k], wanted[k], 60) << k;
        // Samples every fourth pixel in both directions, 120 by 120 points, and packs RGB into one
        // int. More than 200 distinct values means the body is shaded rather than filled flat.
        std::set<int> tones;
        for (int y = 0; y < picture.height; y += 4) {
            for (int x = 0; x < picture.width; x += 4)
                tones.insert(picture.at(x, y)[0] << 16 | picture.at(x, y)[1] << 8 |
                             picture.at(x, y)[2]);
        }
        EXPECT_GT(tones.size(), 200u) << "shaded, not a flat fill";
    }
}

// The picture servers draw a demo item's pictures and keep the tiny ones for everything else.
TEST(DemoPictures, ThePictureServersAnswerWithThem) {
    test::WebSim sim;
    ASSERT_TRUE(sim.started());
    // Only the picture routes are added, so each answer comes from them alone.
    add_picture_routes(sim.server);
    const std::string demo_name = coloured_item().item.id + "-main1.jpg";
    struct Case {
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        {demo_name, demo_picture(demo_name)->bytes},
        {"520000000001-main1.jpg", std::string(tiny_jpeg())},
        {"a.png", std::string(tiny_png())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            web::fetch(sim.context(),
                       web::HttpFetchRequest(sim.http(picture_path(kGoodPicture, c.name))))
                .body;
        EXPECT_EQ(body, c.bytes);
    }
}

}  // namespace
}  // namespace tovrel::marketsim
