/*
 * Checks the cookie text helpers. MergeCookies folds a "name=value; ..." text into a base text,
 * changing the base in place and returning it. StoredCookies reads cookies from a CookieStore for
 * a host or URL, or one value by exact name. StoreCookies writes each pair of a text into the
 * store for a URL's host. The last test chains all three: read, merge, then write back.
 */
#include "core/web/cookie_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "core/web/cookie_store.h"

namespace tovrel::web {
namespace {

// Traced from the rows: base order is kept, a replaced name stays in its place, and new names
// follow in the order given. A later repeat of a name wins. An empty value drops the name, and
// pieces without '=' are ignored. A value keeps every '=' after the first one. Names match whole
// and with exact case, so "t" never hits "xt". Output is "name=value" pairs joined by "; " with a
// final ';', or "" when nothing is left.
TEST(MergeCookies, ReplacesAppendsAndDrops) {
    struct Case {
        const char* name;
        const char* base;
        const char* added;
        const char* expected;
    };
    const Case cases[] = {
        {"replace and append", "a=1; b=2", "b=3; c=4", "a=1; b=3; c=4;"},
        {"empty value drops the cookie", "a=1; b=2", "b=", "a=1;"},
        {"a name inside another name is not that name", "xt=5; t=1", "t=2", "xt=5; t=2;"},
        {"a name after a blank is still found", "c=1", "b=2; c=4", "c=4; b=2;"},
        {"two empty texts", "", "", ""},
        {"blanks only", "  ", " ; ", ""},
        {"empty base", "", "a=1;b=2", "a=1; b=2;"},
        {"empty added keeps base", " a=1;b=2 ", "", "a=1; b=2;"},
        {"names compare case exactly", "T=1", "t=2", "T=1; t=2;"},
        {"value with = kept whole", "a=1", "tok=x==; a=y=z", "a=y=z; tok=x==;"},
        {"value ending in = is not empty", "tok=YWI=; b=2", "b=", "tok=YWI=;"},
        {"pieces without = ignored", "a=1", "secure; path", "a=1;"},
        {"name repeated in added", "a=1", "a=2; a=3", "a=3;"},
        {"dropping a cookie not in base", "a=1", "z=", "a=1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MergeCookies edits its first argument, so a copy is passed and both the return value and
        // the edited copy are checked.
        std::string base = c.base;
        EXPECT_EQ(MergeCookies(base, c.added), c.expected);
        EXPECT_EQ(base, c.expected);
    }
}

// With an empty name the result is the whole header text joined by "; ", with no final ';'.
// Neither the bare host nor the https URL brings back the Secure cookie sec. Host-only s shows
// only for its own host, and the host is compared ignoring case.
TEST(StoredCookies, ReadsByHostOrDomainAndExactName) {
    CookieStore store;
    ASSERT_TRUE(store.set_from_header("https://login.taobao.com/", "xt=5; Domain=.taobao.com"));
    ASSERT_TRUE(store.set_from_header("https://login.taobao.com/", "t=1; Domain=.taobao.com"));
    ASSERT_TRUE(
        store.set_from_header("https://login.taobao.com/", "sec=9; Domain=.taobao.com; Secure"));
    ASSERT_TRUE(store.set("http://shop1.taobao.com", "s", "2"));

    struct Case {
        const char* argument;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"taobao.com", "", "xt=5; t=1"},
        {"https://Shop1.Taobao.com:443/x.htm", "", "xt=5; t=1; s=2"},
        {"shop1.taobao.com", "t", "1"},
        {"shop1.taobao.com", "xt", "5"},
        {"shop1.taobao.com", "s", "2"},
        {"taobao.com", "T", ""},
        {"taobao.com", "missing", ""},
        {"taobao.com", "sec", ""},
        {"tmall.com", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " / " + c.name);
        EXPECT_EQ(StoredCookies(store, c.argument, c.name), c.expected);
    }
}

TEST(StoreCookies, WritesEachPairForTheHost) {
    CookieStore store;
    // Unlike MergeCookies, this stores "c=x=y" as c=x. It skips "flag" (no '=') and "=n" (empty
    // name). The pairs are host-only, so taobao.com itself sees none of them.
    StoreCookies(store, "http://Shop1.Taobao.com/search.htm", "a=1; b=2;c=x=y; flag; =n");
    EXPECT_EQ(StoredCookies(store, "shop1.taobao.com"), "a=1; b=2; c=x");
    EXPECT_EQ(StoredCookies(store, "taobao.com"), "");

    // The scheme comes from the first 8 characters: https reaches secure cookies.
    ASSERT_TRUE(store.set_from_header("https://a.com/", "s=old; Secure"));
    StoreCookies(store, "https://a.com", "s=new");
    EXPECT_EQ(store.cookies_for("https://a.com/"), "s=new");

    // Writing back what was read replaces, never duplicates.
    std::string text = StoredCookies(store, "shop1.taobao.com");
    // text becomes "a=1; b=3; c=x;". Storing it again replaces b and leaves the single cookie for
    // each name.
    MergeCookies(text, "b=3");
    StoreCookies(store, "shop1.taobao.com", text);
    EXPECT_EQ(StoredCookies(store, "shop1.taobao.com"), "a=1; b=3; c=x");
}

}  // namespace
}  // namespace tovrel::web
