#include "core/platform/curl_transfer.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "core/platform/file_io.h"
#include "core/platform/shared_trust.h"

namespace tovrel::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kIdleWait{1000};
constexpr long kMaxRedirects = 30;

void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a thread keeps between its transfers: libcurl keeps idle connections and resolved
// names in the multi handle. TLS sessions live in easy handles unless shared, so the share
// lets a new connection resume a session. Used by its own thread only, so the share needs no
// locks.
struct ThreadHandles {
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;

    ThreadHandles() {
        init_curl_once();
        multi = curl_multi_init();
        share = curl_share_init();
        if (share != nullptr)
            curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~ThreadHandles() {
        curl_multi_cleanup(multi);  // closes the idle connections first
        curl_share_cleanup(share);
    }
    ThreadHandles(const ThreadHandles&) = delete;
    ThreadHandles& operator=(const ThreadHandles&) = delete;
};

// A connection verified with extra authorities must never serve a request without them, so
// each set of extra authorities gets handles of its own.
ThreadHandles& thread_handles(const std::string& ca_bundle_file) {
    thread_local std::map<std::string, std::unique_ptr<ThreadHandles>> handles;
    std::unique_ptr<ThreadHandles>& h = handles[ca_bundle_file];
    if (!h)
        h = std::make_unique<ThreadHandles>();
    return *h;
}

// The extra authorities' file name, kept for the whole process: the context callback of every
// transfer reads it.
const std::string& kept_ca_file_name(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string> names;
    std::lock_guard lock(mutex);
    return *names.insert(path).first;  // set nodes never move
}

// Everything the callbacks of one transfer write to; touched only by the calling thread.
struct State {
    const TransferRequest* request = nullptr;
    CURL* easy = nullptr;
    std::string headers;
    std::string body;
    std::vector<ReceivedCookie> cookies;
    bool too_large = false;
    Clock::time_point last_activity;
};

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A reply that announces its length gets its room at once, so a large body is not copied
// again at every growth. The announcement is only a hint and never more than the limit.
void reserve_announced_length(State& state) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
        length <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(length);
    if (bytes <= state.request->max_body_bytes)
        state.body.reserve(bytes);
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<State*>(user);
    const size_t n = size * count;
    state->last_activity = Clock::now();
    if (state->body.size() + n > state->request->max_body_bytes) {
        state->too_large = true;
        return 0;  // anything other than n ends the transfer
    }
    if (state->body.empty())
        reserve_announced_length(*state);
    state->body.append(data, n);
    return n;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<State*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    state->last_activity = Clock::now();
    // A new status line starts the block of the next reply (a redirect, a proxy tunnel, a
    // 100 Continue): only the last reply's block is handed out.
    if (line.starts_with("HTTP/"))
        state->headers.clear();
    state->headers.append(line);
    constexpr std::string_view kSetCookie = "set-cookie:";
    if (starts_with_ignoring_case(line, kSetCookie)) {
        char* url = nullptr;
        curl_easy_getinfo(state->easy, CURLINFO_EFFECTIVE_URL, &url);
        state->cookies.push_back(
            ReceivedCookie{url != nullptr ? std::string(url) : std::string(),
                           std::string(trim_blanks(line.substr(kSetCookie.size())))});
    }
    return n;
}

// Every connection verifies against the process's one parsed set of authorities; libcurl is
// given no bundle of its own to read.
CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* user) {
    trust_shared_authorities(ssl_ctx, *static_cast<const std::string*>(user));
    return CURLE_OK;
}

bool request_is_clean(const TransferRequest& r) {
    if (r.url.empty() || has_control_characters(r.url) || has_control_characters(r.method) ||
        has_control_characters(r.cookie) || has_control_characters(r.user_agent) ||
        has_control_characters(r.proxy))
        return false;
    // A tab is allowed inside a header value; a line break would start a header of its own.
    return std::none_of(r.headers.begin(), r.headers.end(), [](const std::string& h) {
        return std::any_of(h.begin(), h.end(), [](char c) {
            return c != '\t' && has_control_characters(std::string_view(&c, 1));
        });
    });
}

void set_method_and_body(CURL* easy, const TransferRequest& r) {
    const bool has_body = !r.body.empty();
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (r.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (r.method == "GET" && !has_body) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (r.method == "POST" || (has_body && r.method != "HEAD")) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    }
}

void set_cookies(CURL* easy, const TransferRequest& r) {
    if (r.cookie_engine) {
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // engine on, nothing read from disk
        for (const std::string& line : r.cookie_seed)
            curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
    }
    if (!r.cookie.empty())
        curl_easy_setopt(easy, CURLOPT_COOKIE, r.cookie.c_str());
}

