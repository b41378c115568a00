#include "core/generation/category/category_data.h"

#include <cstdint>

#include "core/generation/category/category_archive.h"
#include "core/generation/category/category_cache.h"
#include "core/text/codepage.h"
#include "core/text/gzip.h"
#include "core/text/hex.h"
#include "core/text/utf8_scan.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kPropsToolPath = "/apitools/ajax_props.do?act=props&cid=";
constexpr std::string_view kCategoryServicePath = "/cat2.aspx?cid=";
constexpr std::string_view kMissingCategoryPath = "/qlmx_api/mem.php?id=";

// The most a gzip answer may inflate to: no more than any other answer may have.
constexpr std::size_t kMaxInflatedBytes = web::kMaxPageReplyBytes;

// The text as valid UTF-8 up to its first NUL; a text that is so already is kept, not copied.
std::string clean_utf8(std::string bytes) {
    if (bytes.find('\0') == std::string::npos && text::utf8::first_invalid(bytes) == bytes.size()) {
        return bytes;
    }
    return text::sanitize_utf8(bytes);
}

std::string fetch(const web::WebContext& web, std::string_view host, const std::string& address) {
    return host.empty() ? std::string() : web::fetch(web, web::HttpFetchRequest(address)).body;
}

// A query value taken from a page, percent-encoded outside the unreserved characters: a
// category id (all digits in practice) goes out unchanged, and odd page text can neither break
// the address nor add parameters of its own.
std::string query_value(std::string_view text) {
    std::string out;
    text::append_percent_encoded(out, text,
                                 [](char c, std::size_t) { return !text::is_unreserved(c); });
    return out;
}

}  // namespace

std::string props_tool_address(std::string_view host, std::string_view cid) {
    return "http://" + std::string(host) + std::string(kPropsToolPath) + query_value(cid);
}

std::string category_service_address(std::string_view host, std::string_view cid) {
    return "http://" + std::string(host) + std::string(kCategoryServicePath) + query_value(cid);
}

std::string missing_category_address(std::string_view host, std::string_view item_id,
                                     std::string_view cid) {
    return "http://" + std::string(host) + std::string(kMissingCategoryPath) +
           query_value(item_id) + "&cid=" + query_value(cid);
}

SharedText LoadCategoryData(const CategorySources& sources, std::string_view cid,
                            std::string_view item_id) {
    const web::WebContext& web = sources.web;
    const web::Endpoints& hosts = web.endpoints;
    const auto cache = category_cache_file(sources.home, cid);

    if (cache) {
        std::string fresh =
            read_fresh_category_cache(*cache, std::filesystem::file_time_type::clock::now());
        if (!fresh.empty()) {
            return SharedText(clean_utf8(std::move(fresh)));
        }
    }
    // Cleaned once as it arrives; the store and every item then share those bytes.
    bool answered = false;
    const auto ask = [&] {
        std::string answer =
            fetch(web, hosts.PropsToolHost, props_tool_address(hosts.PropsToolHost, cid));
        answered = answered || !answer.empty();
        return clean_utf8(std::move(answer));
    };
    SharedText answer =
        sources.answers != nullptr ? sources.answers->get_or_fetch(cid, ask) : SharedText(ask());
    // An answer that cleans to nothing (it starts with a NUL) still counts as the answer.
    if (!answer.empty() || answered) {
        return answer;
    }

    std::string data;
    fetch_category_archive(web, sources.home, cid);
    if (cache) {
        // Writing the file back renews its age, also when it is an older copy the archive
        // did not replace. When the archive brought nothing and there was no copy, nothing is
        // written: an empty file would only stand for data that was never there.
        data = read_category_cache(*cache).value_or(std::string());
        if (!data.empty()) {
            write_category_cache(*cache, data);
        } else {
            remove_empty_category_cache(*cache);  // an archive's empty entry is no data either
        }
    }

    if (data.empty()) {
        const std::string service_answer =
            fetch(web, hosts.CategoryService, category_service_address(hosts.CategoryService, cid));
        data = text::GbkToUtf8(text::GzipInflate(service_answer, kMaxInflatedBytes));
        if (cache && !data.empty()) {
            write_category_cache(*cache, data);
        }
        fetch(web, hosts.MakerService, missing_category_address(hosts.MakerService, item_id, cid));
    }
    return SharedText(clean_utf8(std::move(data)));
}

}  // namespace tovrel::generation
