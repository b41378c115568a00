#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovrel::marketsim {

/// The listener a request arrived on.
enum class Scheme { Http, Https };

/// The listeners a route is served on.
enum class Schemes { Http, Https, Both };

/// How a route's path is compared with a request's path.
enum class PathMatch { Exact, Prefix };

/// One header line, name as sent.
struct Header {
    std::string name;
    std::string value;
};

/// A request as the simulator saw it; also the record kept of every request.
struct Request {
    std::string method;  ///< as sent, e.g. "GET", "POST", "HEAD"
    Scheme scheme = Scheme::Http;
    std::string target;  ///< the request target exactly as sent (absolute form through a proxy)
    std::string path;    ///< path part of the target, still percent-encoded
    std::string query;   ///< text after the first "?", without it ("" when none)
    std::vector<Header> headers;  ///< every header, duplicates kept
    std::string cookie;           ///< the Cookie header(s), joined by "; " when several
    std::string body;
    int remote_port = 0;  ///< the client's port: requests with the same one shared a connection
    std::chrono::steady_clock::time_point received{};  ///< when the request had been read

    /// First header of that name (ASCII case ignored), or nothing.
    std::optional<std::string> header(std::string_view name) const;
    /// The query's name=value pairs in order, percent-decoded ("+" is a space).
    std::vector<std::pair<std::string, std::string>> params() const;
    /// Decoded value of the first query parameter of that name, or nothing.
    std::optional<std::string> param(std::string_view name) const;
};

/// Appends the next piece of a streamed body to `out`; returns false after the last piece.
using BodySource = std::function<bool(std::string& out)>;

/// What a handler answers.
struct Response {
    int status = 200;
    /// Sent in order; several "Set-Cookie" lines allowed. "Content-Type" defaults to text/plain;
    /// "Content-Length" and "Transfer-Encoding" are the server's own and are ignored here.
    std::vector<Header> headers;
    std::string body;
    /// When set, the body comes from here instead of `body`, written as it is produced.
    BodySource stream;
    /// Length announced for a streamed body; chunked transfer when absent.
    std::optional<std::uint64_t> stream_length;

    /// Appends a header line.
    void add_header(std::string name, std::string value);
    /// Sets the body and its content type (replacing an earlier one).
    void set_text(std::string text, std::string content_type = "text/plain; charset=utf-8");
};

/// Answers one request.
using Handler = std::function<void(const Request&, Response&)>;

/// Decodes %XX escapes and, when `plus_is_space`, "+" as a blank; bad escapes stay as they are.
std::string percent_decode(std::string_view text, bool plus_is_space);

/// Compares two ASCII texts ignoring the case of letters.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace tovrel::marketsim
