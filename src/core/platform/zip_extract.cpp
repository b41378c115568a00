/*
 * Unpacks a ZIP archive into one folder, entry by entry, with libzip. extract_plain_files opens
 * the archive read-only and runs each entry through a chain of checks in a fixed order: plain
 * name, the caller's accept, regular-file kind, then a bounded read. Only after all of these pass
 * are the bytes written with replace_file_contents. An entry that fails any step counts as skipped
 * and the loop moves on, while the running total of bytes written shrinks the read limit for the
 * entries after it.
 */
#include "core/platform/zip_extract.h"

#include <sys/stat.h>

#include <string>

#include <zip.h>

#include "core/platform/replace_file.h"

namespace tovrel::platform {
namespace {

// Size of the stack buffer that read_entry fills on each zip_fread call; the size limit is checked
// once per chunk.
constexpr std::size_t kReadChunk = 64 * 1024;

// Entries made on a Unix system keep their file mode in the upper half of the external
// attributes; anything but a regular file (a link above all) is refused.
bool is_regular_entry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read is refused.
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) {
        return false;
    }
    // An entry from a non-Unix system carries no Unix mode, so it passes; only Unix entries are
    // checked further.
    if (opsys != ZIP_OPSYS_UNIX) {
        return true;
    }
    // A mode with no file-type bits is taken as a regular file. Example: 0100644 gives S_IFREG and
    // passes, while 0120777 (a symbolic link) fails.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return (mode & S_IFMT) == 0 || S_ISREG(mode);
}

// Reads the entry while it stays within limit bytes; false when it is longer or unreadable.
bool read_entry(zip_t* archive, zip_uint64_t index, std::uint64_t limit, std::string& out) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    char buffer[kReadChunk];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) {
            break;
        }
        // The check comes before the append, so out never grows past limit. A limit of 0 refuses
        // any entry holding at least one byte but lets an empty entry through.
        if (out.size() + static_cast<std::uint64_t>(n) > limit) {
            ok = false;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    // The entry is closed on every path, the failing ones included.
    zip_fclose(file);
    return ok;
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
    // Example: "a.txt" passes; "sub/a.txt", "..\x", ".." and "a<tab>b" fail.
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

ZipExtractResult extract_plain_files(const std::filesystem::path& archive_path,
                                     const std::filesystem::path& folder, std::uint64_t max_total,
                                     const std::function<bool(std::string_view)>& accept) {
    ZipExtractResult result;
    int error = 0;
    // A failed open returns with opened false and both counts at zero.
    zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return result;
    }
    result.opened = true;
    std::uint64_t total = 0;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        // ZIP_FL_ENC_RAW gives the stored name bytes with no code page conversion. A null name
        // becomes empty and is then refused by is_plain_file_name.
        const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        const std::string_view name = raw_name != nullptr ? raw_name : "";
        std::string bytes;
        // The cheap name checks run before any read. The bytes are written only once the whole
        // entry fits in what is left of max_total; max_total - total never wraps, because total
        // only grows by bytes that fitted.
        if (!is_plain_file_name(name) || (accept && !accept(name)) ||
            !is_regular_entry(archive, index) ||
            !read_entry(archive, index, max_total - total, bytes) ||
            !replace_file_contents(folder / std::string(name), bytes)) {
            ++result.skipped;
            continue;
        }
        // Only written entries add to total. Two entries with the same name both count as written:
        // the later one replaces the earlier file, and both sizes add up.
        total += bytes.size();
        ++result.written;
    }
    zip_discard(archive);
    return result;
}

}  // namespace tovrel::platform
