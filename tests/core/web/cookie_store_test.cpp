/*
 * Exercises CookieStore end to end. Cookies enter through set_from_header (a Set-Cookie value for
 * a URL), set (a name and value for a URL's host) and put (a whole Cookie). They come out through
 * cookies_for, which gives the Cookie header text for a URL, and through snapshot. They persist
 * through save, load and flush in the Netscape cookie file format. Most tests pin the clock with
 * set_clock, so Max-Age and expiry checks do not depend on real time. The last test uses the store
 * from several threads at once.
 */
#include "core/web/cookie_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_home.h"

namespace tovrel::web {
namespace {

// Expiries in these tests are offsets from this value; for example, Max-Age=3600 gives 1500003600,
// which appears in the saved file below.
constexpr std::int64_t kNow = 1'500'000'000;  // 2017-07-14

// The clock reads through the pointer on every call, so a test moves time by assigning to its
// local now. That variable must outlive every use of the store.
void fix_clock(CookieStore& store, const std::int64_t* now) {
    store.set_clock([now] { return *now; });
}

// Returns the first cookie with that name in snapshot order, whatever its domain or path, or
// nullopt if there is none.
std::optional<Cookie> find(const CookieStore& store, const std::string& name) {
    for (const Cookie& c : store.snapshot()) {
        if (c.name == name) {
            return c;
        }
    }
    return std::nullopt;
}

struct UrlCase {
    const char* url;
    const char* expected;
};

// Each URL is traced by SCOPED_TRACE, so a failing row names the URL it was checking.
void expect_cookies(const CookieStore& store, std::initializer_list<UrlCase> cases) {
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(store.cookies_for(c.url), c.expected);
    }
}

// A cookie as the login browser hands it over.
Cookie browser_cookie(std::string name, std::string value, std::string domain,
                      std::string path = "/", std::optional<std::int64_t> expires = {}) {
    // Fields not set here, such as secure and host_only, keep Cookie's defaults; a test sets
    // secure afterwards when it needs it.
    Cookie c;
    c.name = std::move(name);
    c.value = std::move(value);
    c.domain = std::move(domain);
    c.path = std::move(path);
    c.expires = expires;
    return c;
}

// A Domain cookie reaches its domain and every host below it at a dot boundary. It does not reach
// a host that only ends in the same letters, or one that only starts with the domain. Host-only
// cookies, from set or from a header without Domain, go only to their exact host, compared
// ignoring case. Port, path and query do not change host matching, and an empty URL gets nothing.
TEST(CookieStore, DomainCookiesReachSubdomainsHostOnlyDoNot) {
    CookieStore store;
    ASSERT_TRUE(store.set_from_header("https://login.taobao.com/member/login.jhtml",
                                      "d=1; Domain=.taobao.com; Path=/"));
    ASSERT_TRUE(store.set("http://taobao.com", "h", "2"));
    ASSERT_TRUE(store.set_from_header("http://Shop1.TAOBAO.com/x", "s=3"));
    expect_cookies(store, {
                              {"http://shop1.taobao.com/search.htm", "d=1; s=3"},
                              {"http://taobao.com/", "d=1; h=2"},
                              {"https://a.b.taobao.com", "d=1"},
                              {"http://www.taobao.com:8080/x?y=1", "d=1"},
                              {"http://nottaobao.com/", ""},
                              {"http://taobao.com.example.net/", ""},
                              {"", ""},
                          });
}

// Path=/shop matches /shop and anything under /shop/ but not /shopping, because the match must end
// at a segment boundary. Longer paths come first, so /shop/list gives "slash=2; shop=1; root=0".
TEST(CookieStore, PathsMatchAtSegmentsAndLongerPathsComeFirst) {
    CookieStore store;
    ASSERT_TRUE(store.set_from_header("http://a.com/", "root=0"));
    ASSERT_TRUE(store.set_from_header("http://a.com/", "shop=1; Path=/shop"));
    ASSERT_TRUE(store.set_from_header("http://a.com/", "slash=2; Path=/shop/"));
    // Without a Path the cookie belongs to the folder of the request.
    ASSERT_TRUE(store.set_from_header("http://a.com/dir/sub/page.htm?x=/y", "dflt=3"));
    expect_cookies(store, {
                              {"http://a.com/shop", "shop=1; root=0"},
                              {"http://a.com/shop/list", "slash=2; shop=1; root=0"},
                              {"http://a.com/shopping", "root=0"},
                              {"http://a.com/dir/sub", "dflt=3; root=0"},
                              {"http://a.com/dir/sub/other?q", "dflt=3; root=0"},
                              {"http://a.com/dir", "root=0"},
                              {"http://a.com", "root=0"},
                          });
}

// Secure cookies go only where the scheme is https, whatever its case. A URL with no scheme counts
// as not https. HttpOnly does not stop cookies_for, and cookies with equal path length keep the
// order they were set in.
TEST(CookieStore, SecureCookiesGoOverHttpsOnly) {
    CookieStore store;
    ASSERT_TRUE(store.set_from_header("https://a.com/", "sec=1; Secure; HttpOnly"));
    ASSERT_TRUE(store.set_from_header("https://a.com/", "plain=2"));
    expect_cookies(store, {
                              {"https://a.com/", "sec=1; plain=2"},
                              {"HTTPS://a.com/", "sec=1; plain=2"},
                              {"http://a.com/", "plain=2"},
                              {"a.com/", "plain=2"},
                          });
}

// A cookie counts as expired once now reaches its expiry. Max-Age=10 is still sent at +9 and gone
// at +10.
TEST(CookieStore, ExpiryFromMaxAgeAndExpires) {
    CookieStore store;
    std::int64_t now = kNow;
    fix_clock(store, &now);
    ASSERT_TRUE(store.set_from_header("http://a.com/", "m=1; Max-Age=10"));
    ASSERT_TRUE(
        store.set_from_header("http://a.com/", "e=2; Expires=Sat, 15-Jul-2017 02:40:00 GMT"));
    // Max-Age wins over Expires, whichever comes first.
    ASSERT_TRUE(store.set_from_header(
        "http://a.com/", "w=3; Max-Age=100000; expires=Thu, 01 Jan 1970 00:00:00 GMT"));
    ASSERT_TRUE(store.set_from_header("http://a.com/", "s=4"));
    EXPECT_EQ(store.cookies_for("http://a.com/"), "m=1; e=2; w=3; s=4");
    now = kNow + 9;
    EXPECT_EQ(store.cookies_for("http://a.com/"), "m=1; e=2; w=3; s=4");
    now = kNow + 10;
    EXPECT_EQ(store.cookies_for("http://a.com/"), "e=2; w=3; s=4");
    now = 1'500'086'400;  // 2017-07-15 02:40:00, the Expires date
    // 1'500'086'400 is exactly e's Expires value, so e is gone while w's Max-Age still runs.
    EXPECT_EQ(store.cookies_for("http://a.com/"), "w=3; s=4");

    // A date in the past and a Max-Age of 0 delete.
    ASSERT_TRUE(
        store.set_from_header("http://a.com/", "w=x; Expires=Wed, 21 Oct 2015 07:28:00 GMT"));
    // The empty snapshot shows that expired and deleted cookies are removed from the store, not
    // just hidden. That includes m and e, which expired earlier.
    ASSERT_TRUE(store.set_from_header("http://a.com/", "s=; Max-Age=0"));
    EXPECT_EQ(store.cookies_for("http://a.com/"), "");
    EXPECT_TRUE(store.snapshot().empty());
}

// Each date is read alone into the cookie's expires. A two-digit year "15" reads as 2015, giving
// the same seconds as the four-digit forms. The 2038 value goes beyond 32-bit seconds. An
// impossible day, hour 24, a missing time, words or an empty text give no expiry. The cookie is
// still accepted in those cases, as a session cookie.
TEST(CookieStore, ExpiresDatesReadTheWayBrowsersReadThem) {
    struct Case {
        const char* date;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480},
        {"Wed, 21-Oct-2015 07:28:00 GMT", 1445412480},
        {"Thursday, 21-oct-15 07:28:00 GMT", 1445412480},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"Tue, 19 Jan 2038 03:14:08 GMT", 2147483648},
        {"Mon, 30 Feb 2015 10:00:00 GMT", std::nullopt},
        {"Wed, 21 Oct 2015 24:00:00 GMT", std::nullopt},
        {"Wed, 21 Oct 2015", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        CookieStore store;
        // The clock is set earlier than every date in the table, so no expiry counts as past and
        // deletes the cookie before find looks for it.
        store.set_clock([] { return std::int64_t{700'000'000}; });  // 1992
        ASSERT_TRUE(store.set_from_header("http://a.com/", std::string("k=v; expires=") + c.date));
        const auto cookie = find(store, "k");
        ASSERT_TRUE(cookie.has_value());
        EXPECT_EQ(cookie->expires, c.expected);
    }
}

