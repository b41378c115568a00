/*
 * Holds cookies in memory, under one mutex, optionally backed by a Netscape-format file that the
 * constructor loads and flush writes. Cookies come in through set, set_from_header, put and load;
 * each is checked and then handed to store_locked. That method drops expired entries and keys each
 * cookie by name, domain and path. cookies_for picks the entries that match a request address and
 * orders them into one header text. A creation counter keeps that order stable. Time comes from an
 * injectable clock, or system seconds when none is set.
 */
#include "core/web/cookie_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/platform/replace_file.h"
#include "core/text/markers.h"
#include "core/text/split.h"
#include "core/web/cookie_date.h"

namespace tovrel::web {
namespace {

// Expiry given to a Max-Age of zero or below, so store_locked treats the cookie as already expired
// and deletes any stored match.
constexpr std::int64_t kLongAgo = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kFarFuture = std::numeric_limits<std::int64_t>::max();
constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";

// What the store needs to know of a request address.
struct RequestUrl {
    bool secure = false;
    std::string host;  // lower case, no port
    std::string path;  // starts with "/", no query
};

// Names and values must not carry control characters: a tab or line break would also break
// the cookie file.
bool has_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

RequestUrl parse_request_url(std::string_view url) {
    RequestUrl out;
    std::string_view rest = text::trim(url);
    // Without "://" the whole text is read as host and path, and the request counts as not secure.
    if (const std::size_t sep = rest.find("://"); sep != std::string_view::npos) {
        out.secure = text::ascii_lower(rest.substr(0, sep)) == "https";
        rest.remove_prefix(sep + 3);
    }
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // rfind skips any "user:pass@" part, even one that itself holds "@".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        // An unclosed "[" makes find return npos, and npos + 1 wraps to 0, so the host becomes
        // empty and the address is refused.
        authority = authority.substr(0, authority.find(']') + 1);
    } else {
        authority = authority.substr(0, authority.find(':'));
    }
    // A host with control characters or a leading dot names no server; kept as a cookie's
    // domain it would break the cookie file's line, or read back as a domain cookie.
    const bool named = !has_control(authority) && !authority.starts_with('.');
    out.host = named ? text::ascii_lower(authority) : std::string();
    std::string_view path = end == std::string_view::npos ? "" : rest.substr(end);
    path = path.substr(0, path.find_first_of("?#"));
    // A path that is empty or starts at "?" or "#" becomes "/".
    out.path = path.empty() || path.front() != '/' ? "/" : std::string(path);
    return out;
}

bool is_ip_address(std::string_view host) {
    if (!host.empty() && host.front() == '[') {
        return true;
    }
    return !host.empty() && std::all_of(host.begin(), host.end(),
                                        [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// A host belongs to a domain when it is the domain or a name below it (never for addresses).
bool domain_match(std::string_view host, std::string_view domain) {
    if (host == domain) {
        return true;
    }
    // "a.example.com" belongs to "example.com", while "badexample.com" does not, because of the
    // dot check; numeric hosts only match themselves.
    return !domain.empty() && host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.' && !is_ip_address(host);
}

// A cookie path covers a request path when it is the same, or a prefix ending at a "/".
bool path_match(std::string_view request_path, std::string_view cookie_path) {
    if (!request_path.starts_with(cookie_path)) {
        return false;
    }
    // Cookie path "/docs" covers "/docs" and "/docs/x" but not "/docsx"; "/docs/" covers
    // "/docs/x".
    return request_path.size() == cookie_path.size() || cookie_path.ends_with('/') ||
           request_path[cookie_path.size()] == '/';
}

// The directory of the request path, used when a cookie names no path of its own.
std::string default_path(std::string_view request_path) {
    const std::size_t last = request_path.rfind('/');
    // "/a/b/c" gives "/a/b"; "/a", "" and paths not starting with "/" give "/".
    if (request_path.empty() || request_path.front() != '/' || last == 0) {
        return "/";
    }
    return std::string(request_path.substr(0, last));
}

bool usable_name(std::string_view name) {
    return !name.empty() && name.find_first_of("=;") == std::string_view::npos &&
           !has_control(name);
}

bool usable_value(std::string_view value) {
    return value.find(';') == std::string_view::npos && !has_control(value);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int64_t> parse_max_age(std::string_view text) {
    // Only an optional "-" followed by digits is read; "+5" and "5s" give nothing, so the
    // attribute is ignored.
    if (text.empty() || !(is_digit(text.front()) || text.front() == '-')) {
        return std::nullopt;
    }
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) {
        // Too many digits for int64 saturates; with a "-" this gives −kFarFuture, which is still
        // non-positive and expires the cookie.
        value = kFarFuture;  // more digits than fit: a very long life
    }
    return negative ? -value : value;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    // Only positive b is guarded, which is all set_from_header passes, since non-positive ages
    // never reach this.
    if (b > 0 && a > kFarFuture - b) {
        return kFarFuture;
    }
    return a + b;
}

// One line of a Netscape cookie file; nothing for comments and unreadable lines.
std::optional<Cookie> parse_cookie_line(std::string_view line) {
    // Lines read from a file written with CRLF keep their "\r" after getline.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    Cookie cookie;
    if (line.starts_with(kHttpOnlyPrefix)) {
        cookie.http_only = true;
        line.remove_prefix(kHttpOnlyPrefix.size());
    } else if (line.empty() || line.front() == '#') {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = text::split(line, '\t');
    // A six-field line has no value field and stores an empty value.
    if (fields.size() != 7 && fields.size() != 6) {
        return std::nullopt;
    }
    std::string_view domain = fields[0];
    if (domain.starts_with('.')) {
        domain.remove_prefix(1);
    }
    cookie.domain = text::ascii_lower(domain);
    // The TRUE/FALSE second field decides host_only; the leading dot stripped above does not.
    cookie.host_only = text::ascii_lower(fields[1]) != "true";
    cookie.path = std::string(fields[2]);
    cookie.secure = text::ascii_lower(fields[3]) == "true";
    std::int64_t expires = 0;
    const std::string_view expiry = fields[4];
    if (expiry.empty() ||
        std::from_chars(expiry.data(), expiry.data() + expiry.size(), expires).ec != std::errc()) {
        return std::nullopt;
    }
    // In this format an expiry of 0 marks a session cookie, so it stays with no expiry.
    if (expires != 0) {
        cookie.expires = expires;  // 0 marks a session cookie in this format
    }
    cookie.name = std::string(fields[5]);
    cookie.value = fields.size() == 7 ? std::string(fields[6]) : std::string();
    if (cookie.domain.empty() || !cookie.path.starts_with('/') || !usable_name(cookie.name) ||
        !usable_value(cookie.value) || has_control(cookie.domain) || has_control(cookie.path)) {
        return std::nullopt;
    }
    return cookie;
}

std::string cookie_line(const Cookie& c) {
    std::string line;
    if (c.http_only) {
        line += kHttpOnlyPrefix;
    }
    // The leading dot and TRUE flag mark a domain cookie; parse_cookie_line reads the line back
    // the same way.
    line += c.host_only ? c.domain : "." + c.domain;
    line += c.host_only ? "\tFALSE\t" : "\tTRUE\t";
    line += c.path;
    line += c.secure ? "\tTRUE\t" : "\tFALSE\t";
    // Session cookies would write 0 here, but save skips them before calling this.
    line += std::to_string(c.expires.value_or(0));
    line += '\t';
    line += c.name;
    line += '\t';
    line += c.value;
    line += '\n';
    return line;
}

bool fail(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
    return false;
}

}  // namespace

CookieStore::CookieStore() = default;

CookieStore::CookieStore(std::filesystem::path file, Clock clock)
    : m_clock(std::move(clock)), m_file(std::move(file)) {
    std::error_code ec;
    // A missing file leaves the store empty, and load's result is ignored.
    if (std::filesystem::exists(m_file, ec)) {
        load(m_file);
    }
}

// Callers hold m_mutex, which also guards m_clock against set_clock.
std::int64_t CookieStore::now_locked() const {
    if (m_clock) {
        return m_clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CookieStore::store_locked(Cookie cookie, bool keep_attributes) {
    const std::int64_t now = now_locked();
    // Expired entries are purged on every write, so memory holds only live cookies and session
    // cookies.
    std::erase_if(m_entries,
                  [now](const Entry& e) { return e.cookie.expires && *e.cookie.expires <= now; });
    // host_only is not part of the key, so a domain cookie and a host-only one with the same name,
    // domain and path replace each other.
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.cookie.name == cookie.name && e.cookie.domain == cookie.domain &&
               e.cookie.path == cookie.path;
    });
    const bool expired = cookie.expires && *cookie.expires <= now;
    if (same != m_entries.end()) {
        if (expired) {
            m_entries.erase(same);
        } else if (keep_attributes) {
            // From set(): only the value changes; the stored expiry, path flags and creation order
            // stay.
            same->cookie.value = std::move(cookie.value);
        } else {
            // Assigning only the cookie keeps the entry's creation number, so a replaced cookie
            // keeps its place among equal-length paths.
            same->cookie = std::move(cookie);
        }
        return;
    }
    if (!expired) {
        // An incoming cookie that is already expired with no stored match is dropped, which turns
        // a deletion header into a no-op.
        m_entries.push_back(Entry{std::move(cookie), m_next_created++});
    }
}

std::string CookieStore::cookies_for(std::string_view url) const {
    const RequestUrl request = parse_request_url(url);
    if (request.host.empty()) {
        return "";
    }
    std::vector<const Entry*> chosen;
    std::lock_guard lock(m_mutex);
    const std::int64_t now = now_locked();
    for (const Entry& e : m_entries) {
        const Cookie& c = e.cookie;
        const bool domain_ok =
            c.host_only ? request.host == c.domain : domain_match(request.host, c.domain);
        // Secure cookies go only to https addresses, and expired ones are skipped even before the
        // next purge.
        if (domain_ok && path_match(request.path, c.path) && (!c.secure || request.secure) &&
            !(c.expires && *c.expires <= now)) {
            chosen.push_back(&e);
        }
    }
    // Browsers send longer paths first, then older cookies first.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Entry* a, const Entry* b) {
        if (a->cookie.path.size() != b->cookie.path.size()) {
            return a->cookie.path.size() > b->cookie.path.size();
        }
        return a->created < b->created;
    });
    // Pairs are joined with "; " and no trailing separator, e.g. "sid=1; lang=zh".
    std::string out;
    for (const Entry* e : chosen) {
        if (!out.empty()) {
            out += "; ";
        }
        out += e->cookie.name;
        out += '=';
        out += e->cookie.value;
    }
    return out;
}

bool CookieStore::set(std::string_view url, std::string_view name, std::string_view value) {
    const RequestUrl request = parse_request_url(url);
    const std::string_view clean_name = text::trim(name);
    const std::string_view clean_value = text::trim(value);
    // Name and value are trimmed first; a ";" or control character in either, or an "=" in the
    // name, refuses the call.
    if (request.host.empty() || !usable_name(clean_name) || !usable_value(clean_value)) {
        return false;
    }
    Cookie cookie;
    cookie.name = std::string(clean_name);
    cookie.value = std::string(clean_value);
    // The cookie is host-only for the request host and has no expiry, so it is a session cookie
    // that save never writes.
    cookie.domain = request.host;
    std::lock_guard lock(m_mutex);
    store_locked(std::move(cookie), true);
    return true;
}

bool CookieStore::set_from_header(std::string_view url, std::string_view set_cookie) {
    const RequestUrl request = parse_request_url(url);
    if (request.host.empty()) {
        return false;
    }
    const std::vector<std::string_view> parts = text::split(set_cookie, ';');
    // Only the first ";" piece is name=value; a header with no "=" there sets nothing.
    const std::size_t eq = parts[0].find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    Cookie cookie;
    cookie.name = std::string(text::trim(parts[0].substr(0, eq)));
    cookie.value = std::string(text::trim(parts[0].substr(eq + 1)));
    if (!usable_name(cookie.name) || !usable_value(cookie.value)) {
        return false;
    }

    std::optional<std::int64_t> expires_attr, max_age_attr;
    // A plain string with a flag: gcc warns falsely about std::optional<std::string> here.
    std::string domain_attr;
    bool has_domain = false;
    cookie.path = default_path(request.path);
    // Each valid attribute overwrites an earlier one of its kind; an unreadable Expires or Max-Age
    // is ignored, and unknown attributes are skipped.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t at = parts[i].find('=');
        const std::string key = text::ascii_lower(text::trim(parts[i].substr(0, at)));
        const std::string_view value =
            at == std::string_view::npos ? std::string_view() : text::trim(parts[i].substr(at + 1));
        if (key == "expires") {
            if (const auto when = parse_cookie_date(value)) {
                expires_attr = when;
            }
        } else if (key == "max-age") {
            if (const auto age = parse_max_age(value)) {
                max_age_attr = age;
            }
        } else if (key == "domain") {
            std::string_view d = value;
            if (d.starts_with('.')) {
                d.remove_prefix(1);
            }
            if (!d.empty()) {
                domain_attr = text::ascii_lower(d);
                has_domain = true;
            }
        } else if (key == "path") {
            // A Path attribute not starting with "/" falls back to the request's default path.
            cookie.path = value.starts_with('/') ? std::string(value) : default_path(request.path);
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.http_only = true;
        }
    }
    // The header's path can carry a tab or line break, which would break the cookie file.
    if (has_control(cookie.path)) {
        return false;
    }

    // A single label ("com", "localhost") stands in for a public suffix: a site may not set a
    // cookie for it, except for its own host name, which then stays host-only.
    if (has_domain && domain_attr.find('.') == std::string::npos) {
        // Host "localhost" with Domain=localhost is kept, as host-only; Domain=com from
        // "shop.example.com" is refused.
        if (domain_attr != request.host) {
            return false;
        }
        has_domain = false;
    }
    if (has_domain) {
        // Host "shop.example.com" may set Domain=example.com, but not Domain=other.com or
        // Domain=a.shop.example.com.
        if (!domain_match(request.host, domain_attr)) {
            return false;  // a site may only set cookies for itself and the domains above it
        }
        cookie.host_only = false;
        cookie.domain = domain_attr;
    } else {
        cookie.domain = request.host;
    }

    std::lock_guard lock(m_mutex);
    // Max-Age takes precedence over Expires whatever their order; with neither, the cookie is a
    // session cookie.
    if (max_age_attr) {
        cookie.expires =
            *max_age_attr <= 0 ? kLongAgo : saturating_add(now_locked(), *max_age_attr);
    } else if (expires_attr) {
        cookie.expires = expires_attr;
    }
    store_locked(std::move(cookie), false);
    return true;
}

bool CookieStore::put(Cookie cookie) {
    std::string_view domain = text::trim(cookie.domain);
    // A leading dot makes the cookie a domain cookie, even when the caller set host_only.
    if (domain.starts_with('.')) {
        domain.remove_prefix(1);
        cookie.host_only = false;
    }
    cookie.domain = text::ascii_lower(domain);
    // Space, ";" and "/" are refused in the domain; expired cookies pass here but are dropped by
    // store_locked.
    if (cookie.domain.empty() || has_control(cookie.domain) ||
        cookie.domain.find_first_of(" ;/") != std::string::npos || !cookie.path.starts_with('/') ||
        has_control(cookie.path) || !usable_name(cookie.name) || !usable_value(cookie.value)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    store_locked(std::move(cookie), false);
    return true;
}

bool CookieStore::remove(std::string_view name, std::string_view domain, std::string_view path) {
    if (domain.starts_with('.')) {
        domain.remove_prefix(1);
    }
    const std::string wanted_domain = text::ascii_lower(domain);
    std::lock_guard lock(m_mutex);
    // The domain is compared without its dot and case-insensitively, but the name and path must
    // match exactly; the result tells whether any entry was erased.
    return std::erase_if(m_entries, [&](const Entry& e) {
               return e.cookie.name == name && e.cookie.domain == wanted_domain &&
                      e.cookie.path == path;
           }) != 0;
}

bool CookieStore::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail(error, "cannot open " + file.string());
    }
    std::vector<Cookie> cookies;
    std::string line;
    // The whole file is parsed before the lock is taken, so other threads are not held during
    // reading; unreadable lines are skipped.
    while (std::getline(in, line)) {
        if (auto cookie = parse_cookie_line(line)) {
            cookies.push_back(std::move(*cookie));
        }
    }
    std::lock_guard lock(m_mutex);
    for (Cookie& cookie : cookies) {
        // Loaded cookies merge with the ones already held; a matching name, domain and path
        // replaces the stored cookie.
        store_locked(std::move(cookie), false);
    }
    return true;
}

