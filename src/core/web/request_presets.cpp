/*
 * Builds the four request presets as plain Request values: each fixes the address form, agent,
 * default header text, cookie policy and time-out of its kind and leaves every other Request field
 * at its default for the caller to adjust before fetch(). Nothing is sent here.
 */
#include "core/web/request_presets.h"

namespace tovrel::web {
namespace {

constexpr std::string_view kBrowserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::string_view kTimedAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727; .NET CLR "
    "3.0.04506.648; .NET CLR 3.5.21022)";
// What the request object sends when no header names another.
constexpr std::string_view kObjectAgent =
    "Mozilla/4.0 (compatible; Win32; WinHttp.WinHttpRequest.5)";
// Ends in "\r\n", unlike kShopHeaderTail, because it is appended after a Referer line as one
// header text.
constexpr std::string_view kObjectHeaderTail =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    "Accept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr std::string_view kShopHeaderTail =
    "Accept-Language: zh-cn\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)\r\n"
    "Accept: image/jpeg, application/x-ms-application, image/gif, application/xaml+xml, "
    "image/pjpeg, application/x-ms-xbap, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n"
    "Content-Type: application/x-www-form-urlencoded";

}  // namespace

Request HttpFetchRequest(std::string_view url) {
    Request r;
    r.url = std::string(url);
    r.address = AddressForm::HttpRebuilt;
    r.defaults = HeaderDefaults::Browser;
    r.user_agent = std::string(kBrowserAgent);
    r.cookies = CookiePolicy::TextElseStore;
    // Only the presets below set timeout_scope, so this 90 s and the 60 s one keep Request's
    // default scope.
    r.timeout = std::chrono::seconds(90);
    return r;
}

Request HttpFetchTimedRequest(std::string_view url) {
    Request r;
    r.url = std::string(url);
    r.address = AddressForm::Rebuilt;
    r.defaults = HeaderDefaults::BrowserByName;
    r.user_agent = std::string(kTimedAgent);
    r.cookies = CookiePolicy::StoreUnlessHttpText;
    r.timeout = std::chrono::seconds(60);
    // The notice becomes the body handed out when the 60 s pass.
    r.timeout_text = std::string(TimeoutNotice);
    return r;
}

Request HttpFetchComRequest(std::string_view url, std::string_view referer) {
    Request r;
    r.url = std::string(url);
    // An empty referer makes the address its own Referer; the Referer line and the fixed tail are
    // joined by "\r\n".
    r.headers = "Referer: " + std::string(referer.empty() ? url : referer) + "\r\n" +
                std::string(kObjectHeaderTail);
    r.user_agent = std::string(kObjectAgent);
    r.cookies = CookiePolicy::TextOnly;
    r.timeout = std::chrono::seconds(15);
    // The 15 s applies to connecting and again to each silence while receiving, not to the whole
    // request.
    r.timeout_scope = TimeoutScope::EachStep;
    return r;
}

Request ShopPageFetchRequest(std::string_view address) {
    Request r;
    r.url = address.starts_with("http") ? std::string(address) : "http://" + std::string(address);
    // The Referer is the completed address, built after the scheme was added.
    r.headers = "Referer: " + r.url + "\r\n" + std::string(kShopHeaderTail);
    r.user_agent = std::string(kObjectAgent);
    r.cookies = CookiePolicy::Domain;
    r.timeout = std::chrono::seconds(15);
    r.timeout_scope = TimeoutScope::EachStep;
    return r;
}

}  // namespace tovrel::web
