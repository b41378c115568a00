#pragma once

#include <string>
#include <string_view>

// The text work of the description step: where the description, the wireless description and
// the subtitle stand in the page and the services' answers, and the form the package carries
// them in (quotes doubled, plain http addresses, the wireless pages wrapped in "<wapDesc>").

namespace tovrel::generation {

/// Mall subtitle: the page's first paragraph, trimmed, every TAB removed, trimmed again.
std::string mall_subtitle(std::string_view page);

/// Ordinary subtitle: the text after `subtitle">` up to "</p>", trimmed.
std::string ordinary_subtitle(std::string_view page);

/// The mall description script's address: "http:" + the page's descUrl value, trimmed ("http:"
/// alone when the page has none).
std::string mall_description_address(std::string_view page);

/// The description inside the mall script: between "var desc='" and "';".
std::string mall_description(std::string_view script);

/// "http://" + host + "/cache/wdesc/5.0?id=" + id: the ordinary item's description.
std::string mobile_description_address(std::string_view mobile_detail_host, std::string_view id);

/// "http://" + host + "/cache/mdesc/5.0?id=" + id: the wireless description pages.
std::string wireless_description_address(std::string_view mobile_detail_host, std::string_view id);

/// The description inside the mobile description answer: between "tfsContent : '" and "',".
std::string ordinary_description(std::string_view reply);

/// Every double quote written twice.
std::string double_quotes(std::string_view text);

/// The wireless description of the mobile answer: its pages run together, "<img size=…>//"
/// turned into "<img>http://", quotes doubled, wrapped in "<wapDesc>" … "</wapDesc>".
std::string wireless_description(std::string_view reply);

/// The address clean-up of a quoted description: `=""//` to `=""http://`, "https://" to
/// "http://", backslashes and "_.webp" removed.
std::string clean_description_addresses(std::string_view description);

/// The address clean-up of a wireless description: "<img>//" to "<img>http://", "https://" to
/// "http://".
std::string clean_wireless_addresses(std::string_view wireless);

}  // namespace tovrel::generation
