#include "marketsim/server.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/pem.h>
#include <signal.h>

#include "marketsim/connection_seen.h"
#include "marketsim/endpoints_file.h"
#include "marketsim/pool_cipher.h"
#include "marketsim/request_log.h"
#include "marketsim/route_table.h"
#include "marketsim/routes_builtin.h"
#include "marketsim/test_ca.h"

namespace tovrel::marketsim {

namespace {

// Both listeners bind only to this loopback address, and the base URLs are built from it too.
constexpr const char* kHost = "127.0.0.1";
// item_base_address() appends this to http_base_url(); callers add the id after it.
constexpr const char* kItemBasePath = "/item88?id=";
// Thread pool size per listener when each connection carries a single request.
constexpr std::size_t kWorkerThreads = 16;
// A kept-alive connection holds its thread while it waits for the next request, and every
// client thread keeps one per host it talks to.
constexpr std::size_t kKeepAliveWorkerThreads = 64;
// Upper bound on run()'s wait for the accept loop; after it run() returns even if the loop never
// started.
constexpr auto kListenerStartLimit = std::chrono::seconds(10);

// Headers httplib adds to a request itself; they were never on the wire.
// clang-format off
const char* const kServerAddedHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};
// clang-format on

bool server_added(const std::string& name) {
    // An exact, case-sensitive comparison against the names httplib stores these under.
    for (const char* h : kServerAddedHeaders) {
        if (name == h)
            return true;
    }
    return false;
}

// Splits the target into path and query; an absolute-form target (a request sent to us as a
// proxy) keeps only its path.
void split_target(const std::string& target, Request& out) {
    const std::size_t q = target.find('?');
    std::string path = target.substr(0, q);
    // A target without '?' and one ending in '?' both leave query empty.
    out.query = q == std::string::npos ? std::string() : target.substr(q + 1);
    const std::size_t scheme_end = path.find("://");
    if (scheme_end != std::string::npos && path.find('/') > scheme_end) {
        const std::size_t slash = path.find('/', scheme_end + 3);
        path = slash == std::string::npos ? std::string("/") : path.substr(slash);
    }
    out.path = std::move(path);
}

// Copies method, target, headers and body, and splits the target. Every Cookie header, matched in
// any case, stays in headers and is also joined into cookie in httplib's header order.
Request to_request(const httplib::Request& req, Scheme scheme) {
    Request r;
    r.method = req.method;
    r.scheme = scheme;
    r.target = req.target;
    split_target(req.target, r);
    for (const auto& [name, value] : req.headers) {
        if (server_added(name))
            continue;
        r.headers.push_back({name, value});
        // Two Cookie headers "a=1" and "b=2" give cookie "a=1; b=2".
        if (equals_ignoring_case(name, "Cookie")) {
            if (!r.cookie.empty())
                r.cookie += "; ";
            r.cookie += value;
        }
    }
    r.body = req.body;
    r.remote_port = req.remote_port;
    // Stamped at conversion, before any reply delay, connection cost or hold in dispatch.
    r.received = std::chrono::steady_clock::now();
    return r;
}

// Shared by every call of one answer's content provider. pending holds bytes the source produced
// that the sink has not taken yet, and finished records that the source reported no more.
struct StreamState {
    BodySource source;
    std::string pending;
    bool finished = false;
};

// One httplib server with its own accept thread; port is 0 until bind succeeds and again after
// halt.
struct Listener {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> exited{false};
    int port = 0;

    // A wanted port of 0 picks any free port; on failure port stays 0 and the result is false.
    bool bind(int wanted) {
        if (wanted == 0) {
            port = server->bind_to_any_port(kHost);
            // A non-positive result from bind_to_any_port counts as failure.
            if (port <= 0)
                port = 0;
        } else {
            port = server->bind_to_port(kHost, wanted) ? wanted : 0;
        }
        return port != 0;
    }
    void run() {
        exited = false;
        // exited turns true when listen_after_bind returns, whether the loop was stopped or never
        // got going.
        thread = std::thread([this] {
            server->listen_after_bind();
            exited = true;
        });
        // httplib's stop() does nothing before its accept loop runs, so wait for that.
        const auto limit = std::chrono::steady_clock::now() + kListenerStartLimit;
        // Polls each millisecond until the accept loop runs, the thread has already exited, or
        // kListenerStartLimit passes.
        while (!server->is_running() && !exited && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Calls stop only while the thread is still inside the loop, then joins it. Resetting the
    // server releases its socket. When run() was never called, only the server is dropped.
    void halt() {
        if (thread.joinable()) {
            if (!exited)
                server->stop();
            thread.join();
        }
        server.reset();
        port = 0;
    }
};

}  // namespace

// Shared state of one Server: the route table, the request log, the stop signal, the settings read
// by the listener threads, and the two listeners with the certificate authority they serve.
struct Server::Impl {
    RouteTable routes;
    RequestLog log;

