#pragma once

#include <optional>
#include <string>
#include <string_view>

// The pictures of the demo shop's items, drawn in code: a main picture or a colour's picture
// shows the goods in that colour, a description picture is a wide banner, a description's
// background is the backdrop alone. The same name always gives the same bytes.

namespace tovrel::marketsim {

/// A drawn picture with its content type.
struct DemoPicture {
    std::string bytes;
    std::string content_type;
};

/// The picture a demo item's picture name "<item id>-<role><…>.<ext>" asks for: role "main<k>"
/// (480×480, the item's k-th colour), "c<vid>" (400×400, that colour), "bg" (300×120 backdrop)
/// or any other (750×500 banner); a PNG for ".png", a GIF for ".gif", else a JPEG. Nothing when
/// the name names no demo item.
std::optional<DemoPicture> demo_picture(std::string_view name);

}  // namespace tovrel::marketsim
