#include "marketsim/demo_pictures.h"

#include <map>
#include <mutex>

#include "marketsim/colour_catalog.h"
#include "marketsim/demo_items.h"
#include "marketsim/gif_writer.h"
#include "marketsim/jpeg_writer.h"
#include "marketsim/png_writer.h"
#include "marketsim/product_picture.h"

namespace tovrel::marketsim {
namespace {

constexpr int kJpegQuality = 88;
// Drawing and encoding a picture costs the simulator more than everything else it serves, so a
// whole-run benchmark would time the simulator instead of the client. The demo shop has a few
// hundred pictures; names past this many are drawn afresh every time.
constexpr std::size_t kMostKept = 1024;

struct Size {
    int width;
    int height;
};
constexpr Size kMainSize = {480, 480};
constexpr Size kColourSize = {400, 400};
constexpr Size kBackgroundSize = {300, 120};
constexpr Size kBannerSize = {750, 500};

// The digits at the start of the text (0 when there are none).
int leading_number(std::string_view text) {
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
    }
    return n;
}

void paint(ProductScene& scene, const std::array<std::uint8_t, 3>& rgb) {
    scene.red = rgb[0];
    scene.green = rgb[1];
    scene.blue = rgb[2];
}

// Paints the scene in the item's k-th colour (counting from 0, round the item's colours), or
// in its goods' own colour when it sells in none.
void paint_colour(ProductScene& scene, const DemoItem& d, int k) {
    const std::vector<std::string_view>& colours = d.goods->colours;
    const SimColour* c =
        colours.empty()
            ? nullptr
            : find_colour(colours[static_cast<std::size_t>(k + d.variant) % colours.size()]);
    if (c == nullptr)
        return paint(scene, d.goods->tint);
    paint(scene, {c->red, c->green, c->blue});
}

ProductScene scene_for(const DemoItem& d, std::string_view role) {
    ProductScene scene;
    scene.shape = d.goods->shape;
    scene.backdrop = d.variant;
    Size size = kBannerSize;
    if (role.starts_with("main")) {
        size = kMainSize;
        const int k = leading_number(role.substr(4));
        paint_colour(scene, d, k > 0 ? k - 1 : 0);
        scene.backdrop += k;
    } else if (role.starts_with("c")) {
        size = kColourSize;
        const std::string_view vid = role.substr(1, role.find_first_not_of("0123456789", 1) - 1);
        const SimColour* c = find_colour(vid);
        if (c != nullptr)
            paint(scene, {c->red, c->green, c->blue});
        else
            paint_colour(scene, d, 0);
    } else if (role.starts_with("bg")) {
        size = kBackgroundSize;
        scene.product = false;
    } else {
        paint_colour(scene, d, leading_number(role.substr(1)));
    }
    scene.width = size.width;
    scene.height = size.height;
    return scene;
}

std::optional<DemoPicture> drawn_picture(std::string_view name) {
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const DemoItem* d = find_demo_listing(name.substr(0, dash));
    if (d == nullptr)
        return std::nullopt;
    const Raster picture = render_product(scene_for(*d, name.substr(dash + 1)));
    if (name.ends_with(".png"))
        return DemoPicture{encode_png(picture), "image/png"};
    if (name.ends_with(".gif"))
        return DemoPicture{encode_gif(picture), "image/gif"};
    return DemoPicture{encode_jpeg(picture, kJpegQuality), "image/jpeg"};
}

}  // namespace

std::optional<DemoPicture> demo_picture(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, DemoPicture, std::less<>> kept;
    {
        std::lock_guard guard(lock);
        if (const auto it = kept.find(name); it != kept.end())
            return it->second;
    }
    auto picture = drawn_picture(name);
    if (picture) {
        std::lock_guard guard(lock);
        if (kept.size() < kMostKept)
            kept.emplace(std::string(name), *picture);
    }
    return picture;
}

}  // namespace tovrel::marketsim