    // Changes to stopping are made under this mutex, so a dispatch waiting on stop_cv cannot miss
    // raise_stop's notify.
    mutable std::mutex stop_mutex;
    mutable std::condition_variable stop_cv;
    // Also read without the lock by stream providers and Server::stopping(); it stays true after
    // stop() until the next start().
    std::atomic<bool> stopping{false};

    // Both are read by the listeners' threads; set before start().
    std::chrono::milliseconds reply_delay{0};
    // Picks the thread count and the keep-alive limits in configure, and is passed to
    // connections.is_new.
    bool keep_alive = false;
    // A request this predicate picks waits in dispatch until the server stops.
    std::function<bool(const Request&)> held;
    std::chrono::milliseconds connection_cost{0};
    std::function<void(const Request&, Response&)> answer_filter;
    // Consulted only when connection_cost is positive, to decide whether a request opened a new
    // connection.
    ConnectionSeen connections;

    // Serializes start and stop, and the reads of running, the ports and ca.
    std::mutex life_mutex;
    bool running = false;
    // Made at the first start and kept across restarts, so ca_pem() stays the same after stop.
    std::optional<TestCa> ca;
    Listener http;
    Listener https;

    void raise_stop() {
        {
            std::lock_guard lock(stop_mutex);
            stopping = true;
        }
        stop_cv.notify_all();
    }

    // Copies the status and headers, dropping Content-Length and Transfer-Encoding because httplib
    // writes its own framing. Only the first Content-Type is used, defaulting to UTF-8 plain text.
    // The body is sent in one of three ways: a fixed body, a stream of announced length through a
    // content provider, or a chunked stream.
    void answer(const Response& ours, httplib::Response& res) {
        res.status = ours.status;
        std::optional<std::string> content_type;
        for (const Header& h : ours.headers) {
            if (equals_ignoring_case(h.name, "Content-Type")) {
                if (!content_type)
                    content_type = h.value;
            } else if (!equals_ignoring_case(h.name, "Content-Length") &&
                       !equals_ignoring_case(h.name, "Transfer-Encoding")) {
                res.set_header(h.name, h.value);
            }
        }
        const std::string type = content_type.value_or("text/plain; charset=utf-8");
        if (!ours.stream) {
            res.set_content(ours.body, type);
            return;
        }
        auto state = std::make_shared<StreamState>();
        state->source = ours.stream;
        if (ours.stream_length) {
            // Each call writes at most `length` bytes from pending, refilling it from the source
            // only when empty; returning false aborts the answer.
            res.set_content_provider(
                static_cast<std::size_t>(*ours.stream_length), type,
                [this, state](std::size_t, std::size_t length, httplib::DataSink& sink) {
                    if (stopping)
                        return false;
                    if (state->pending.empty()) {
                        // The source ended before stream_length bytes were delivered, so the
                        // answer is cut off.
                        if (state->finished)
                            return false;  // the source ended short
                        // The source returns true while more follows; the piece from its last
                        // call, which returns false, is still written.
                        state->finished = !state->source(state->pending);
                        // The source call may have run while stop() began.
                        if (stopping)
                            return false;
                        // An empty piece with more to come returns true so httplib calls again; an
                        // empty final piece ends the answer.
                        if (state->pending.empty())
                            return !state->finished;
                    }
                    // With length 4096 and 10000 bytes pending, 4096 are written and 5904 are kept
                    // for the next call.
                    const std::size_t n = std::min(length, state->pending.size());
                    if (!sink.write(state->pending.data(), n))
                        return false;
                    state->pending.erase(0, n);
                    return true;
                });
            return;
        }
        // Each call takes one piece from the source and writes it when non-empty. After the source
        // reports its last piece, sink.done() ends the chunked body.
        res.set_chunked_content_provider(type, [this, state](std::size_t, httplib::DataSink& sink) {
            if (stopping)
                return false;
            std::string piece;
            const bool more = state->source(piece);
            if (stopping)
                return false;
            if (!piece.empty() && !sink.write(piece.data(), piece.size()))
                return false;
            if (!more)
                sink.done();
            return true;
        });
    }

