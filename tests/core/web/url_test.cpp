#include "core/web/url.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrel::web {
namespace {

// One address and the single text expected from it, shared by the host and path tables.
struct TextCase {
    const char* name;
    const char* address;
    const char* expected;
};

TEST(UrlHost, AfterLeadingScheme) {
    const TextCase cases[] = {
        {"https with port, path and query", "https://Item.TaoBao.com:8443/item.htm?id=1",
         "item.taobao.com"},
        {"http without path", "http://Shop.Example.COM", "shop.example.com"},
        {"no scheme", "Example.com/a/b", "example.com"},
        {"a scheme later on is not read", "http://a.com/x?u=http://b.com", "a.com"},
        {"scheme is case-sensitive", "HTTP://a.com/x", "http"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_url(c.address, HostStart::AfterLeadingScheme).host, c.expected);
    }
}

TEST(UrlHost, AfterFirstHttp) {
    struct Case {
        const char* name;
        const char* address;
        const char* host;
        const char* authority;
    };
    const Case cases[] = {
        {"no scheme gives the text before the first slash", "Item.Taobao.com:81/x.htm",
         "item.taobao.com", "item.taobao.com:81"},
        {"keep port", "http://Item.Taobao.com:81/x.htm", "item.taobao.com", "item.taobao.com:81"},
        {"after the first http://", "go http://a.com/x", "a.com", "a.com"},
        {"https is not a scheme here", "https://a.com/x", "https", "https:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Url url = parse_url(c.address, HostStart::AfterFirstHttp);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.authority, c.authority);
        EXPECT_FALSE(url.https);
    }
}

TEST(UrlHost, AfterFirstSchemeAndDomain) {
    struct Case {
        const char* name;
        const char* address;
        const char* authority;
        const char* domain;
    };
    // registrable_domain keeps the last two labels (a.b.c.d gives c.d), while hosts of one or two
    // labels and address literals stay whole; UrlDomain on the full address must agree.
    const Case cases[] = {
        {"three labels", "https://Shop1.Taobao.com/search.htm", "shop1.taobao.com", "taobao.com"},
        {"one label stays", "http://localhost:8080/x", "localhost:8080", "localhost"},
        {"two labels stay", "http://taobao.com", "taobao.com", "taobao.com"},
        {"https port kept in the authority", "https://Shop1.Taobao.com:8443/x",
         "shop1.taobao.com:8443", "taobao.com"},
        {"no scheme", "a.b.c.d/x", "a.b.c.d", "c.d"},
        {"an address literal stays whole", "http://127.0.0.1:8080/search.htm", "127.0.0.1:8080",
         "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Url url = parse_url(c.address, HostStart::AfterFirstScheme);
        EXPECT_EQ(url.authority, c.authority);
        EXPECT_EQ(registrable_domain(url.host), c.domain);
        EXPECT_EQ(UrlDomain(c.address), c.domain);
    }
    EXPECT_TRUE(parse_url("https://a.com/x", HostStart::AfterFirstScheme).https);
    // Text in front of the scheme leaves https false, even though the first scheme found is https.
    EXPECT_FALSE(parse_url("go https://a.com http://b.com/", HostStart::AfterFirstScheme).https);
}

TEST(UrlPath, EveryRule) {
    // The last two rows catch a path search that finds the host "t" or "s" inside "http".
    const TextCase cases[] = {
        {"no slash after host", "http://a.com", "/"},
        {"no slash, query only", "http://a.com?x=1", "/"},
        {"query kept", "http://a.com/item.htm?id=5&b=2", "/item.htm?id=5&b=2"},
        {"port skipped", "http://a.com:8080/p", "/p"},
        {"no scheme", "a.com/p/q", "/p/q"},
        {"host found without regard to case", "http://A.Com/X", "/X"},
        // A host whose name also occurs inside the scheme must not be found there.
        {"host t", "http://t/x", "/x"},
        {"host s", "http://s", "/"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every path row must hold under all three rules alike.
        for (const HostStart rule : {HostStart::AfterLeadingScheme, HostStart::AfterFirstHttp,
                                     HostStart::AfterFirstScheme}) {
            EXPECT_EQ(parse_url(c.address, rule).path, c.expected);
        }
    }
    // The host "p" also occurs inside "https".
    EXPECT_EQ(parse_url("https://p/q?r", HostStart::AfterLeadingScheme).path, "/q?r");
}

TEST(UrlPort, LeadingSchemeAndFirstHttp) {
    struct Case {
        const char* name;
        const char* address;
        int leading;
        int first_http;
    };
    // A default port of 80 or 443 comes only from a recognized scheme, and AfterFirstHttp gives
    // https no default; 0 marks a port that could not be read, as with an upper-case scheme, a
    // colon without digits or a number too large.
    const Case cases[] = {
        {"port after host", "http://a.com:8080/x", 8080, 8080},
        {"no port", "http://a.com/x", 80, 80},
        {"scheme is case-sensitive", "HTTP://a.com:81/x", 0, 0},
        {"https without port", "https://a.com/x", 443, 0},
        {"https with port", "https://a.com:8443/x", 8443, 0},
        {"no scheme", "a.com:82/x", 82, 82},
        {"colon without digits", "http://a.com:/x", 0, 0},
        {"port too large to read", "http://a.com:99999999999/x", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_url(c.address, HostStart::AfterLeadingScheme).port, c.leading);
        EXPECT_EQ(parse_url(c.address, HostStart::AfterFirstHttp).port, c.first_http);
    }
}

}  // namespace
}  // namespace tovrel::web
