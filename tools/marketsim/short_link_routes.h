#pragma once

#include <string_view>

namespace tovrel::marketsim {

class Server;

/// How the short-link service answers for one of its links.
enum class ShortLinkAnswer {
    Page,      ///< 200 with a page whose script sends the browser on to the target
    Redirect,  ///< 302 with the target as Location
};

/// One short link the simulator knows: its path (after the host), its answer and its target.
/// A target starting with "/" is on the short-link host itself.
struct SimShortLink {
    std::string_view path;
    ShortLinkAnswer answer;
    std::string_view target;
};

// clang-format off
/// The short links, as a phone's share button makes them. Any other "/h." path is a link the
/// service does not know: a page that names no address.
inline constexpr SimShortLink kSimShortLinks[] = {
    {"/h.SimPage1", ShortLinkAnswer::Page,
     "https://item.taobao.com/item.htm?ut_sk=1.WkJx_21380790_1&id=530000000701&sourceType=item"
     "&price=39&suid=5A2B6C1D&shareUniqueId=1357&un=4c1d&share_crt_v=1&sp_tk=5Lq65Lq6"
     "&cpp=1&shareurl=true&spm=a313p.22.1.1&short_name=h.SimPage1&app=chrome"},
    {"/h.SimMoved2", ShortLinkAnswer::Redirect,
     "https://a.m.taobao.com/i530000000702.htm?price=59&sourceType=item&suid=77E1"},
    {"/h.SimMall3", ShortLinkAnswer::Page,
     "https://detail.m.tmall.com/item.htm?id=530000000703&sourceType=item&ut_sk=1.Wk_1"},
    {"/h.SimHop4", ShortLinkAnswer::Redirect, "/h.SimPage1"},
    {"/h.SimAway5", ShortLinkAnswer::Page,
     "https://www.example.com/item.htm?id=530000000705"},
};
// clang-format on

/// The path prefix every short link has.
inline constexpr std::string_view kShortLinkPrefix = "/h.";

/// Adds the short-link service (both listeners): the links of kSimShortLinks and the page of
/// an unknown link.
void add_short_link_routes(Server& server);

}  // namespace tovrel::marketsim
