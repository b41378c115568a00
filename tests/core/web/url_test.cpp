#include "core/web/url.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrel::web {
namespace {

struct TextCase {
    const char* name;
    const char* address;
    const char* expected;
};

TEST(UrlHost, VariantA) {
    const TextCase cases[] = {
        {"https with port, path and query", "https://Item.TaoBao.com:8443/item.htm?id=1",
         "item.taobao.com"},
        {"http without path", "http://Shop.Example.COM", "shop.example.com"},
        {"no scheme", "Example.com/a/b", "example.com"},
        {"every scheme removed", "http://a.com/x?u=http://b.com", "a.com"},
        {"scheme is case-sensitive", "HTTP://a.com/x", "http"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlHostA(c.address), c.expected);
    }
}

TEST(UrlHost, VariantB) {
    struct Case {
        const char* name;
        const char* address;
        bool keep_port;
        const char* expected;
    };
    const Case cases[] = {
        {"no scheme gives the text before the first slash", "Item.Taobao.com:81/x.htm", false,
         "item.taobao.com"},
        {"keep port", "http://Item.Taobao.com:81/x.htm", true, "item.taobao.com:81"},
        {"after the first http://", "go http://a.com/x", false, "a.com"},
        {"https is not a scheme here", "https://a.com/x", false, "https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlHostB(c.address, c.keep_port), c.expected);
    }
}

TEST(UrlHost, VariantCAndDomain) {
    struct Case {
        const char* name;
        const char* address;
        bool keep_port;
        bool domain;
        const char* expected;
    };
    const Case cases[] = {
        {"three labels with domain flag", "https://Shop1.Taobao.com/search.htm", false, true,
         "taobao.com"},
        {"one label stays", "http://localhost:8080/x", false, true, "localhost"},
        {"two labels stay", "http://taobao.com", false, true, "taobao.com"},
        {"https host", "https://Shop1.Taobao.com:8443/x", false, false, "shop1.taobao.com"},
        {"keep port", "https://shop1.taobao.com:8443/x", true, false, "shop1.taobao.com:8443"},
        {"no scheme", "a.b.c.d/x", false, true, "c.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlHostC(c.address, c.keep_port, c.domain), c.expected);
    }
    EXPECT_EQ(UrlDomain("https://shop1.taobao.com/x"), "taobao.com");
    EXPECT_EQ(UrlDomain("http://127.0.0.1:8080/search.htm"), "127.0.0.1");
}

TEST(UrlPath, BothVariants) {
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
        EXPECT_EQ(UrlPathA(c.address), c.expected);
        EXPECT_EQ(UrlPathB(c.address), c.expected);
    }
    EXPECT_EQ(UrlPathA("https://p/q?r"), "/q?r");
}

TEST(UrlPort, BothVariants) {
    struct Case {
        const char* name;
        const char* address;
        int a;
        int b;
    };
    const Case cases[] = {
        {"port after host", "http://a.com:8080/x", 8080, 8080},
        {"no port", "http://a.com/x", 80, 80},
        {"scheme any case for A only", "HTTP://a.com:81/x", 81, 0},
        {"https gives 0", "https://a.com/x", 0, 0},
        {"https with port", "https://a.com:8443/x", 0, 0},
        {"no scheme", "a.com:82/x", 82, 82},
        {"colon without digits", "http://a.com:/x", 0, 0},
        {"port too large to read", "http://a.com:99999999999/x", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlPortA(c.address), c.a);
        EXPECT_EQ(UrlPortB(c.address), c.b);
    }
}

}  // namespace
}  // namespace tovrel::web