    // The request is logged first, so one that is later delayed or held already counts for
    // wait_for_requests. The reply delay, the connection cost and the hold follow in that order;
    // each ends early when stop begins, and the request is still routed and answered afterwards.
    void dispatch(Scheme scheme, const httplib::Request& req, httplib::Response& res) {
        Request request = to_request(req, scheme);
        log.add(request);
        // Stands in for a network's latency, so a whole run can be timed against its ideal.
        if (reply_delay.count() > 0) {
            std::unique_lock lock(stop_mutex);
            stop_cv.wait_for(lock, reply_delay, [&] { return stopping.load(); });
        }
        // Because of the short-circuit, connections is neither asked nor updated while the cost is
        // zero.
        if (connection_cost.count() > 0 && connections.is_new(request, keep_alive)) {
            std::unique_lock lock(stop_mutex);
            stop_cv.wait_for(lock, connection_cost, [&] { return stopping.load(); });
        }
        if (held && held(request)) {
            std::unique_lock lock(stop_mutex);
            // This wait has no time-out; only raise_stop ends it.
            stop_cv.wait(lock, [&] { return stopping.load(); });
        }
        Response ours;
        // The route table picks the handler by method, scheme and path; when none matches, the
        // answer is a 404 naming the path.
        if (Handler handler = routes.find(request.method, scheme, request.path)) {
            handler(request, ours);
        } else {
            ours.status = 404;
            ours.set_text("no route for " + request.path + "\n");
        }
        // The filter also sees the 404 answers.
        if (answer_filter)
            answer_filter(request, ours);
        answer(ours, res);
    }

    void configure(httplib::Server& s, Scheme scheme) {
        const std::size_t threads = keep_alive ? kKeepAliveWorkerThreads : kWorkerThreads;
        // Each listener gets its own pool of this size, built through the factory httplib calls.
        s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        // httplib's default also sets SO_REUSEPORT, which would let a second simulator share a
        // fixed port with the first instead of failing.
        s.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // Accepted connections inherit it: without it an answer written in two pieces on
            // a kept-alive connection waits for the client's delayed acknowledgement.
            setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        });
        // One request per connection unless asked: an idle kept-alive connection holds up
        // stop() for up to the keep-alive time-out.
        s.set_keep_alive_max_count(keep_alive ? 1000 : 1);
        // Keep-alive time-out in seconds: 2 with keep-alive, 1 without.
        s.set_keep_alive_timeout(keep_alive ? 2 : 1);
        // Generous, because a loaded machine or a sanitizer build can take seconds over a TLS
        // handshake; a client that has gone away still ends its connection at once.
        s.set_read_timeout(20);
        s.set_write_timeout(20);
        // A handler that throws gets a plain 500 answer instead of httplib's default.
        s.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                res.status = 500;
                res.set_content("handler failed\n", "text/plain");
            });
        auto handler = [this, scheme](const httplib::Request& req, httplib::Response& res) {
            dispatch(scheme, req, res);
        };
        // httplib waits for a body on POST, PUT, PATCH and DELETE even when the request
        // announces none (and then answers 400), so a request without Content-Length or
        // Transfer-Encoding is answered here, before httplib tries to read a body.
        s.set_pre_routing_handler(
            [this, scheme](const httplib::Request& req, httplib::Response& res) {
                // A request announcing a body goes on to the ".*" routes below, which dispatch
                // after httplib has read the body.
                if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
                    return httplib::Server::HandlerResponse::Unhandled;
                }
                dispatch(scheme, req, res);
                return httplib::Server::HandlerResponse::Handled;
            });
        // These patterns match every path, so httplib never chooses the route; dispatch does,
        // through the route table.
        const std::string all = ".*";
        s.Get(all, handler);
        s.Post(all, handler);
        s.Put(all, handler);
        s.Patch(all, handler);
        s.Delete(all, handler);
        s.Options(all, handler);
    }
};

