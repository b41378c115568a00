#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::web {

/// One stored cookie, kept the way a browser keeps it.
struct Cookie {
    std::string name;
    std::string value;
    std::string domain;     // lower case, no leading dot
    bool host_only = true;  // false: the domain and every host below it
    std::string path = "/";
    std::optional<std::int64_t> expires;  // Unix seconds; empty for a session cookie
    bool secure = false;
    bool http_only = false;
};

/// The program's one cookie store, shared by every request routine and the login browser.
/// Cookies are kept per name, domain and path, read and written by URL, and sent the way a
/// browser sends them (domain, path, expiry, secure). Thread-safe.
///
/// Persistence: the store built with a file loads it at once; nothing is written until the
/// program calls flush() (after a login and at exit), so no request pays for disk writes.
/// Session cookies are never written.
class CookieStore {
public:
    /// Current time in Unix seconds; replaceable so that expiry can be tested.
    using Clock = std::function<std::int64_t()>;

    /// An empty store that lives in memory only (flush() does nothing).
    CookieStore();
    /// A store bound to a cookie file: loads it when it exists; flush() writes it back. The
    /// clock, when given, replaces the system clock (tests).
    explicit CookieStore(std::filesystem::path file, Clock clock = {});
    CookieStore(const CookieStore&) = delete;
    CookieStore& operator=(const CookieStore&) = delete;

    /// The "a=1; b=2" text that a request to url carries; "" when no cookie applies.
    std::string cookies_for(std::string_view url) const;

    /// Sets one cookie for url's host (no attributes). An existing cookie of that name, domain
    /// and path "/" gets the new value and keeps its other attributes; otherwise a session
    /// cookie for the host alone with path "/" is added. False when the name or value is unusable.
    bool set(std::string_view url, std::string_view name, std::string_view value);

    /// Takes one Set-Cookie header value received from url (Domain, Path, Expires, Max-Age,
    /// Secure, HttpOnly). False when the cookie was rejected; an expiry in the past deletes.
    bool set_from_header(std::string_view url, std::string_view set_cookie);

    /// Stores one cookie as another store keeps it (the login browser's): it replaces the cookie
    /// of the same name, domain and path, attributes included; an expiry in the past deletes
    /// that cookie. A domain written with a leading dot is a domain cookie. False when the name,
    /// value, domain or path is unusable.
    bool put(Cookie cookie);

    /// Forgets the cookie of that name, domain (a leading dot ignored) and path; false when the
    /// store held none.
    bool remove(std::string_view name, std::string_view domain, std::string_view path);

    /// Adds the cookies of a Netscape cookie file (the format curl reads and writes); lines that
    /// cannot be read are skipped. False, with a reason, when the file cannot be opened.
    bool load(const std::filesystem::path& file, std::string* error = nullptr);

    /// Writes the persistent cookies to a Netscape cookie file, readable by the owner only,
    /// replacing the file in one step. False, with a reason, when it cannot be written.
    bool save(const std::filesystem::path& file, std::string* error = nullptr) const;

    /// Saves to the file given at construction; true without writing when there is none.
    bool flush(std::string* error = nullptr) const;

    /// Forgets every cookie.
    void clear();

    /// A copy of every cookie that has not expired, in the order they were first stored.
    std::vector<Cookie> snapshot() const;

    /// Replaces the clock (tests).
    void set_clock(Clock clock);

private:
    struct Entry {
        Cookie cookie;
        std::uint64_t created = 0;  // order of first storing, kept when a cookie is replaced
    };

    std::int64_t now_locked() const;
    void store_locked(Cookie cookie, bool keep_attributes);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::uint64_t m_next_created = 0;
    Clock m_clock;
    std::filesystem::path m_file;
};

}  // namespace tovrel::web
