#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The one place that talks to libcurl. Every request routine describes its request in a
// TransferRequest and gets the whole reply back in a TransferResult; nothing here knows about
// the routines' header rules or the cookie store.

namespace tovrel::platform {

/// Lets another thread end transfers in flight: a running transfer registers a wake-up here.
class TransferCancel {
public:
    virtual ~TransferCancel() = default;
    /// True once cancelled.
    virtual bool cancelled() const = 0;
    /// Registers a wake-up under key; false (nothing registered) when already cancelled.
    virtual bool subscribe(const void* key, std::function<void()> wake) = 0;
    /// Removes the wake-up of key; after it returns the wake-up is never called again.
    virtual void unsubscribe(const void* key) = 0;
};

/// The largest reply body a transfer accepts unless told otherwise.
inline constexpr std::size_t kDefaultMaxBodyBytes = 16u * 1024u * 1024u;

/// What to send and how.
struct TransferRequest {
    std::string method = "GET";            ///< "GET", "POST", "HEAD" or any other verb, sent as is
    std::string url;                       ///< full address with scheme
    std::vector<std::string> headers;      ///< "Name: value" lines; "Name:" removes libcurl's own
    std::string body;                      ///< sent when not empty, or always for POST
    std::string user_agent;                ///< "" sends none
    std::string cookie;                    ///< sent as the Cookie header (with the seeded cookies)
    bool cookie_engine = false;            ///< keep cookies across redirects like a browser
    std::vector<std::string> cookie_seed;  ///< Netscape cookie lines the engine starts with
    /// "host:port" of an HTTP proxy, or "scheme://host:port" of any proxy libcurl knows;
    /// "" connects directly.
    std::string proxy;
    std::string proxy_user;
    std::string proxy_password;
    std::string user;  ///< server authentication
    std::string password;
    std::chrono::milliseconds timeout{0};          ///< whole transfer; 0: no limit
    std::chrono::milliseconds connect_timeout{0};  ///< resolving and connecting; 0: libcurl's
    std::chrono::milliseconds idle_timeout{0};     ///< longest silence while receiving; 0: none
    /// The moment by which the transfer must have ended, whatever its time-outs; one already
    /// past ends it as timed out before it connects.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool follow_redirects = true;
    bool reuse_connection = true;  ///< false: a new connection, closed after the transfer
    std::string ca_bundle_file;    ///< PEM of authorities trusted besides the system's
    std::size_t max_body_bytes = kDefaultMaxBodyBytes;
    TransferCancel* cancel = nullptr;
};

/// Why a transfer gave no reply.
enum class TransferError { None, Refused, Failed, TimedOut, Cancelled, TooLarge };

/// A Set-Cookie header value and the address of the reply that carried it.
struct ReceivedCookie {
    std::string url;
    std::string value;
};

/// What came back. When ok is false the body is empty.
struct TransferResult {
    bool ok = false;
    TransferError error = TransferError::Failed;
    long status = 0;
    std::string headers;  ///< raw header block of the last reply, lines ending in CR LF
    std::string body;
    std::vector<ReceivedCookie> set_cookies;  ///< from every reply, redirects included
};

/// True when the text holds a control character (CR, LF, NUL …) or DEL.
bool has_control_characters(std::string_view text);

/// Performs one transfer on the calling thread; never throws. Each thread keeps its own
/// libcurl state between transfers: the loaded certificate store, TLS sessions, resolved
/// names and, when the request allows it, idle connections.
TransferResult perform_transfer(const TransferRequest& request);

}  // namespace tovrel::platform
