// Cookie parsing over any headers, addresses and cookie texts: what a request carries is a clean
// cookie text, a cookie set for a host is sent back to it, the cookie file reads back as it was
// written, a date that parses prints and parses to the same time, merging twice is merging once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/markers.h"
#include "core/web/cookie_date.h"
#include "core/web/cookie_helpers.h"
#include "core/web/cookie_store.h"
#include "fuzz_support.h"

namespace {

using namespace tovrel;
using fuzz::check;
using web::Cookie;

// A fixed clock for every store, so whether a cookie has expired does not depend on when the
// fuzzer runs.
constexpr std::int64_t kNow = 1'700'000'000;

// Flags C0 controls and DEL; bytes from 0x80 up pass.
bool has_control(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Compares every stored attribute, so a file round trip that loses any one of them fails.
bool same_cookie(const Cookie& a, const Cookie& b) {
    return a.name == b.name && a.value == b.value && a.domain == b.domain &&
           a.host_only == b.host_only && a.path == b.path && a.expires == b.expires &&
           a.secure == b.secure && a.http_only == b.http_only;
}

// Only cookies with an expiry are expected back from the file, so those without one are dropped
// before comparing.
std::vector<Cookie> persistent(std::vector<Cookie> cookies) {
    std::erase_if(cookies, [](const Cookie& c) { return !c.expires; });
    return cookies;
}

void check_date(std::string_view text) {
    const auto time = web::parse_cookie_date(text);
    // A later time would need a year past 9999, which the four-digit year in the printed form
    // below cannot hold.
    if (!time || *time > 253402300799) {  // up to the end of year 9999
        return;
    }
    const std::time_t t = static_cast<std::time_t>(*time);
    std::tm parts{};
    check(::gmtime_r(&t, &parts) != nullptr, "a parsed date is a time");
    char printed[64];
    // Printed in the fixed GMT form, the time must parse back to the same seconds.
    std::strftime(printed, sizeof printed, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    check(web::parse_cookie_date(printed) == time, "a parsed date prints and parses the same");
}

void check_merge(std::string_view base, std::string_view added) {
    std::string once(base);
    web::MergeCookies(once, added);
    // An empty merge stays empty; otherwise the text ends in ";", and a second merge of the same
    // cookies must change nothing.
    check(once.empty() || once.ends_with(';'), "a merged text ends in a semicolon");
    std::string twice = once;
    web::MergeCookies(twice, added);
    check(twice == once, "merging the same cookies again changes nothing");
}

void check_store(const std::vector<std::string_view>& part) {
    web::CookieStore store;
    store.set_clock([] { return kNow; });
    // Pairs of address and Set-Cookie header, then a name and value for set().
    for (std::size_t i = 0; i + 1 < part.size(); i += 2) {
        // Even parts are addresses and each following part is a Set-Cookie header; an odd leftover
        // part is skipped here.
        store.set_from_header(part[i], part[i + 1]);
        const std::string sent = store.cookies_for(part[i]);
        check(!has_control(sent), "a request carries no control characters");
    }
    for (const Cookie& c : store.snapshot()) {
        check(!c.name.empty() && c.path.starts_with('/') && !c.domain.empty(),
              "a stored cookie has a name, a domain and a path");
        // With the clock fixed at kNow, an expiry at or before it means the cookie must not have
        // been kept.
        check(!c.expires || *c.expires > kNow, "an expired cookie is not kept");
    }

    const std::string_view url = part[0];
    web::CookieStore fresh;
    fresh.set_clock([] { return kNow; });
    // Parts 2 and 3 double as the name and value, with n and v when the input is shorter.
    const std::string_view name = part.size() > 2 ? part[2] : "n";
    const std::string_view value = part.size() > 3 ? part[3] : "v";
    // set may refuse; only when it accepts must the address get back exactly the trimmed
    // name=value.
    if (fresh.set(url, name, value)) {
        check(fresh.cookies_for(url) ==
                  std::string(text::trim(name)) + "=" + std::string(text::trim(value)),
              "a cookie set for an address is sent to it");
    }

    const auto file = fuzz::scratch_folder() / "cookies.txt";
    std::string error;
    check(store.save(file, &error), "the cookie file is written");
    // Loaded with the same clock, so nothing expires between save and load.
    web::CookieStore loaded(file, [] { return kNow; });
    const auto want = persistent(store.snapshot());
    const auto got = loaded.snapshot();
    check(
        want.size() == got.size() && std::equal(want.begin(), want.end(), got.begin(), same_cookie),
        "the cookie file reads back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // At least two parts come back, so part[0] and part[1] exist even for an empty input.
    const auto part = fuzz::parts(data, size, 2);
    check_date(part[0]);
    check_date(part[1]);
    check_merge(part[0], part[1]);
    check_store(part);
    return 0;
}
