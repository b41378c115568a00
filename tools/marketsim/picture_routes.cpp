/*
 * Serves the simulated picture servers. One prefix route under kPicturePath reads the picture kind
 * and name from the request path and answers with fixed bytes, a content type and a status chosen
 * by kind. Flaky pictures keep per-server state, a set of request paths already answered, which
 * every request to the route shares.
 */
#include "marketsim/picture_routes.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "marketsim/demo_pictures.h"
#include "marketsim/picture_bytes.h"
#include "marketsim/server.h"

namespace tovrel::marketsim {
namespace {

// status stays 200 unless an answer names another, which only the 404 answers do.
struct PictureAnswer {
    std::string bytes;
    std::string content_type;
    int status = 200;
};

// A demo item's pictures are drawn; every other good picture is a tiny one.
PictureAnswer good_picture(std::string_view name) {
    // Names that demo_picture recognises get its bytes and type. Otherwise the extension test is
    // case-sensitive, so only lower-case .png and .gif depart from the JPEG default.
    if (std::optional<DemoPicture> drawn = demo_picture(name))
        return {std::move(drawn->bytes), std::move(drawn->content_type)};
    if (name.ends_with(".png"))
        return {std::string(tiny_png()), "image/png"};
    if (name.ends_with(".gif"))
        return {std::string(tiny_gif()), "image/gif"};
    return {std::string(tiny_jpeg()), "image/jpeg"};
}

// The paths of flaky pictures asked for once already.
struct FlakyState {
    std::mutex mutex;
    std::set<std::string> seen;

    bool first_time(const std::string& path) {
        std::lock_guard lock(mutex);
        // insert reports true only when the path was not yet in the set, so under the lock exactly
        // one request per path sees true, even when requests overlap.
        return seen.insert(path).second;
    }
};

PictureAnswer answer_for(std::string_view kind, std::string_view name, const std::string& path,
                         FlakyState& flaky) {
    if (kind == kGoodPicture)
        return good_picture(name);
    if (kind == kPlaceholderPicture)
        return {std::string(placeholder_gif()), "image/gif"};
    if (kind == kMissingPicture)
        return {std::string(not_found_page()), "text/html; charset=utf-8", 404};
    if (kind == kUnknownPicture)
        return {std::string(unrecognised_bytes()), "application/octet-stream"};
    if (kind == kEmptyPicture)
        return {std::string(), "image/jpeg"};
    if (kind == kFlakyPicture) {
        if (flaky.first_time(path))
            return {std::string(placeholder_gif()), "image/gif"};
        return {std::string(tiny_jpeg()), "image/jpeg"};
    }
    // Any kind not listed, including an empty one, gets the 404 page.
    return {std::string(not_found_page()), "text/html; charset=utf-8", 404};
}

}  // namespace

std::string picture_path(std::string_view kind, std::string_view name) {
    return std::string(kPicturePath) + std::string(kind) + "/" + std::string(name);
}

void add_picture_routes(Server& server) {
    // Captured by the handler, so the set outlives this call and belongs to this server's route
    // alone.
    auto flaky = std::make_shared<FlakyState>();
    server.on_get(
        std::string(kPicturePath),
        [flaky](const Request& req, Response& res) {
            std::string_view rest = req.path;
            // For "/pics/flaky/a.jpg", rest becomes "flaky/a.jpg", giving kind "flaky" and name
            // "a.jpg"; with no further slash, the whole rest is the kind and the name is empty.
            rest.remove_prefix(std::min(rest.size(), kPicturePath.size()));
            const std::size_t slash = rest.find('/');
            const std::string_view kind = rest.substr(0, slash);
            const std::string_view name =
                slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            PictureAnswer answer = answer_for(kind, name, req.path, *flaky);
            res.status = answer.status;
            res.set_text(std::move(answer.bytes), answer.content_type);
        },
        PathMatch::Prefix, Schemes::Both);
}

}  // namespace tovrel::marketsim