TEST(CookieStore, RejectsCookiesASiteMayNotSet) {
    struct Case {
        const char* url;
        const char* header;
    };
    // Refused: a Domain that does not cover the host, a Domain deeper than the host, "com", and a
    // partial domain for an IP address. Also refused: no '=', an empty name, a tab or control
    // character, an empty URL, and hosts holding control characters or starting with a dot. Every
    // refusal must leave the store empty.
    const Case cases[] = {
        {"http://shop1.taobao.com/", "a=1; Domain=tmall.com"},
        {"http://shop1.taobao.com/", "a=1; Domain=other.shop1.taobao.com"},
        {"http://taobao.com/", "a=1; Domain=com"},
        {"http://127.0.0.1/", "a=1; Domain=0.0.1"},
        {"http://a.com/", "novalue"},
        {"http://a.com/", "=1"},
        {"http://a.com/", "a=1\tb"},
        {"http://a.com/", "a\x01b=1"},
        {"", "a=1"},
        // A host with control characters or a leading dot names no server; as a domain it
        // would break the cookie file's line or come back as a domain cookie.
        {"http://a\nb.com/", "a=1"},
        {"https://login.t\x01\x10member/", "a=1; Max-Age=60"},
        {"https://.com/member/", "a=1; Max-Age=60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + c.header);
        CookieStore store;
        EXPECT_FALSE(store.set_from_header(c.url, c.header));
        EXPECT_TRUE(store.snapshot().empty());
    }
    CookieStore store;
    // set refuses an empty name, a value holding ';' or a tab, and a host holding a tab.
    EXPECT_FALSE(store.set("http://a.com", "", "1"));
    EXPECT_FALSE(store.set("http://a.com", "a", "1;b=2"));
    EXPECT_FALSE(store.set("http://a.com", "a", "x\ty"));
    EXPECT_FALSE(store.set("http://a\tb.com/", "a", "1"));
    EXPECT_TRUE(store.snapshot().empty());

    // A single-label domain equal to the host itself is allowed, as a host-only cookie.
    ASSERT_TRUE(store.set_from_header("http://localhost/", "a=1; Domain=localhost"));
    EXPECT_TRUE(find(store, "a")->host_only);
}

TEST(CookieStore, SetReplacesTheSameNameDomainAndPath) {
    CookieStore store;
    std::int64_t now = kNow;
    fix_clock(store, &now);
    ASSERT_TRUE(store.set_from_header("https://login.taobao.com/",
                                      "t=old; Domain=taobao.com; Max-Age=3600; Secure"));
    // set trims blanks from name and value. On https it finds the existing Secure domain cookie t
    // and replaces its value. Domain=taobao.com without a leading dot still made t a domain
    // cookie, as host_only below shows.
    ASSERT_TRUE(store.set("https://taobao.com", " t ", " new "));
    ASSERT_TRUE(store.set("http://taobao.com", "u", "1"));
    ASSERT_TRUE(store.set("http://taobao.com", "u", "2"));
    ASSERT_EQ(store.snapshot().size(), 2u);
    // The replaced cookie keeps what the site said about it: still for every subdomain, secure
    // and persistent.
    const Cookie t = *find(store, "t");
    EXPECT_EQ(t.value, "new");
    EXPECT_FALSE(t.host_only);
    EXPECT_TRUE(t.secure);
    EXPECT_EQ(t.expires, kNow + 3600);
    const Cookie u = *find(store, "u");
    EXPECT_EQ(u.value, "2");
    EXPECT_TRUE(u.host_only);
    EXPECT_EQ(u.path, "/");
    EXPECT_FALSE(u.expires.has_value());
    // Plain http to the domain lacks t because t stayed Secure.
    expect_cookies(store, {{"https://shop1.taobao.com/", "t=new"},
                           {"http://taobao.com/", "u=2"},
                           {"https://taobao.com/", "t=new; u=2"}});
    // A cookie set from a header replaces everything about it.
    ASSERT_TRUE(store.set_from_header("http://taobao.com/", "t=plain"));
    // Because a header with no Domain sets the cookie, t is now host-only.
    EXPECT_TRUE(find(store, "t")->host_only);
    store.clear();
    EXPECT_TRUE(store.snapshot().empty());
}

// The login browser hands over whole cookies and reports each one again on every answer that
// sets it: the same name, domain and path is one cookie, whatever else changed.
TEST(CookieStore, PutKeepsOneCookiePerNameDomainAndPath) {
    CookieStore store;
    std::int64_t now = kNow;
    fix_clock(store, &now);
    // The leading dot and the capitals are dropped, so the stored domain is "shop.localhost" and
    // the cookie is a domain cookie. The second put matches name, domain and path, so it replaces
    // the first, now with value buyer2 and secure.
    Cookie login = browser_cookie("tracknick", "buyer", ".Shop.Localhost", "/", kNow + 3600);
    ASSERT_TRUE(store.put(login));
    login.value = "buyer2";
    login.secure = true;
    ASSERT_TRUE(store.put(login));
    // A different path makes this a second tracknick. A domain with no leading dot through put
    // gives a host-only cookie, which is why h reaches login.shop.localhost but not a host below
    // it.
    ASSERT_TRUE(store.put(browser_cookie("tracknick", "other", "shop.localhost", "/my")));
    ASSERT_TRUE(store.put(browser_cookie("h", "1", "login.shop.localhost")));
    ASSERT_EQ(store.snapshot().size(), 3u);
    // The replaced cookie is the first one in the snapshot.
    const Cookie kept = store.snapshot().front();
    EXPECT_EQ(kept.domain, "shop.localhost");
    EXPECT_FALSE(kept.host_only);
    EXPECT_EQ(kept.value, "buyer2");
    // p3 over http gets nothing because buyer2 is now secure and tracknick=other's /my path does
    // not match "/". Under /my the longer path comes first.
    expect_cookies(store, {{"https://p3.shop.localhost/", "tracknick=buyer2"},
                           {"http://p3.shop.localhost/", ""},
                           {"https://shop.localhost/my/x", "tracknick=other; tracknick=buyer2"},
                           {"http://login.shop.localhost/", "h=1"},
                           {"http://a.login.shop.localhost/", ""}});

    struct Case {
        const char* name;
        Cookie cookie;
    };
    // A domain of "." counts as no domain. A path must start with '/', and a domain may not hold a
    // '/'.
    const Case refused[] = {
        {"no name", browser_cookie("", "1", "a.com")},
        {"no domain", browser_cookie("n", "1", ".")},
        {"value with a semicolon", browser_cookie("n", "1;2", "a.com")},
        {"name with a line break", browser_cookie("n\n", "1", "a.com")},
        {"relative path", browser_cookie("n", "1", "a.com", "x")},
        {"domain with a slash", browser_cookie("n", "1", "a.com/x")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(store.put(c.cookie));
    }
    EXPECT_EQ(store.snapshot().size(), 3u);

    // An expiry in the past deletes; remove() names the cookie by its three parts.
    ASSERT_TRUE(store.put(browser_cookie("h", "1", "login.shop.localhost", "/", kNow - 1)));
    EXPECT_EQ(store.cookies_for("http://login.shop.localhost/"), "");
    EXPECT_FALSE(store.remove("tracknick", "shop.localhost", "/other"));
    // A leading dot in the domain given to remove still names the stored "shop.localhost" cookie.
    // A path that differs, as just above, finds nothing.
    EXPECT_TRUE(store.remove("tracknick", ".shop.localhost", "/my"));
    EXPECT_EQ(store.cookies_for("https://shop.localhost/my/x"), "tracknick=buyer2");
}

TEST(CookieStore, SaveAndLoadRoundTripOwnerOnly) {
    test::TempHome home;
    const auto file = home.path() / "options" / "cookies.txt";
    // An older file readable by everyone is replaced, not rewritten in place.
    home.write("options/cookies.txt", "# old\n");
    std::filesystem::permissions(file, std::filesystem::perms(0644));

    std::int64_t now = kNow;
    CookieStore store;
    fix_clock(store, &now);
    ASSERT_TRUE(store.set_from_header("https://login.taobao.com/",
                                      "d=1; Domain=.taobao.com; Max-Age=3600; Secure; HttpOnly"));
    // The cookie is set from /a/b with Path=/a. Max-Age=60 from kNow gives 1500000060 in the file.
    ASSERT_TRUE(store.set_from_header("http://shop1.taobao.com/a/b", "h=2; Path=/a; Max-Age=60"));
    ASSERT_TRUE(store.set_from_header("http://shop1.taobao.com/", "empty=; Max-Age=60"));
    ASSERT_TRUE(store.set("http://taobao.com", "session", "3"));
    std::string error;
    // The session cookie has no expiry and does not appear in the saved text.
    ASSERT_TRUE(store.save(file, &error)) << error;

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = test::read_file(file);
    // The fields are domain, include-subdomains flag, path, secure flag, expiry, name and value,
    // separated by tabs. Domain cookies get a leading dot, and HttpOnly ones get the "#HttpOnly_"
    // prefix. An empty value leaves the last field empty.
    EXPECT_EQ(text,
              "# Netscape HTTP Cookie File\n"
              "#HttpOnly_.taobao.com\tTRUE\t/\tTRUE\t1500003600\td\t1\n"
              "shop1.taobao.com\tFALSE\t/a\tFALSE\t1500000060\th\t2\n"
              "shop1.taobao.com\tFALSE\t/\tFALSE\t1500000060\tempty\t\n");
    // The only entry left in the folder is the final file.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "cookies.txt") << "temporary file left behind";
    }

    // This constructor loads the file and remembers it for flush. It uses the same pointer-based
    // clock so that later time moves apply to it.
    CookieStore loaded(file, [&now] { return now; });
    // The last row is empty because session was never saved and d is Secure.
    expect_cookies(loaded, {{"https://www.taobao.com/", "d=1"},
                            {"http://www.taobao.com/", ""},
                            {"http://shop1.taobao.com/a/x", "h=2; empty="},
                            {"http://taobao.com/", ""}});
    const Cookie d = *find(loaded, "d");
    EXPECT_TRUE(d.http_only);
    EXPECT_FALSE(d.host_only);
    // The loaded domain has no leading dot, and http_only and host_only are restored from the
    // prefix and the flag.
    EXPECT_EQ(d.domain, "taobao.com");

    // flush() writes back to the file the store was made with; cookies expired by then are left
    // out.
    now = kNow + 61;
    // At kNow+61 both cookies that expire at 1500000060 are past, so only d is written back.
    ASSERT_TRUE(loaded.flush(&error)) << error;
    EXPECT_EQ(test::read_file(file),
              "# Netscape HTTP Cookie File\n"
              "#HttpOnly_.taobao.com\tTRUE\t/\tTRUE\t1500003600\td\t1\n");
    CookieStore memory_only;
    // A store made without a file has nothing to flush and reports success.
    EXPECT_TRUE(memory_only.flush());
}

TEST(CookieStore, SaveReportsAFolderItCannotWrite) {
    test::TempHome home;
    home.write("blocker", "a file where a folder should be");
    CookieStore store;
    ASSERT_TRUE(store.set_from_header("http://a.com/", "a=1; Max-Age=60"));
    std::string error;
    // A path component that is a regular file makes save fail and fill error. A missing file makes
    // load fail.
    EXPECT_FALSE(store.save(home.path() / "blocker" / "cookies.txt", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store.load(home.path() / "missing.txt", &error));
}

TEST(CookieStore, GarbageFileLoadsWhatItCan) {
    test::TempHome home;
    using namespace std::string_literals;
    std::string bytes =
        "# Netscape HTTP Cookie File\r\n"
        "good.com\tFALSE\t/\tFALSE\t4000000000\tok\tyes\r\n"
        "\n"
        "too\tfew\tfields\n"
        "bad.com\tFALSE\t/\tFALSE\tsoon\tx\t1\n"
        "bad.com\tFALSE\tnoslash\tFALSE\t4000000000\tx\t1\n"
        "\tFALSE\t/\tFALSE\t4000000000\tx\t1\n"
        "bad.com\tFALSE\t/\tFALSE\t4000000000\t\t1\n"
        "old.com\tFALSE\t/\tFALSE\t100\tgone\t1\n"
        ".sub.com\tTRUE\t/\tFALSE\t0\tsession\tv\n"
        "#HttpOnly_.good.com\tTRUE\t/p\tTRUE\t4000000000\tsecret\tz\n"
        "good.com\tFALSE\t/\tFALSE\t4000000000\tnovalue\n"
        "\xff\xfe\x00\x01 binary \x80\x81\t\t\t\t\t\t\t\t\n"s;
    bytes.append(std::string(100000, 'x'));
    bytes.append("\ngood.com\tFALSE\t/\tFALSE\t99999999999999999999\tbig\t1\n");
    home.write("cookies.txt", bytes);

    CookieStore store;
    std::int64_t now = kNow;
    fix_clock(store, &now);
    ASSERT_TRUE(store.load(home.path() / "cookies.txt"));
    expect_cookies(store, {{"http://good.com/", "ok=yes; novalue="},
                           {"https://www.good.com/p", "secret=z"},
                           {"http://x.sub.com/", "session=v"},
                           {"http://old.com/", ""},
                           {"http://bad.com/", ""}});
    // An expiry of 0 in the file reads as a session cookie with no expires.
    EXPECT_FALSE(find(store, "session")->expires.has_value());
}

TEST(CookieStore, SeveralThreadsSetAndRead) {
    CookieStore store;
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::atomic<int> bad_reads{0};
    std::vector<std::thread> threads;
    // Each thread owns one host, so its host-only n is written only by that thread, and a read
    // must always show the value just set. The shared Domain=a.com cookie is one entry that all
    // threads overwrite.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, &bad_reads, t] {
            const std::string url = "http://h" + std::to_string(t) + ".a.com/";
            for (int i = 0; i < kRounds; ++i) {
                store.set(url, "n", std::to_string(i));
                store.set_from_header(url, "shared=" + std::to_string(i) + "; Domain=a.com");
                const std::string seen = store.cookies_for(url);
                if (seen.find("n=" + std::to_string(i)) == std::string::npos) {
                    ++bad_reads;
                }
                // The snapshot result is discarded; the call only takes a read while other threads
                // are writing.
                if (i % 50 == 0) {
                    store.snapshot();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(bad_reads.load(), 0);
    // The store ends with one n per thread plus the single shared cookie, which makes 5.
    EXPECT_EQ(store.snapshot().size(), kThreads + 1u);
    const std::string last = "n=" + std::to_string(kRounds - 1);
    EXPECT_NE(store.cookies_for("http://h0.a.com/").find(last), std::string::npos);
}

}  // namespace
}  // namespace tovrel::web
