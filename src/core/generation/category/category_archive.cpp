/*
 * Downloads a category's archive from the maker service and unpacks its cache files into the
 * category folder. The address is built from a token derived from the category id and a
 * Sunday-anchored week number. A per-category gate lets only one download of the same category run
 * at a time, while other categories proceed.
 */
#include "core/generation/category/category_archive.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/generation/category/category_cache.h"
#include "core/platform/file_io.h"
#include "core/platform/zip_extract.h"
#include "core/text/digest.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::generation {
namespace {

constexpr std::string_view kArchivePath = "/qlmx_api/down.php?un=";
constexpr std::string_view kCacheSuffix = ".txt";

// Writes the archive under a fresh name in the folder, unpacks it and removes it again.
void unpack(std::string_view bytes, const std::filesystem::path& folder, std::string_view cid) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // mkstemp requires the trailing XXXXXX, which it replaces in name in place. The leading dot
    // and the .zip part mark the file as the temporary archive.
    std::string name = (folder / ("." + std::string(cid) + ".zip.XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    // If the folder could not be created, mkstemp fails here and nothing is unpacked; the error
    // code above is not checked.
    if (fd < 0) {
        return;
    }
    const bool written = platform::write_all(fd, bytes);
    ::close(fd);
    if (written) {
        // Only entries that pass is_category_archive_entry are extracted, with a limit of
        // kMaxArchiveBytes.
        platform::extract_plain_files(name, folder, kMaxArchiveBytes, is_category_archive_entry);
    }
    ::unlink(name.c_str());
}

// One download per category at a time, and only those who want the same category wait: a
// worker never holds the run's lock across the download, so a stop is never kept waiting.
std::shared_ptr<std::mutex> category_gate(std::string_view cid) {
    static std::mutex gates_mutex;
    // The map holds weak pointers, so a gate lives only while some caller holds it. Expired
    // entries are pruned on every call, which keeps the map from growing with each category ever
    // fetched.
    static std::map<std::string, std::weak_ptr<std::mutex>, std::less<>> gates;
    std::lock_guard lock(gates_mutex);
    std::erase_if(gates, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = gates[std::string(cid)];
    std::shared_ptr<std::mutex> gate = slot.lock();
    if (!gate) {
        gate = std::make_shared<std::mutex>();
        slot = gate;
    }
    return gate;
}

}  // namespace

int archive_week_number(const text::LocalTime& now) {
    using namespace std::chrono;
    const year y{now.year};
    const sys_days first{y / January / 1};
    const sys_days today{y / month{static_cast<unsigned>(now.month)} /
                         day{static_cast<unsigned>(now.day)}};
    // Trace, with 1 January on a Wednesday: c_encoding 3 gives first_weekday 4. 1 January gives d
    // = 3 and week 1, and Monday 6 January gives d = 8 and week 2. Weeks therefore run Monday
    // through Sunday, and a 1 January that falls on a Sunday gives week 0.
    const int days = (today - first).count();
    const int first_weekday = static_cast<int>(weekday{first}.c_encoding()) + 1;  // Sunday 1
    const int d = days + first_weekday - 1;
    return d / 7 + (d % 7 != 0 ? 1 : 0);
}

std::string archive_token(std::string_view cid, int week) {
    // The token is the uppercase hex of text::rc4 applied to the week number in decimal and the
    // category id followed by ".txt.zip". It changes when the week number changes.
    return text::hex_upper(text::rc4(std::to_string(week), std::string(cid) + ".txt.zip"));
}

std::string archive_address(std::string_view maker_service, std::string_view token) {
    return "http://" + std::string(maker_service) + std::string(kArchivePath) + std::string(token);
}

bool is_category_archive_entry(std::string_view name) {
    // The name must be longer than ".txt", so an entry named only ".txt" is refused. For
    // "123.txt", the stem "123" must pass is_file_safe_category_id.
    return name.size() > kCacheSuffix.size() && name.ends_with(kCacheSuffix) &&
           is_file_safe_category_id(name.substr(0, name.size() - kCacheSuffix.size()));
}

void fetch_category_archive(const web::WebContext& web, const std::filesystem::path& home,
                            std::string_view cid, const text::LocalTime& now) {
    // Without a maker service no request is made and the cache stays as it is.
    if (web.endpoints.MakerService.empty()) {
        return;
    }
    const std::string address =
        archive_address(web.endpoints.MakerService, archive_token(cid, archive_week_number(now)));
    const std::shared_ptr<std::mutex> gate = category_gate(cid);
    // The gate is held across both the download and the unpacking, so two workers never write the
    // same category's files at once.
    std::lock_guard guard(*gate);
    const std::string bytes = web::fetch(web, web::HttpFetchRequest(address)).body;
    // An empty body, or a false result from category_cache_file for this home and id, leaves the
    // folder untouched.
    if (bytes.empty() || !category_cache_file(home, cid)) {
        return;
    }
    unpack(bytes, category_folder(home), cid);
}

}  // namespace tovrel::generation
