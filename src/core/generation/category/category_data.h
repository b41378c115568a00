#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "core/generation/category_answers.h"
#include "core/generation/shared_text.h"
#include "core/web/web_context.h"

// Where an item's CategoryData comes from: the cache file home/options/<cid>.txt while it is
// fresh, else the open platform's API tools, the maker's per-category archive and the outside
// category service, in this order.

namespace tovrel::generation {

/// What LoadCategoryData works with.
struct CategorySources {
    web::WebContext web;         ///< requests; the endpoints name the three services
    std::filesystem::path home;  ///< run directory; "" keeps no cache and unpacks nothing
    /// The run's API-tools answers; null asks the service for every item.
    CategoryAnswers* answers = nullptr;
};

/// "http://<PropsToolHost>/apitools/ajax_props.do?act=props&cid=<cid>"; ids that are not
/// plain digits or letters are percent-encoded in every address here.
std::string props_tool_address(std::string_view host, std::string_view cid);
/// "http://<CategoryService>/cat2.aspx?cid=<cid>".
std::string category_service_address(std::string_view host, std::string_view cid);
/// "http://<MakerService>/qlmx_api/mem.php?id=<item id>&cid=<cid>".
std::string missing_category_address(std::string_view host, std::string_view item_id,
                                     std::string_view cid);

/// The category's property text (UTF-8; "" when every source failed). The item id serves only
/// the missing-category notice. A category id that is not all digits names no file: the
/// services are still asked, but nothing is read from or written to the cache for it.
SharedText LoadCategoryData(const CategorySources& sources, std::string_view cid,
                            std::string_view item_id);

}  // namespace tovrel::generation
