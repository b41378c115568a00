#include "core/web/proxy_address.h"

#include <gtest/gtest.h>

namespace tovrel::web {
namespace {

TEST(ProxyAddress, ReadsWhatCurlTakesAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<ProxyAddress> expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", ProxyAddress{"http", "", "", "127.0.0.1", 8080}},
        {" SOCKS5://proxy.example:1080/ ", ProxyAddress{"socks5", "", "", "proxy.example", 1080}},
        {"socks5h://me@[::1]:9050", ProxyAddress{"socks5h", "me", "", "[::1]", 9050}},
        {"http://me:p@ss:w@host:3128", ProxyAddress{"http", "me", "p@ss:w", "host", 3128}},
        {"", std::nullopt},
        {"127.0.0.1:8080", std::nullopt},
        {"ftp://host:21", std::nullopt},
        {"http://host", std::nullopt},
        {"http://host:0", std::nullopt},
        {"http://host:65536", std::nullopt},
        {"http://host:80x", std::nullopt},
        {"http://:8080", std::nullopt},
        {"http://host:8080/path", std::nullopt},
        {"http://ho st:8080", std::nullopt},
        {"http://host:8080\r\nX: y", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto parsed = parse_proxy(c.text, &why);
        EXPECT_EQ(parsed, c.expected);
        EXPECT_EQ(why.empty(), c.expected.has_value()) << why;
    }
}

TEST(ProxyAddress, ThePasswordIsNeverShown) {
    const ProxyAddress with_password{"http", "me", "secret", "host", 3128};
    EXPECT_EQ(with_password.url(), "http://host:3128");
    EXPECT_EQ(with_password.shown(), "http://me:***@host:3128");
    EXPECT_EQ((ProxyAddress{"socks5", "me", "", "host", 1080}).shown(), "socks5://me@host:1080");

    struct Case {
        const char* line;
        const char* masked;
    };
    const Case cases[] = {
        {"proxy http://me:secret@host:3128 failed", "proxy http://me:***@host:3128 failed"},
        {"socks5://a:b@c:1 and http://d:e@f:2/x", "socks5://a:***@c:1 and http://d:***@f:2/x"},
        {"http://me:p@ss@host:1", "http://me:***@host:1"},
        {"http://me@host:1 http://host:2/a:b@c", "http://me@host:1 http://host:2/a:b@c"},
        {"no address here", "no address here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(mask_proxy_password(c.line), c.masked);
    }
}

}  // namespace
}  // namespace tovrel::web