namespace {

// Parses the server certificate and key from their PEM text in memory and builds a TLS server from
// them. Any parse failure, or a server that reports itself invalid, gives null.
std::unique_ptr<httplib::SSLServer> make_tls_server(const TestCa& ca) {
    BIO* cert_bio =
        BIO_new_mem_buf(ca.server_cert_pem.data(), static_cast<int>(ca.server_cert_pem.size()));
    BIO* key_bio =
        BIO_new_mem_buf(ca.server_key_pem.data(), static_cast<int>(ca.server_key_pem.size()));
    X509* cert = cert_bio ? PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = key_bio ? PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr) : nullptr;
    std::unique_ptr<httplib::SSLServer> server;
    if (cert != nullptr && key != nullptr) {
        // The context takes its own references to both.
        server = std::make_unique<httplib::SSLServer>(cert, key);
    }
    // Freed on every path; OpenSSL's free functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    if (server && !server->is_valid())
        server.reset();
    return server;
}

}  // namespace

// The built-in routes go in first, so routes added later on the same path win over them.
Server::Server() : m_impl(std::make_unique<Impl>()) {
    add_builtin_routes(*this);
}

Server::~Server() {
    stop();
}

// Steps run in this order: the SIGPIPE setting, the authority, both servers, their configuration,
// clearing stopping, binding, running. Both ports are bound before either listener runs.
bool Server::start(int http_port, int https_port, std::string* error) {
    Impl& m = *m_impl;
    std::lock_guard life(m.life_mutex);
    // A second start returns true and leaves the ports and `error` unchanged.
    if (m.running)
        return true;
    auto fail = [&](const std::string& text) {
        if (error != nullptr)
            *error = text;
        return false;
    };
    // A peer that hangs up while TLS is writing would otherwise end the whole process.
    struct sigaction pipe_action {};
    // Only a default SIGPIPE disposition is replaced; a handler the process set itself is kept.
    // The change is process-wide and stop() does not undo it.
    if (sigaction(SIGPIPE, nullptr, &pipe_action) == 0 && pipe_action.sa_handler == SIG_DFL) {
        std::signal(SIGPIPE, SIG_IGN);
    }
    if (!m.ca) {
        // make_test_ca writes its own reason into `error` when it fails.
        m.ca = make_test_ca(error);
        if (!m.ca)
            return false;
    }
    m.http.server = std::make_unique<httplib::Server>();
    m.https.server = make_tls_server(*m.ca);
    if (!m.https.server) {
        // The plain server is dropped too, so a failed start leaves neither server behind.
        m.http.server.reset();
        return fail("cannot set up TLS with the test certificate");
    }
    m.configure(*m.http.server, Scheme::Http);
    m.configure(*m.https.server, Scheme::Https);
    {
        // Cleared under the lock so a restart after stop() does not end its waits at once.
        std::lock_guard lock(m.stop_mutex);
        m.stopping = false;
    }
    const bool http_bound = m.http.bind(http_port);
    const bool https_bound = m.https.bind(https_port);
    // A bound socket is only released by running and stopping its listener.
    if (http_bound)
        m.http.run();
    if (https_bound)
        m.https.run();
    // raise_stop comes before the halts so nothing is left waiting. The message names the http
    // port when it failed, otherwise the https one, using the requested number, which is 0 for any
    // port.
    if (!http_bound || !https_bound) {
        m.raise_stop();
        m.http.halt();
        m.https.halt();
        return fail(!http_bound ? "cannot listen on http port " + std::to_string(http_port)
                                : "cannot listen on https port " + std::to_string(https_port));
    }
    m.running = true;
    return true;
}

// raise_stop comes before the halts, so delayed and held requests and open streams end and each
// listener's stop can finish joining its workers.
void Server::stop() {
    Impl& m = *m_impl;
    std::lock_guard life(m.life_mutex);
    if (!m.running)
        return;
    m.raise_stop();
    m.http.halt();
    m.https.halt();
    m.running = false;
}

bool Server::running() const {
    std::lock_guard life(m_impl->life_mutex);
    return m_impl->running;
}

// Reads 0 once stopped, because halt resets the port.
int Server::http_port() const {
    std::lock_guard life(m_impl->life_mutex);
    return m_impl->http.port;
}

int Server::https_port() const {
    std::lock_guard life(m_impl->life_mutex);
    return m_impl->https.port;
}

std::string Server::base_url(Scheme scheme) const {
    return scheme == Scheme::Https ? https_base_url() : http_base_url();
}

// While stopped the URL carries port 0.
std::string Server::http_base_url() const {
    return std::string("http://") + kHost + ":" + std::to_string(http_port());
}

