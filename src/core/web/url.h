#pragma once

#include <string>
#include <string_view>

// Splitting an address into host, path and port. The request routines each split addresses a
// little differently, and callers depend on those differences, so each way has its own name:
//   A — HttpFetchTimed, StoredCookies, StoreCookies
//   B — HttpFetch
//   C — ShopPageFetch (and UrlDomain)
// Scheme prefixes are matched case-sensitively ("http://", "https://"), hosts come back in
// lower case.

namespace tovrel::web {

/// Host of an address with every "https://" and "http://" removed, cut at the first "/" and then
/// at the first ":", lower-cased.
std::string UrlHostA(std::string_view address);

/// Host after the first "http://" (or from the start) up to the next "/"; the ":port" is cut off
/// unless keep_port is set; lower-cased.
std::string UrlHostB(std::string_view address, bool keep_port = false);

/// Host after the first "http://", else after the first "https://" (else from the start) up to
/// the next "/"; the ":port" is cut off unless keep_port is set; lower-cased. With domain set, a
/// host of two or more dot-separated labels becomes its last two labels.
std::string UrlHostC(std::string_view address, bool keep_port = false, bool domain = false);

/// The registrable domain of an address: UrlHostC with the domain flag.
std::string UrlDomain(std::string_view address);

/// Path and query of an address split the HttpFetchTimed way; "/" when there is none.
std::string UrlPathA(std::string_view address);

/// Path and query of an address split the HttpFetch way; "/" when there is none.
std::string UrlPathB(std::string_view address);

/// Port written in an http address; 80 when none is written. An address that does not start
/// with "http://" gives 0 (the timed request picks 443 for https itself).
int UrlPortA(std::string_view address);

/// Port written after the host found the HttpFetch way; 80 when none is written.
int UrlPortB(std::string_view address);

}  // namespace tovrel::web
