#include "core/itemlist/item_link.h"

#include <optional>

#include "core/text/markers.h"

namespace tovrel::itemlist {
namespace {

// Where an item page address keeps the item id.
enum class IdPlace {
    QueryId,     ///< the value of the query key "id"
    PathNumber,  ///< the digits right after the path prefix ("/i123.htm", "/item/123.htm")
};

struct ItemPageRule {
    std::string_view host;
    std::string_view path;  ///< the whole path for QueryId, its beginning for PathNumber
    IdPlace place;
};

// Item pages of the phone apps and mobile sites: a pasted one is read for its id, because the
// page itself carries none of the markers an item page is read by.
// clang-format off
constexpr ItemPageRule kMobileItemPages[] = {
    {"h5.m.taobao.com",    "/awp/core/detail.htm", IdPlace::QueryId},
    {"m.intl.taobao.com",  "/detail/detail.html",  IdPlace::QueryId},
    {"detail.m.tmall.com", "/item.htm",            IdPlace::QueryId},
    {"main.m.taobao.com",  "/detail/index.html",   IdPlace::QueryId},
    {"a.m.taobao.com",     "/i",                   IdPlace::PathNumber},
};
// Desktop item pages: a pasted one is fetched as typed; one a short link leads to gives its id.
constexpr ItemPageRule kDesktopItemPages[] = {
    {"item.taobao.com",  "/item.htm", IdPlace::QueryId},
    {"detail.tmall.com", "/item.htm", IdPlace::QueryId},
    {"world.taobao.com", "/item/",    IdPlace::PathNumber},
};
// clang-format on

// Short links all start their path so; the rest is the link's own code.
constexpr std::string_view kShortLinkPath = "/h.";

// Item ids are positive 64-bit numbers: never more than 20 digits.
constexpr std::size_t kMaxIdDigits = 20;

struct LinkParts {
    std::string host;  ///< lower case, with its ":port" when one is written
    std::string path;
    std::string query;
};

bool starts_with_ignore_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           text::ascii_lower(text.substr(0, prefix.size())) == prefix;
}

bool starts_link(std::string_view text) {
    return starts_with_ignore_case(text, "http://") || starts_with_ignore_case(text, "https://");
}

bool is_digits(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdDigits)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool has_blank(std::string_view text) {
    return text.find_first_of(" \t\r\n") != std::string_view::npos;
}

// A character that can stand in a link as shared text writes it: visible ASCII except the
// quotes and brackets that enclose links in text.
bool link_character(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && std::string_view("\"'<>`{}|\\^").find(c) == std::string::npos;
}

// The first link inside a text, up to the first character a link cannot hold; "" when none.
std::string_view first_link_in(std::string_view text) {
    std::size_t at = std::string_view::npos;
    for (std::string_view scheme : {"http://", "https://"}) {
        const std::size_t found = text::find_ignore_case(text, scheme);
        if (found < at)
            at = found;
    }
    if (at == std::string_view::npos)
        return {};
    std::size_t end = at;
    while (end < text.size() && link_character(text[end]))
        ++end;
    return text.substr(at, end - at);
}

std::optional<LinkParts> split_link(std::string_view address) {
    address = text::trim(address);
    if (!starts_link(address))
        return std::nullopt;
    address.remove_prefix(address.find("//") + 2);
    if (const std::size_t hash = address.find('#'); hash != std::string_view::npos)
        address = address.substr(0, hash);
    LinkParts parts;
    const std::size_t host_end = address.find_first_of("/?");
    parts.host = text::ascii_lower(address.substr(0, host_end));
    if (host_end == std::string_view::npos)
        return parts;
    std::string_view rest = address.substr(host_end);
    const std::size_t question = rest.find('?');
    parts.path = std::string(rest.substr(0, question));
    if (question != std::string_view::npos)
        parts.query = std::string(rest.substr(question + 1));
    return parts;
}

// The value of the query key "id" when it is a number; a key written as "&amp;id" counts too,
// as links copied out of a page's markup are.
std::string query_id(std::string_view query) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.starts_with("amp;"))
            pair.remove_prefix(4);
        if (pair.starts_with("id=") && is_digits(pair.substr(3)))
            return std::string(pair.substr(3));
    }
    return {};
}

