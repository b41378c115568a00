/*
 * Defines the handlers a test HTTP server answers with and registers them in add_builtin_routes:
 * echo, cookie setting, redirects and redirect chains, a large generated body, chosen status
 * codes, the User-Agent, fixed pages in legacy encodings and a stalling stream. Numeric query
 * parameters all go through int_param, which clamps them. The two streaming handlers keep their
 * progress in a shared_ptr that the stream callback reads and advances on each call.
 */
#include "marketsim/routes_builtin.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "marketsim/server.h"

namespace tovrel::marketsim {

namespace {

// clang-format off
constexpr std::string_view kGbkPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk"
    "\"><title>\xCC\xD4\xB1\xA6\xCD\xF8 - \xB1\xA6\xB1\xB4\xCF\xEA\xC7\xE9</title></"
    "head><body>\xB1\xA6\xB1\xB4\xB1\xEA\xCC\xE2\xA3\xBA\xB4\xBF\xC3\xDE\xB6\xCC\xD0"
    "\xE4T\xD0\xF4 \xC4\xD0\xBF\xEE \xCF\xC4\xBC\xBE\xD0\xC2\xC6\xB7</body></html>\n";
constexpr std::string_view kGbkPageUtf8 =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
    "<title>淘宝网 - 宝贝详情</title></head><body>宝贝标题：纯棉短袖T恤 男款 夏季新品"
    "</body></html>\n";
constexpr std::string_view kBig5Text =
    "\xC1" "c\xC5\xE9\xA4\xA4\xA4\xE5\xB4\xFA\xB8\xD5\xAD\xB6\xAD\xB1\xA1G\xB0\xD3"
    "\xAB~\xBB\xF9\xAE\xE6\xBBP\xAEw\xA6s\n";
constexpr std::string_view kBig5TextUtf8 = "繁體中文測試頁面：商品價格與庫存\n";
constexpr std::string_view kBig5TextSimplifiedUtf8 = "繁体中文测试页面：商品价格与库存\n";
// clang-format on

constexpr long long kSlowLimitMs = 120000;
constexpr long long kLargeLimit = 512LL * 1024 * 1024;
constexpr long long kLargeDefault = 1024 * 1024;
constexpr std::size_t kLargePiece = 64 * 1024;
constexpr long long kChainLimit = 50;

const int kRedirectCodes[] = {301, 302, 303, 307, 308};

// The parameter as a number clamped to [low, high]; `fallback` when missing or not a number.
long long int_param(const Request& r, std::string_view name, long long fallback, long long low,
                    long long high) {
    const auto text = r.param(name);
    long long value = fallback;
    if (text) {
        // The whole text must parse: 12x or an empty value give the fallback, while -5 parses and
        // is then clamped up to low.
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec != std::errc() || end != text->data() + text->size())
            value = fallback;
    }
    return std::clamp(value, low, high);
}

void echo(const Request& r, Response& res) {
    res.set_text(echo_text(r), "text/plain; charset=utf-8");
}

// Each pair becomes "name=value; path=/"; "raw=name=value" sends that cookie with nothing
// after the value.
void set_cookie(const Request& r, Response& res) {
    for (const auto& [name, value] : r.params()) {
        if (name == "raw") {
            res.add_header("Set-Cookie", value);
        } else {
            res.add_header("Set-Cookie", name + "=" + value + "; path=/");
        }
    }
    res.set_text("cookies set\n");
}

void redirect(const Request& r, Response& res) {
    const long long code = int_param(r, "code", 302, 0, 999);
    const bool known = std::find(std::begin(kRedirectCodes), std::end(kRedirectCodes), code) !=
                       std::end(kRedirectCodes);
    // Codes outside the list become 302, so code=200 and code=abc both redirect with 302.
    res.status = known ? static_cast<int>(code) : 302;
    res.add_header("Location", r.param("to").value_or("/echo"));
    res.set_text("redirecting\n");
}

// n hops of relative redirects, then a plain answer.
void redirect_chain(const Request& r, Response& res) {
    // n=2 answers 302 to n=1, then 302 to n=0, which ends with text; n is capped at 50, so a chain
    // has at most 50 hops.
    const long long left = int_param(r, "n", 3, 0, kChainLimit);
    if (left == 0) {
        res.set_text("end of redirect chain\n");
        return;
    }
    res.status = 302;
    res.add_header("Location", "/redirect-chain?n=" + std::to_string(left - 1));
    res.set_text("redirecting\n");
}

void large(const Request& r, Response& res) {
    const auto total =
        static_cast<std::uint64_t>(int_param(r, "bytes", kLargeDefault, 0, kLargeLimit));
    // offset lives in a shared_ptr so every copy of the callback advances the same position.
    auto offset = std::make_shared<std::uint64_t>(0);
    res.add_header("Content-Type", "application/octet-stream");
    res.stream_length = total;
    res.stream = [offset, total](std::string& out) {
        // Each call appends up to 64 KiB and reports whether more remains: bytes=100000 gives
        // 65536 and true, then 34464 and false; bytes=0 appends nothing and returns false at once.
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(kLargePiece, total - *offset));
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(large_body_byte(*offset + i));
        *offset += n;
        return *offset < total;
    };
}

