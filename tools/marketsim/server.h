#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marketsim/http_types.h"

namespace tovrel::marketsim {

/// The local marketplace: an HTTP and an HTTPS listener on 127.0.0.1 with their own test
/// certificate authority, answering through a table of routes and recording every request.
class Server {
public:
    /// Creates a stopped server with the built-in test routes.
    Server();
    /// Stops and joins.
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Binds both listeners (port 0: any free port) and serves each on its own thread; false
    /// with the reason in `error` when a listener cannot start. Starting twice is a no-op.
    bool start(int http_port = 0, int https_port = 0, std::string* error = nullptr);
    /// Ends stalled answers, shuts both listeners down and joins their threads.
    void stop();
    /// True between a successful start() and stop().
    bool running() const;

    /// Port of the plain listener (0 when stopped).
    int http_port() const;
    /// Port of the TLS listener (0 when stopped).
    int https_port() const;
    /// "http://127.0.0.1:<port>".
    std::string http_base_url() const;
    /// "https://127.0.0.1:<port>".
    std::string https_base_url() const;
    /// The base URL of one listener.
    std::string base_url(Scheme scheme) const;

    /// The certificate authority as PEM (made at the first start; "" before).
    std::string ca_pem() const;
    /// Writes the authority's PEM to a file.
    bool write_ca(const std::filesystem::path& path, std::string* error = nullptr) const;
    /// Writes home/options/endpoints.ini pointing at this server, and the CA beside it.
    bool write_endpoints(const std::filesystem::path& home, std::string* error = nullptr) const;

    /// The [KEYS] PoolKey written to endpoints.ini.
    std::string pool_key() const;
    /// Base address of the "88" item source (on the plain listener; the id is appended).
    std::string item_base_address() const;
    /// The [KEYS] ItemBaseCipher: item_base_address() enciphered with the "88" entry's secret.
    std::string item_base_cipher() const;

    /// Adds a route; later routes win over earlier ones of the same path.
    void on(std::string method, std::string path, Handler handler,
            PathMatch match = PathMatch::Exact, Schemes schemes = Schemes::Both);
    /// Adds a GET route (it answers HEAD too).
    void on_get(std::string path, Handler handler, PathMatch match = PathMatch::Exact,
                Schemes schemes = Schemes::Both);
    /// Adds a POST route.
    void on_post(std::string path, Handler handler, PathMatch match = PathMatch::Exact,
                 Schemes schemes = Schemes::Both);
    /// Adds a route for every method.
    void on_any(std::string path, Handler handler, PathMatch match = PathMatch::Exact,
                Schemes schemes = Schemes::Both);
    /// The handler that answers such a request now (empty when none), so that a later route
    /// can wrap it.
    Handler route(std::string_view method, Scheme scheme, std::string_view path) const;

    /// The handler that answers such a request now; empty when no route does. Lets a test
    /// wrap a service's own answer.
    Handler handler_for(std::string_view method, Scheme scheme, std::string_view path) const;

    /// A copy of every request recorded since start or the last clear.
    std::vector<Request> requests() const;
    /// Forgets the recorded requests.
    void clear_requests();
    /// Waits until at least `count` requests are recorded; false when `timeout` passed first.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

    /// Sleeps for `duration` unless the server stops meanwhile; false when it stopped.
    bool pause_unless_stopping(std::chrono::milliseconds duration) const;
    /// Adds `delay` before every answer (a network's latency); call before start().
    void set_reply_delay(std::chrono::milliseconds delay);
    /// Holds the answer to every request the predicate picks until the server stops: a service
    /// that hangs on some items. Call before start().
    void hold_answers(std::function<bool(const Request&)> picks);
    /// Serves many requests per connection instead of one; call before start().
    void set_keep_alive(bool on);
    /// Adds `cost` before the first answer on each new connection (a network's handshakes);
    /// call before start().
    void set_connection_cost(std::chrono::milliseconds cost);
    /// Lets `filter` change every answer after its handler wrote it; call before start().
    void set_answer_filter(std::function<void(const Request&, Response&)> filter);
    /// True once stop() has begun.
    bool stopping() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace tovrel::marketsim