void set_connection(CURL* easy, const TransferRequest& r, std::string& proxy_url) {
    // An empty proxy also keeps libcurl from taking one from the environment; a proxy without
    // a scheme is an HTTP proxy.
    proxy_url =
        r.proxy.empty() || r.proxy.find("://") != std::string::npos ? r.proxy : "http://" + r.proxy;
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy_url.c_str());
    if (!r.proxy_user.empty() || !r.proxy_password.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, r.proxy_user.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, r.proxy_password.c_str());
    }
    if (!r.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, r.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, r.password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    if (r.timeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    if (r.connect_timeout.count() > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(r.connect_timeout.count()));
    // No bundle or folder for libcurl to read: the context callback brings the authorities,
    // parsed once for the process (Debian's certificate folder holds the same ones as its
    // bundle). libcurl hands the pointer to the callback, which only reads the name.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    auto* extra = const_cast<std::string*>(&kept_ca_file_name(r.ca_bundle_file));
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, on_ssl_context);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, extra);
}

// How long to sleep in curl_multi_poll: never past a limit. A cancel wakes the poll at once.
int wait_ms(const TransferRequest& r, const State& state, Clock::time_point start,
            Clock::time_point now) {
    milliseconds wait = kIdleWait;
    auto clamp_to = [&](Clock::time_point limit) {
        const auto left = std::chrono::duration_cast<milliseconds>(limit - now) + milliseconds(1);
        wait = std::clamp(left, milliseconds(1), wait);
    };
    if (r.timeout.count() > 0)
        clamp_to(start + r.timeout);
    if (r.idle_timeout.count() > 0)
        clamp_to(state.last_activity + r.idle_timeout);
    if (r.deadline != Clock::time_point::max())
        clamp_to(r.deadline);
    return static_cast<int>(wait.count());
}

// Drives the transfer until it ends, times out or is cancelled; returns libcurl's code or
// sets `stopped` to the reason it was ended early.
CURLcode run(CURLM* multi, const TransferRequest& r, State& state, TransferError& stopped) {
    const Clock::time_point start = Clock::now();
    state.last_activity = start;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE)
                return msg->data.result;
        }
        if (running == 0)
            return CURLE_FAILED_INIT;
        if (r.cancel != nullptr && r.cancel->cancelled()) {
            stopped = TransferError::Cancelled;
            return CURLE_ABORTED_BY_CALLBACK;
        }
        const Clock::time_point now = Clock::now();
        if ((r.timeout.count() > 0 && now - start >= r.timeout) ||
            (r.idle_timeout.count() > 0 && now - state.last_activity >= r.idle_timeout) ||
            now >= r.deadline) {
            stopped = TransferError::TimedOut;
            return CURLE_OPERATION_TIMEDOUT;
        }
        curl_multi_poll(multi, nullptr, 0, wait_ms(r, state, start, now), nullptr);
    }
}

TransferError error_of(CURLcode code, const State& state) {
    if (state.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return TransferError::TooLarge;
    if (code == CURLE_OPERATION_TIMEDOUT)
        return TransferError::TimedOut;
    return TransferError::Failed;
}

}  // namespace

bool has_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

TransferResult perform_transfer(const TransferRequest& r) {
    TransferResult out;
    if (!request_is_clean(r)) {
        out.error = TransferError::Refused;
        return out;
    }
    if (Clock::now() >= r.deadline) {
        out.error = TransferError::TimedOut;
        return out;
    }
    ThreadHandles& kept = thread_handles(r.ca_bundle_file);
    CURLM* multi = kept.multi;
    CURL* easy = curl_easy_init();
    if (easy == nullptr || multi == nullptr) {
        curl_easy_cleanup(easy);
        return out;
    }

    State state;
    state.request = &r;
    state.easy = easy;
    std::string proxy_url;
    curl_slist* headers = nullptr;
    for (const std::string& h : r.headers)
        headers = curl_slist_append(headers, h.c_str());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
    // libcurl sends "Accept: */*" of its own; every routine decides its Accept line itself.
    const bool has_accept = std::any_of(r.headers.begin(), r.headers.end(), [](const auto& h) {
        return starts_with_ignoring_case(h, "accept:");
    });
    if (!has_accept)
        headers = curl_slist_append(headers, "Accept:");

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    if (kept.share != nullptr)
        curl_easy_setopt(easy, CURLOPT_SHARE, kept.share);
    if (!r.reuse_connection) {
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (!r.user_agent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, r.user_agent.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.follow_redirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.max_body_bytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    set_method_and_body(easy, r);
    set_cookies(easy, r);
    set_connection(easy, r, proxy_url);

    TransferError stopped = TransferError::None;
    bool subscribed = false;
    if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
        if (r.cancel != nullptr) {
            subscribed = r.cancel->subscribe(multi, [multi] { curl_multi_wakeup(multi); });
            if (!subscribed)
                stopped = TransferError::Cancelled;
        }
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        if (stopped == TransferError::None)
            code = run(multi, r, state, stopped);
        if (subscribed)
            r.cancel->unsubscribe(multi);
        if (stopped == TransferError::None && code == CURLE_OK) {
            out.ok = true;
            out.error = TransferError::None;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
            out.body = std::move(state.body);
        } else {
            out.error = stopped != TransferError::None ? stopped : error_of(code, state);
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
        }
        out.headers = std::move(state.headers);
        out.set_cookies = std::move(state.cookies);
        curl_multi_remove_handle(multi, easy);
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return out;
}

}  // namespace tovrel::platform
