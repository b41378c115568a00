#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The signed data gateway of today's marketplace (`/h5/<api>/<version>/` on the https
// listener), today's item pages behind the item sources, the three ways the marketplace blocks
// a request, and the pages where a person passes such a check. Shaped on the captures.

namespace tovrel::marketsim {

class Server;

/// The gateway's host name: under the shops' domain, so that the token cookie it sets for
/// that domain (as the real one sets it for taobao.com) comes back to it.
inline constexpr std::string_view kGatewayHostName = "h5api.shop.localhost";
/// The domain the token cookies are set for.
inline constexpr std::string_view kGatewayCookieDomain = "shop.localhost";
/// The web app key every real capture carries.
inline constexpr std::string_view kGatewayAppKey = "12574478";
/// Where the gateway answers.
inline constexpr std::string_view kGatewayPath = "/h5/";

/// "h5api.shop.localhost:<https port>".
std::string gateway_host(int https_port);

/// How the simulator blocks today's requests.
enum class ModernBlock {
    DenyObject,      ///< gateway: {"rgv587_flag":"sm","url":"…"}
    UserValidate,    ///< gateway: FAIL_SYS_USER_VALIDATE with the check's address in its data
    SessionExpired,  ///< gateway: FAIL_SYS_SESSION_EXPIRED::SESSION失效
    CaptchaPage,     ///< item pages: the HTML page with window._config_ and the rgv587 flag
};

/// When today's answers are blocked. Off until switched on; safe to switch while serving.
class ModernBlockSwitch {
public:
    /// The next `count` answers of the form's kind (gateway or item page) get `form`;
    /// a count of -1 blocks until a person passes the check.
    void block_next(ModernBlock form, int count);
    /// Serves again.
    void off();
    /// How many blocked answers were served since the switch was made.
    int served() const;
    /// The block for this gateway request, nothing to answer it.
    std::optional<ModernBlock> take_gateway();
    /// The block for this item-page request, nothing to serve the page.
    std::optional<ModernBlock> take_page();
    /// A person passed the check: a block until then ends.
    void verified();

private:
    std::optional<ModernBlock> take(bool page);

    mutable std::mutex m_mutex;
    std::optional<ModernBlock> m_form;
    int m_left = 0;
    int m_served = 0;
};

/// The deny object (E8's form) naming the simulator's check page.
std::string deny_object_answer(int https_port);

/// A FAIL_SYS_USER_VALIDATE answer whose data.url is the simulator's punish page for the
/// blocked request `origin` (E10's codes, E11's address form).
std::string user_validate_answer(std::string_view api, std::string_view version,
                                 std::string_view origin, int https_port);

/// The HTML page (E12's form) served in place of an item page.
std::string captcha_page(std::string_view item_id, int https_port);

/// An envelope with empty data and one ret entry, keys in the order api, data, ret, v.
std::string failure_answer(std::string_view api, std::string_view version, std::string_view ret);

/// The two Set-Cookie values of a fresh token, in the captures' form (C1, C2).
std::pair<std::string, std::string> token_cookies(std::string_view token, long long expiry_ms);

/// Adds the gateway (https), the check pages (https) and today's pages behind the two item
/// sources. Call after add_item_media_routes(), whose handlers it wraps for today's ids.
void add_gateway_routes(Server& server, std::shared_ptr<ModernBlockSwitch> block = nullptr);

}  // namespace tovrel::marketsim
