#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/time_text.h"
#include "core/web/web_context.h"

// Where an item's raw page comes from. The credential entry a worker holds for the item picks
// the source by the last two characters of its key: "99" the outside item-data service, "88"
// the item address kept enciphered in endpoints.ini, anything else the open platform's
// taobao.item.get. The app secret and the signed address never leave this unit.

namespace tovrel::generation {

/// The "fields" value of taobao.item.get, with its final space.
inline constexpr std::string_view kItemGetFields =
    "prop_img.url,prop_img.properties,item_img.url,desc,title,cid,price,num,post_fee,input_str,"
    "input_pids,seller_cids,props,input_pids,input_str,property_alias,sku,outer_id,approve_"
    "status,has_discount,has_invoice,has_warranty,has_showcase,valid_thru,list_time,modified,"
    "delist_time,postage_id,location,freight_payer,post_fee,express_fee,ems_fee,has_warranty,"
    "item_weight,item_size,features,food_security,wireless_desc ";

/// One name/value parameter of an open-platform call.
struct ApiParameter {
    std::string name;
    std::string value;
};

/// Which service a credential key selects.
enum class ItemSourceKind { ItemGetService, EncipheredAddress, OpenPlatform };

/// The source for an app key: "99" at its end the item-data service, "88" the enciphered
/// address, anything else the open platform.
ItemSourceKind item_source_kind(std::string_view app_key);

/// The open platform's timestamp: "2015-03-01 09:05:03".
std::string api_timestamp(const text::LocalTime& t);

/// The POST body of the item-data service: "_id=<id>&m=<lower-case md5 of id + secret>".
std::string item_get_body(std::string_view item_id, std::string_view app_secret);

/// The "88" source's base address: the hex cipher deciphered with RC4 under the app secret;
/// "" when the cipher or the secret is empty or the cipher is not hex.
std::string item_base_address(std::string_view base_cipher, std::string_view app_secret);

/// The signed open-platform address "http://<gateway>/router/rest?<sorted pairs>&sign=<MD5>";
/// "" when the key or the secret is empty. Names and values go in without percent-encoding.
std::string BuildSignedRequest(std::string_view gateway, std::string_view app_key,
                               std::string_view app_secret, std::string_view user_token,
                               std::string_view format, std::string_view sign_method,
                               std::string_view method, std::vector<ApiParameter> parameters,
                               const text::LocalTime& now = text::now_local());

/// True when the source the key selects is configured (its service, or for "88" a base address
/// that the secret deciphers), so that FetchItemSource can ask it at all.
bool item_source_available(const web::Endpoints& endpoints, std::string_view app_key,
                           std::string_view app_secret);

/// The raw answer of the source the key selects, as bytes; empty when the request fails or the
/// source is not configured. When timed_out is given it tells whether the source did not
/// answer in time (the timed routine's notice, or a time-out of the waiting one); when
/// reply_headers is given it receives the answer's header block ("" when there was none).
std::string FetchItemSource(const web::WebContext& ctx, std::string_view item_id,
                            std::string_view app_key, std::string_view app_secret,
                            bool* timed_out = nullptr, std::string* reply_headers = nullptr);

}  // namespace tovrel::generation
