#pragma once

#include <string>
#include <string_view>

#include "core/web/cookie_store.h"

// Cookie texts as sent in a "Cookie" request header ("a=1; b=2;"), read from, merged with and
// written to the cookie store by host or registrable domain.

namespace tovrel::web {

/// The cookie text that the store holds for "http://" + the argument's host (read after a
/// leading scheme); with a name, only the value of the cookie of exactly that name ("" when
/// there is none).
std::string StoredCookies(const CookieStore& store, std::string_view host_or_domain,
                          std::string_view name = "");

/// Merges the added pairs into base: a pair whose name (trimmed, compared exactly) is already in
/// base replaces it, a new one is appended, a pair set to an empty value is dropped. The result,
/// "a=1; b=2;" or "", is left in base and also returned.
std::string MergeCookies(std::string& base, std::string_view added);

/// Writes each name=value pair of the cookie text into the store for the domain argument's host
/// ("https://" kept when the argument starts with it). A value holding "=" keeps only its text
/// up to that "=".
void StoreCookies(CookieStore& store, std::string_view domain, std::string_view cookies);

}  // namespace tovrel::web