bool CookieStore::save(const std::filesystem::path& file, std::string* error) const {
    std::string bytes = "# Netscape HTTP Cookie File\n";
    {
        std::lock_guard lock(m_mutex);
        const std::int64_t now = now_locked();
        for (const Entry& e : m_entries) {
            // Only cookies with a future expiry are written; session cookies live only in memory.
            if (e.cookie.expires && *e.cookie.expires > now) {
                bytes += cookie_line(e.cookie);
            }
        }
    }
    // A folder that cannot be made shows as the failed write that follows.
    std::error_code ec;
    if (file.has_parent_path()) {
        // The text is built under the lock, while folders and the file are written after it is
        // released.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    return platform::replace_file_contents(file, bytes, error, platform::FileAccess::OwnerOnly);
}

bool CookieStore::flush(std::string* error) const {
    // A store made without a file has nothing to write and reports success.
    return m_file.empty() ? true : save(m_file, error);
}

void CookieStore::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::vector<Cookie> CookieStore::snapshot() const {
    std::lock_guard lock(m_mutex);
    const std::int64_t now = now_locked();
    std::vector<Cookie> out;
    for (const Entry& e : m_entries) {
        // Session cookies are included, unlike in save.
        if (!(e.cookie.expires && *e.cookie.expires <= now)) {
            out.push_back(e.cookie);
        }
    }
    return out;
}

void CookieStore::set_clock(Clock clock) {
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

}  // namespace tovrel::web