void status(const Request& r, Response& res) {
    const long long code = int_param(r, "code", 0, 0, 999);
    // A missing or unparsable code falls back to 0, which fails this check and answers 400.
    if (code < 200 || code > 599) {
        res.status = 400;
        res.set_text("code must be 200 to 599\n");
        return;
    }
    res.status = static_cast<int>(code);
    res.set_text("status " + std::to_string(code) + "\n");
}

void user_agent(const Request& r, Response& res) {
    // A request without a User-Agent header gets an empty body.
    res.set_text(r.header("User-Agent").value_or(""));
}

}  // namespace

std::string echo_text(const Request& r) {
    // One line for each field, then each header in order, then the body length and the raw body; a
    // GET /echo with query x=1 starts method GET, scheme http, path /echo, query x=1.
    std::string out = "method " + r.method + "\n";
    out += std::string("scheme ") + (r.scheme == Scheme::Https ? "https" : "http") + "\n";
    out += "path " + r.path + "\n";
    out += "query " + r.query + "\n";
    for (const Header& h : r.headers)
        out += "header " + h.name + ": " + h.value + "\n";
    out += "body " + std::to_string(r.body.size()) + "\n";
    out += r.body;
    return out;
}

char large_body_byte(std::uint64_t offset) {
    // Each byte follows from its offset alone (0 is a, 25 is z, 26 is a again), so clients can
    // check a download at any position.
    return static_cast<char>('a' + offset % 26);
}

std::string_view gbk_page_bytes() {
    return kGbkPage;
}
std::string_view gbk_page_utf8() {
    return kGbkPageUtf8;
}
std::string_view big5_text_bytes() {
    return kBig5Text;
}
std::string_view big5_text_utf8() {
    return kBig5TextUtf8;
}
std::string_view big5_text_simplified_utf8() {
    return kBig5TextSimplifiedUtf8;
}

void add_builtin_routes(Server& server) {
    server.on_any("/echo", echo);
    server.on_get("/set-cookie", set_cookie);
    server.on_get("/redirect", redirect);
    server.on_get("/redirect-chain", redirect_chain);
    server.on_get("/large", large);
    server.on_any("/status", status);
    server.on_get("/ua", user_agent);
    server.on_get("/gbk", [](const Request&, Response& res) {
        res.set_text(std::string(kGbkPage), "text/html; charset=GBK");
    });
    server.on_get("/big5", [](const Request&, Response& res) {
        res.set_text(std::string(kBig5Text), "text/plain; charset=big5");
    });
    // Headers and a first chunk at once, then a stall that stop() cuts short, then the rest.
    server.on_get("/slow", [&server](const Request& r, Response& res) {
        // ms defaults to 1000 and is capped at 120000; step, shared by copies of the callback,
        // tells the first call from the later one.
        const long long ms = int_param(r, "ms", 1000, 0, kSlowLimitMs);
        auto step = std::make_shared<int>(0);
        res.add_header("Content-Type", "application/octet-stream");
        // The callback holds a reference to server, which must outlive any response still
        // streaming.
        res.stream = [&server, step, ms](std::string& out) {
            if ((*step)++ == 0) {
                out = "slow start\n";
                return true;
            }
            server.pause_unless_stopping(std::chrono::milliseconds(ms));
            out = "slow end\n";
            return false;
        };
    });
}

}  // namespace tovrel::marketsim