std::string Server::https_base_url() const {
    return std::string("https://") + kHost + ":" + std::to_string(https_port());
}

// Empty only before the first start; the authority stays after stop.
std::string Server::ca_pem() const {
    std::lock_guard life(m_impl->life_mutex);
    return m_impl->ca ? m_impl->ca->ca_cert_pem : std::string();
}

bool Server::write_ca(const std::filesystem::path& path, std::string* error) const {
    const std::string pem = ca_pem();
    if (pem.empty()) {
        if (error != nullptr)
            *error = "no certificate authority before start";
        return false;
    }
    return write_file_bytes(path, pem, error);
}

// Needs a running server so the ports written are real ones. The paths are made absolute under
// home/options. The CA is written first, and endpoints.ini only when that succeeds.
bool Server::write_endpoints(const std::filesystem::path& home, std::string* error) const {
    if (!running()) {
        if (error != nullptr)
            *error = "the server is not running";
        return false;
    }
    const std::filesystem::path options = std::filesystem::absolute(home) / "options";
    EndpointsConfig config;
    config.http_port = http_port();
    config.https_port = https_port();
    config.ca_bundle = options / std::string(kCaFileName);
    config.pool_key = pool_key();
    // Depends on the http port, so with port 0 it differs from run to run.
    config.item_base_cipher = item_base_cipher();
    return write_ca(config.ca_bundle, error) &&
           write_file_bytes(options / "endpoints.ini", endpoints_ini_text(config), error);
}

std::string Server::pool_key() const {
    // A fixed test key, the same for every Server.
    return std::string(test_pool_key());
}

std::string Server::item_base_address() const {
    return http_base_url() + kItemBasePath;
}

std::string Server::item_base_cipher() const {
    return marketsim::item_base_cipher(item_base_address());
}

void Server::on(std::string method, std::string path, Handler handler, PathMatch match,
                Schemes schemes) {
    m_impl->routes.add({std::move(method), std::move(path), match, schemes, std::move(handler)});
}

// Gives the same result as handler_for.
Handler Server::route(std::string_view method, Scheme scheme, std::string_view path) const {
    return m_impl->routes.find(method, scheme, path);
}

void Server::on_get(std::string path, Handler handler, PathMatch match, Schemes schemes) {
    on("GET", std::move(path), std::move(handler), match, schemes);
}

void Server::on_post(std::string path, Handler handler, PathMatch match, Schemes schemes) {
    on("POST", std::move(path), std::move(handler), match, schemes);
}

void Server::on_any(std::string path, Handler handler, PathMatch match, Schemes schemes) {
    // "*" is the method string that on_any registers under.
    on("*", std::move(path), std::move(handler), match, schemes);
}

Handler Server::handler_for(std::string_view method, Scheme scheme, std::string_view path) const {
    return m_impl->routes.find(method, scheme, path);
}

std::vector<Request> Server::requests() const {
    // A copy, so later requests do not change the returned vector.
    return m_impl->log.all();
}

void Server::clear_requests() {
    m_impl->log.clear();
}

bool Server::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
    return m_impl->log.wait_for(count, timeout);
}

// Returns true when the whole duration passed; it returns false when stop woke it, and at once
// when stop has already begun.
bool Server::pause_unless_stopping(std::chrono::milliseconds duration) const {
    std::unique_lock lock(m_impl->stop_mutex);
    return !m_impl->stop_cv.wait_for(lock, duration, [&] { return m_impl->stopping.load(); });
}

void Server::set_reply_delay(std::chrono::milliseconds delay) {
    // Like the other setters below, this writes a plain field that listener threads read without a
    // lock, so it belongs before start().
    m_impl->reply_delay = delay;
}

void Server::hold_answers(std::function<bool(const Request&)> picks) {
    m_impl->held = std::move(picks);
}

void Server::set_keep_alive(bool on) {
    m_impl->keep_alive = on;
}

void Server::set_connection_cost(std::chrono::milliseconds cost) {
    m_impl->connection_cost = cost;
}

void Server::set_answer_filter(std::function<void(const Request&, Response&)> filter) {
    m_impl->answer_filter = std::move(filter);
}

// Stays true after stop() returns, until the next start() clears it.
bool Server::stopping() const {
    return m_impl->stopping;
}

}  // namespace tovrel::marketsim
