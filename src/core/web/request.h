#pragma once

#include <chrono>
#include <string>

#include "core/web/http_method.h"
#include "core/web/reply_limits.h"

// One request as a value: everything the program varies between the requests it sends. fetch()
// (fetch.h) serves every one of them; the presets in request_presets.h give the four kinds the
// program sends, and a new kind is another value, not another routine.

namespace tovrel::web {

/// How the request's address becomes the one that is fetched.
enum class AddressForm {
    AsGiven,      ///< fetched as it is
    HttpRebuilt,  ///< host, port and path read after the first "http://" (or from the start),
                  ///< always fetched over http; an address with a control character or
                  ///< without a host fetches nothing
    Rebuilt,      ///< http or https by the leading scheme, host, port and path read after it; a
                  ///< blank address, one with a control character or without a host fetches
                  ///< nothing, and an https port that is not a port is 443
};

/// Which header lines go out besides the request's own.
enum class HeaderDefaults {
    /// None: only the request's lines that name a header (hold a ":").
    None,
    /// Accept, Referer (the address as given) and Accept-Language unless a line holds "Name: ";
    /// a POST body gets its Content-Type unless one is given, and always its Content-Length.
    Browser,
    /// Accept, Referer (the fetched address) and Accept-Language unless the name occurs at all
    /// ("Accept" also stands for "Accept-Language"); "RefererNo" sends no Referer; a POST body
    /// gets its Content-Type and Content-Length unless they are given.
    BrowserByName,
};

/// Where the cookies of a request come from and where the reply's go. A cookie text that is
/// not blank is always sent.
enum class CookiePolicy {
    TextOnly,       ///< the store is neither read nor written
    Store,          ///< the store's cookies for every address, redirects included, go too; every
                    ///< cookie the replies set is stored
    TextElseStore,  ///< a cookie text that is not blank as TextOnly, else as Store
    /// As Store, except that an http address with a cookie text does not read the store.
    StoreUnlessHttpText,
    /// The store's cookies of the address's registrable domain merged with the text are sent;
    /// the reply's are merged in and the result is stored back under that domain.
    Domain,
};

/// How long a request may take, in steps.
enum class TimeoutScope {
    Whole,     ///< the time-out bounds the whole request
    EachStep,  ///< connecting may take the whole time-out, and so may every silence while the
               ///< reply arrives
};

/// Which redirects are followed.
enum class Redirects {
    Follow,
    Stay,          ///< the first reply is the answer
    StayOverHttp,  ///< an http address stays, an https one follows
};

/// What the reply body becomes before it is handed out.
enum class BodyDecoding {
    AsReceived,  ///< the bytes as they came
    Utf8,        ///< taken as UTF-8; a byte that does not decode becomes U+FFFD
};

/// One request; the defaults send a GET as it is with the store's cookies, 30 s in all.
struct Request {
    std::string url;  ///< the address
    AddressForm address = AddressForm::AsGiven;
    HttpMethod method = HttpMethod::Get;
    std::string body;     ///< sent when not empty, and always for POST
    std::string headers;  ///< request lines, each ending in CR LF
    HeaderDefaults defaults = HeaderDefaults::None;
    std::string user_agent;  ///< sent unless a header line names another; "" sends none
    std::string cookie;      ///< cookie text ("a=1; b=2")
    CookiePolicy cookies = CookiePolicy::Store;
    std::chrono::seconds timeout{30};
    TimeoutScope timeout_scope = TimeoutScope::Whole;
    Redirects redirects = Redirects::Follow;
    ReplyKind reply_kind = ReplyKind::Page;  ///< bounds the reply body
    BodyDecoding decoding = BodyDecoding::AsReceived;
    std::string timeout_text;  ///< the body handed out when the time-out passes
};

/// What came back.
struct Reply {
    bool ok = false;         ///< a reply came, whatever its status code
    bool timed_out = false;  ///< the time-out (or the work's deadline) passed first
    std::string body;        ///< empty unless ok; the request's timeout_text when timed out
    std::string headers;     ///< the raw header block of the last reply; empty unless ok
    std::string cookie;      ///< Domain cookies: the merged text after the reply; empty unless ok
};

}  // namespace tovrel::web