std::string path_number(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix))
        return {};
    path.remove_prefix(prefix.size());
    const std::size_t end = path.find_first_not_of("0123456789");
    const std::string_view digits = path.substr(0, end);
    if (end != std::string_view::npos && path[end] != '.')
        return {};
    return is_digits(digits) ? std::string(digits) : std::string();
}

std::string id_by_rule(const LinkParts& link, const ItemPageRule& rule) {
    if (link.host != rule.host)
        return {};
    if (rule.place == IdPlace::QueryId)
        return link.path == rule.path ? query_id(link.query) : std::string();
    return path_number(link.path, rule.path);
}

template <std::size_t N>
std::string id_by_rules(const LinkParts& link, const ItemPageRule (&rules)[N]) {
    for (const ItemPageRule& rule : rules) {
        std::string id = id_by_rule(link, rule);
        if (!id.empty())
            return id;
    }
    return {};
}

// The item hosts the endpoints name (the simulator's, or a seller's own) read like the desktop
// hosts above.
std::string id_on_endpoint_hosts(const LinkParts& link, const web::Endpoints& endpoints) {
    for (const std::string* host : {&endpoints.MarketItemHost, &endpoints.MallItemHost}) {
        if (host->empty())
            continue;
        const std::string lower = text::ascii_lower(*host);
        std::string id = id_by_rule(link, {lower, "/item.htm", IdPlace::QueryId});
        if (!id.empty())
            return id;
    }
    return {};
}

// A link recognised as a mobile item page or a short link; nothing for any other link.
std::optional<ItemLink> recognised_link(std::string_view link, const web::Endpoints& endpoints) {
    const auto parts = split_link(link);
    if (!parts)
        return std::nullopt;
    if (std::string id = id_by_rules(*parts, kMobileItemPages); !id.empty())
        return ItemLink{ItemLinkKind::ItemId, std::move(id)};
    if (is_short_link(link, endpoints))
        return ItemLink{ItemLinkKind::ShortLink, std::string(text::trim(link))};
    return std::nullopt;
}

}  // namespace

ItemLink read_item_link(std::string_view typed, const web::Endpoints& endpoints) {
    const std::string_view trimmed = text::trim(typed);
    if (is_digits(trimmed))
        return {ItemLinkKind::ItemId, std::string(trimmed)};
    if (starts_link(trimmed) && !has_blank(trimmed)) {
        if (auto link = recognised_link(trimmed, endpoints))
            return std::move(*link);
        return {ItemLinkKind::AsTyped, std::string(typed)};
    }
    const std::string_view inside = first_link_in(trimmed);
    if (inside.empty())
        return {ItemLinkKind::AsTyped, std::string(typed)};
    if (auto link = recognised_link(inside, endpoints))
        return std::move(*link);
    return {ItemLinkKind::AsTyped, std::string(inside)};
}

std::vector<std::string_view> links_in(std::string_view text) {
    std::vector<std::string_view> links;
    // Each link found is at least its scheme long, so the rest shrinks at every step.
    for (std::string_view link = first_link_in(text); !link.empty(); link = first_link_in(text)) {
        links.push_back(link);
        text.remove_prefix(static_cast<std::size_t>(link.data() + link.size() - text.data()));
    }
    return links;
}

std::string item_id_of_address(std::string_view address, const web::Endpoints& endpoints) {
    const auto parts = split_link(address);
    if (!parts)
        return {};
    std::string id = id_by_rules(*parts, kMobileItemPages);
    if (id.empty())
        id = id_by_rules(*parts, kDesktopItemPages);
    if (id.empty())
        id = id_on_endpoint_hosts(*parts, endpoints);
    return id;
}

bool is_short_link(std::string_view address, const web::Endpoints& endpoints) {
    const auto parts = split_link(address);
    return parts && !endpoints.ShortLinkHost.empty() &&
           parts->host == text::ascii_lower(endpoints.ShortLinkHost) &&
           parts->path.starts_with(kShortLinkPath) && parts->path.size() > kShortLinkPath.size();
}

std::string listed_item_address(const web::Endpoints& endpoints, std::string_view id) {
    return "http://" + endpoints.MarketItemHost + "/item.htm?id=" + std::string(id);
}

}  // namespace tovrel::itemlist
