#include "marketsim/product_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace tovrel::marketsim {
namespace {

using Rgb = std::array<double, 3>;

// Box is a rectangle with corners rounded by Part::radius; Oval is an ellipse whose radii are the
// half sizes.
enum class Form { Box, Oval };
// Body is the goods' colour; the others are shades of it or fixed materials.
enum class Paint { Body, Dark, Light, Paper, Kraft };

// One piece of a silhouette in the unit square (y grows downwards); angle in degrees.
struct Part {
    Form form;
    double cx, cy, hw, hh, radius, angle;
    Paint paint;
};

// clang-format off
constexpr Part kTee[] = {
    {Form::Box,  0.28, 0.32, 0.13, 0.075, 0.03, -40, Paint::Body},
    {Form::Box,  0.72, 0.32, 0.13, 0.075, 0.03,  40, Paint::Body},
    {Form::Box,  0.50, 0.56, 0.20, 0.31,  0.02,   0, Paint::Body},
    {Form::Oval, 0.50, 0.27, 0.07, 0.03,  0,      0, Paint::Dark},
    {Form::Box,  0.50, 0.84, 0.20, 0.004, 0,      0, Paint::Dark},
};
// Order is paint order: the dark lines and the light middle strip follow the body box and are
// drawn over it, while the dark oval precedes it, so the body covers its lower part.
constexpr Part kJacket[] = {
    {Form::Box,  0.25, 0.53, 0.065, 0.28, 0.03,  12, Paint::Body},
    {Form::Box,  0.75, 0.53, 0.065, 0.28, 0.03, -12, Paint::Body},
    {Form::Oval, 0.50, 0.23, 0.13,  0.08, 0,      0, Paint::Dark},
    {Form::Box,  0.50, 0.56, 0.22,  0.32, 0.04,   0, Paint::Body},
    {Form::Box,  0.50, 0.40, 0.22,  0.003, 0,     0, Paint::Dark},
    {Form::Box,  0.50, 0.52, 0.22,  0.003, 0,     0, Paint::Dark},
    {Form::Box,  0.50, 0.64, 0.22,  0.003, 0,     0, Paint::Dark},
    {Form::Box,  0.50, 0.76, 0.22,  0.003, 0,     0, Paint::Dark},
    {Form::Box,  0.50, 0.56, 0.006, 0.32, 0,      0, Paint::Light},
};
constexpr Part kTrousers[] = {
    {Form::Box, 0.415, 0.55, 0.085, 0.33, 0.015,  4, Paint::Body},
    {Form::Box, 0.585, 0.55, 0.085, 0.33, 0.015, -4, Paint::Body},
    {Form::Box, 0.50,  0.29, 0.17,  0.08, 0.01,   0, Paint::Body},
    {Form::Box, 0.50,  0.21, 0.17,  0.03, 0.005,  0, Paint::Dark},
    {Form::Box, 0.50,  0.31, 0.004, 0.07, 0,      0, Paint::Dark},
};
constexpr Part kShoe[] = {
    {Form::Oval, 0.42, 0.74, 0.26,  0.12, 0,     0, Paint::Body},
    {Form::Oval, 0.68, 0.78, 0.18,  0.07, 0,     0, Paint::Body},
    {Form::Box,  0.21, 0.73, 0.06,  0.10, 0.04,  0, Paint::Body},
    {Form::Oval, 0.35, 0.64, 0.12,  0.03, 0,     0, Paint::Dark},
    {Form::Box,  0.50, 0.84, 0.36,  0.035, 0.03, 0, Paint::Paper},
    {Form::Box,  0.52, 0.67,  0.025, 0.005, 0,   20, Paint::Paper},
    {Form::Box,  0.57, 0.685, 0.025, 0.005, 0,  20, Paint::Paper},
    {Form::Box,  0.62, 0.70,  0.025, 0.005, 0,   20, Paint::Paper},
};
constexpr Part kBackpack[] = {
    {Form::Box,  0.36, 0.50, 0.03, 0.30, 0.02, 0, Paint::Dark},
    {Form::Box,  0.64, 0.50, 0.03, 0.30, 0.02, 0, Paint::Dark},
    {Form::Oval, 0.50, 0.21, 0.06, 0.035, 0,   0, Paint::Dark},
    {Form::Box,  0.50, 0.54, 0.22, 0.31, 0.09, 0, Paint::Body},
    {Form::Box,  0.50, 0.68, 0.16, 0.12, 0.05, 0, Paint::Dark},
    {Form::Box,  0.50, 0.60, 0.15, 0.004, 0,   0, Paint::Light},
};
constexpr Part kBottle[] = {
    {Form::Box, 0.50, 0.57, 0.12,  0.30,  0.04, 0, Paint::Body},
    {Form::Box, 0.50, 0.24, 0.11,  0.05,  0.02, 0, Paint::Dark},
    {Form::Box, 0.50, 0.31, 0.121, 0.012, 0,    0, Paint::Light},
};
constexpr Part kJar[] = {
    {Form::Box,  0.50, 0.58, 0.20,  0.26,  0.06, 0, Paint::Body},
    {Form::Box,  0.50, 0.60, 0.201, 0.11,  0,    0, Paint::Paper},
    {Form::Box,  0.50, 0.57, 0.14,  0.015, 0,    0, Paint::Dark},
    {Form::Box,  0.50, 0.29, 0.17,  0.045, 0.02, 0, Paint::Dark},
    {Form::Oval, 0.22, 0.87, 0.05,  0.03,  0,    0, Paint::Body},
    {Form::Oval, 0.79, 0.88, 0.045, 0.028, 0,    0, Paint::Body},
};
constexpr Part kPouch[] = {
    {Form::Box,  0.50, 0.55, 0.21,  0.31, 0.03, 0, Paint::Kraft},
    {Form::Box,  0.50, 0.27, 0.21,  0.02, 0,    0, Paint::Dark},
    {Form::Oval, 0.50, 0.60, 0.13,  0.12, 0,    0, Paint::Body},
    {Form::Box,  0.50, 0.40, 0.12,  0.02, 0,    0, Paint::Dark},
    {Form::Oval, 0.24, 0.87, 0.04,  0.05, 0,   30, Paint::Body},
    {Form::Oval, 0.77, 0.88, 0.04,  0.05, 0,  -25, Paint::Body},
};

// Top colours of the backdrop gradient; ProductScene::backdrop picks one modulo the count.
constexpr Rgb kBackdrops[] = {
    {250, 247, 242},
    {243, 246, 250},
    {244, 249, 245},
    {250, 244, 245},
};
// clang-format on

constexpr Rgb kPaper = {240, 238, 232};
constexpr Rgb kKraft = {188, 148, 100};
constexpr Rgb kInk = {96, 96, 100};
constexpr double kPi = 3.14159265358979323846;

std::span<const Part> parts_of(ProductShape shape) {
    switch (shape) {
        case ProductShape::Tee:
            return kTee;
        case ProductShape::Jacket:
            return kJacket;
        case ProductShape::Trousers:
            return kTrousers;
        case ProductShape::Shoe:
            return kShoe;
        case ProductShape::Backpack:
            return kBackpack;
        case ProductShape::Bottle:
            return kBottle;
        case ProductShape::Jar:
            return kJar;
        case ProductShape::Pouch:
            return kPouch;
    }
    // Reached only for a value outside the enumerators, which falls back to the tee.
    return kTee;
}

Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

Rgb scaled(const Rgb& c, double f) {
    return {c[0] * f, c[1] * f, c[2] * f};
}

// Example with body (200, 100, 50): Dark gives (136, 68, 34), and Light, 45 % of the way to white,
// gives about (225, 170, 142).
Rgb paint_colour(Paint paint, const Rgb& body) {
    switch (paint) {
        case Paint::Body:
            return body;
        case Paint::Dark:
            return scaled(body, 0.68);
        case Paint::Light:
            return mix(body, {255, 255, 255}, 0.45);
        case Paint::Paper:
            return kPaper;
        case Paint::Kraft:
            return kKraft;
    }
    return body;
}

// The point in the part's own frame, scaled so that its half sizes become 1.
struct Local {
    double x;
    double y;
    double distance;  ///< signed distance to the outline in unit-square lengths
};

// A part with its rotation worked out once.
struct PlacedPart {
    const Part* part;
    double cos_a;
    double sin_a;
    double reach;  ///< no point farther than this from the centre lies inside
};

PlacedPart place(const Part& p) {
    const double a = p.angle * kPi / 180;
    // hypot of the half sizes is the corner distance of the unrotated box, and rotation keeps
    // distances, so it bounds the part at any angle.
    return {&p, std::cos(a), std::sin(a), std::hypot(p.hw, p.hh)};
}

Local locate(const PlacedPart& placed, double ux, double uy) {
    const Part& p = *placed.part;
    const double dx = ux - p.cx;
    const double dy = uy - p.cy;
    // Rotates the offset by the part's angle into the part's own frame, where its sides are
    // axis-aligned.
    const double lx = dx * placed.cos_a + dy * placed.sin_a;
    const double ly = -dx * placed.sin_a + dy * placed.cos_a;
    double d = 0;
    if (p.form == Form::Oval) {
        // Ellipse: normalised radius minus one, scaled by the smaller half size; exact only for
        // circles, elsewhere an estimate that is still negative inside and zero on the outline.
        d = (std::sqrt(lx * lx / (p.hw * p.hw) + ly * ly / (p.hh * p.hh)) - 1) *
            std::min(p.hw, p.hh);
    } else {
        // Rounded box: q is how far the point lies beyond the box shrunk by radius. For the tee's
        // body (half sizes 0.2 and 0.31, radius 0.02) at its centre q is (-0.18, -0.29), so d =
        // -0.18 - 0.02 = -0.2, the distance to the nearest side.
        const double qx = std::abs(lx) - (p.hw - p.radius);
        const double qy = std::abs(ly) - (p.hh - p.radius);
        const double ox = std::max(qx, 0.0);
        const double oy = std::max(qy, 0.0);
        d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - p.radius;
    }
    // x and y are divided by the half sizes, so ±1 marks the part's sides for the shading.
    return {lx / p.hw, ly / p.hh, d};
}

// A small fixed grain, so the goods look like cloth or print rather than a flat fill.
double grain(int x, int y) {
    // Integer hash of the pixel position; unsigned multiplication wraps, and a given pixel gets
    // the same value on every render, in the range -0.5 to 0.5.
    unsigned h = static_cast<unsigned>(x) * 374761393U + static_cast<unsigned>(y) * 668265263U;
    h = (h ^ (h >> 13)) * 1274126177U;
    return static_cast<double>((h ^ (h >> 16)) & 0xFF) / 255.0 - 0.5;
}

Rgb shaded(const Part& part, const Local& at, const Rgb& body, double edge_pixels) {
    const Rgb base = paint_colour(part.paint, body);
    // Round across its width, lit from the upper left, darker along its outline.
    const double across = std::sqrt(std::max(0.0, 1 - std::min(1.0, at.x * at.x)));
    // At the centre (x = y = 0) light is 1.05; toward the upper left, where x and y are negative,
    // it rises, toward the lower right it falls.
    double light = 0.8 + 0.25 * across - 0.08 * (at.x + at.y);
    // Edge darkening: a factor of 0.82 on the outline rising linearly to 1 at three pixels inside.
    light *= 0.82 + 0.18 * std::clamp(edge_pixels / 3, 0.0, 1.0);
    // A highlight of up to 38 levels centred at (-0.45, -0.4) in the part's frame, added equally
    // to every channel so it pales the colour.
    const double gloss =
        38 * std::exp(-((at.x + 0.45) * (at.x + 0.45) * 5 + (at.y + 0.4) * (at.y + 0.4) * 2.5));
    Rgb c = scaled(base, light);
    for (double& v : c)
        v += gloss;
    return c;
}

void put(Raster& out, int x, int y, const Rgb& c) {
    std::uint8_t* px = out.at(x, y);
    // Adding 0.5 before clamping and truncating rounds to the nearest level, and shading outside 0
    // to 255 is clipped.
    for (int k = 0; k < 3; ++k)
        px[k] = static_cast<std::uint8_t>(std::clamp(c[k] + 0.5, 0.0, 255.0));
}

Rgb get(const Raster& out, int x, int y) {
    const std::uint8_t* px = out.at(x, y);
    return {static_cast<double>(px[0]), static_cast<double>(px[1]), static_cast<double>(px[2])};
}

void draw_backdrop(const ProductScene& s, Raster& out) {
    // The index passes through size_t before the modulo, so any int, even a negative one, lands on
    // one of the tints.
    const Rgb top = kBackdrops[static_cast<std::size_t>(s.backdrop) % std::size(kBackdrops)];
    for (int y = 0; y < out.height; ++y) {
        // t runs from 0 on the top row to 1 on the bottom, and max(1, …) keeps a one-row picture
        // from dividing by zero; squared, it darkens toward 90 % of the tint at the bottom.
        const double t = static_cast<double>(y) / std::max(1, out.height - 1);
        const Rgb row = mix(top, scaled(top, 0.9), t * t);
        for (int x = 0; x < out.width; ++x)
            put(out, x, y, row);
    }
}

// The pixels of the square (left, top, size) that lie within `reach` of the unit point.
struct Span {
    int x0, y0, x1, y1;
};

Span pixels_near(const Raster& out, int left, int top, int size, double cx, double cy, double rx,
                 double ry) {
    // Two pixels of margin before and three after cover the truncating casts and the soft edge,
    // clamped to the picture. Example: size 480 at left 0 with cx 0.5 and rx 0.2 gives columns 142
    // to 338.
    return {std::max(0, left + static_cast<int>((cx - rx) * size) - 2),
            std::max(0, top + static_cast<int>((cy - ry) * size) - 2),
            std::min(out.width, left + static_cast<int>((cx + rx) * size) + 3),
            std::min(out.height, top + static_cast<int>((cy + ry) * size) + 3)};
}

// Draws the product into the square of side `size` at (left, top): the floor shadow, then
// each part over what lies beneath it.
void draw_product(const ProductScene& s, Raster& out, int left, int top, int size) {
    constexpr double kShadowX = 0.5, kShadowY = 0.91, kShadowW = 0.38, kShadowH = 0.05;
    const Span shadow = pixels_near(out, left, top, size, kShadowX, kShadowY, kShadowW, kShadowH);
    for (int y = shadow.y0; y < shadow.y1; ++y) {
        for (int x = shadow.x0; x < shadow.x1; ++x) {
            const double sx = ((x + 0.5 - left) / size - kShadowX) / kShadowW;
            const double sy = ((y + 0.5 - top) / size - kShadowY) / kShadowH;
            const double r2 = sx * sx + sy * sy;
            // Darkens what lies there by up to 22 %: factor 0.78 at the ellipse centre, rising to
            // 1 at its rim.
            if (r2 < 1)
                put(out, x, y, scaled(get(out, x, y), 1 - 0.22 * (1 - r2)));
        }
    }

    const Rgb body = {static_cast<double>(s.red), static_cast<double>(s.green),
                      static_cast<double>(s.blue)};
    for (const Part& part : parts_of(s.shape)) {
        const PlacedPart placed = place(part);
        const Span area =
            pixels_near(out, left, top, size, part.cx, part.cy, placed.reach, placed.reach);
        for (int y = area.y0; y < area.y1; ++y) {
            for (int x = area.x0; x < area.x1; ++x) {
                const Local at = locate(placed, (x + 0.5 - left) / size, (y + 0.5 - top) / size);
                // edge is the distance in pixels, positive inside; a centre on the outline gets
                // cover 0.5 and one half a pixel inside gets 1, so edges blend over one pixel.
                const double edge = -at.distance * size;
                const double cover = std::clamp(0.5 + edge, 0.0, 1.0);
                if (cover <= 0)
                    continue;
                Rgb c = shaded(part, at, body, edge);
                const double g = grain(x, y) * 3;
                c = {c[0] + g, c[1] + g, c[2] + g};
                // Partly covered pixels mix with what is already drawn, which is how parts layer
                // over each other and over the shadow.
                put(out, x, y, cover < 1 ? mix(get(out, x, y), c, cover) : c);
            }
        }
    }
}

void fill_box(Raster& out, int x0, int y0, int x1, int y1, const Rgb& colour) {
    for (int y = std::max(0, y0); y < std::min(out.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(out.width, x1); ++x)
            put(out, x, y, colour);
    }
}

// Stand-ins for a description's selling points: a heading bar in the goods' colour, then
// lines of grey "text" of varying length.
void draw_text_lines(const ProductScene& s, Raster& out, int left) {
    const Rgb body = {static_cast<double>(s.red), static_cast<double>(s.green),
                      static_cast<double>(s.blue)};
    // Text runs from left to a right margin of a tenth of the height; line thickness is a 24th of
    // the height but never under 4 pixels.
    const int right = out.width - out.height / 10;
    const int line = std::max(4, out.height / 24);
    int y = out.height / 6;
    // The heading bar is three quarters of the width and two lines thick; y then skips it plus a
    // two-line gap.
    fill_box(out, left, y, left + (right - left) * 3 / 4, y + line * 2, body);
    y += line * 4;
    // At most six lines, one every two line heights, stopping before one would reach 90 % of the
    // height.
    for (int k = 0; k < 6 && y + line < out.height * 9 / 10; ++k, y += line * 2) {
        const int length = (right - left) * (60 + (k * 37 + s.backdrop * 11) % 40) / 100;
        fill_box(out, left, y, left + length, y + line, kInk);
    }
}

}  // namespace

Raster render_product(const ProductScene& s) {
    Raster out(std::max(1, s.width), std::max(1, s.height));
    draw_backdrop(s, out);
    const bool banner = out.width > out.height;
    const int size = std::min(out.width, out.height);
    if (s.product)
        draw_product(s, out, banner ? 0 : (out.width - size) / 2, 0, size);
    if (banner && s.product)
        draw_text_lines(s, out, size + size / 10);
    return out;
}

}  // namespace tovrel::marketsim
