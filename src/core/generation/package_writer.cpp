#include "core/generation/package_writer.h"

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/generation/package_format.h"
#include "core/text/codepage.h"

namespace tovrel::generation {
namespace {

// Quoted fields are delimited by this marker while rows are being built elsewhere; any that
// reaches a value stands for a double quote.
constexpr std::string_view kQuoteMarker = "|*|";

std::string without_markers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const auto hit = text.find(kQuoteMarker, at);
        if (hit == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, hit - at));
        out += '"';
        at = hit + kQuoteMarker.size();
    }
}

// Inside a quoted field every double quote must come in pairs, or the field would end early and
// shift every later column. Values arrive with their quotes doubled; a run of odd length (a bare
// quote in a title, a marker turned into a quote) gets its partner. Even runs stay as they are.
std::string with_paired_quotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        std::size_t run = 0;
        while (i < text.size() && text[i] == '"') {
            ++run;
            ++i;
        }
        out.append(run + run % 2, '"');
    }
    return out;
}

std::string field_text(const PackageField& field) {
    auto text = without_markers(field.text);
    if (!field.quoted) {
        return text;
    }
    return '"' + with_paired_quotes(text) + '"';
}

std::string failure(std::string_view what, const std::filesystem::path& path, int error_number) {
    return std::string(what) + " " + path.string() + "：" +
           std::generic_category().message(error_number);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a fresh temporary file beside the target; -1 with errno set when it cannot.
int create_temporary(const std::filesystem::path& target, std::filesystem::path* temporary) {
    static std::atomic<unsigned> counter{0};
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) +
                               "-" + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

bool AppendRow(RowsBuffer& rows, const ItemRecord& record, int version,
               std::string_view mall_item_host) {
    if (record.title.empty()) {
        return false;
    }
    rows.append(BuildRow(record, version, mall_item_host));
    return true;
}

std::string serialize_package(const RowsBuffer& rows, int version) {
    std::string bytes = text::Utf8ToGbk(PackageHeader(version));
    for (const auto& row : rows.rows()) {
        // Field by field, so that a stray NUL in one value cannot cut off the rest of the file.
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                bytes += ',';
            }
            bytes += text::Utf8ToGbk(field_text(row[i]));
        }
        bytes += "\r\n";
    }
    return bytes;
}

bool replace_file(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string_view what, int error_number) {
        if (error != nullptr) {
            *error = failure(what, path, error_number);
        }
        return false;
    };
    if (path.filename().empty()) {
        return fail("无法写入文件", EISDIR);
    }
    std::filesystem::path temporary;
    const int fd = create_temporary(path, &temporary);
    if (fd < 0) {
        return fail("无法创建文件", errno);
    }
    int error_number = 0;
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
        error_number = errno;
    }
    if (::close(fd) != 0 && error_number == 0) {
        error_number = errno;
    }
    if (error_number == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int rename_error = errno;
        ::unlink(temporary.c_str());
        return fail("无法替换文件", rename_error);
    }
    if (error_number != 0) {
        ::unlink(temporary.c_str());
        return fail("无法写入文件", error_number);
    }
    return true;
}

bool write_package_file(const std::filesystem::path& path, const RowsBuffer& rows, int version,
                        std::string* error) {
    return replace_file(path, serialize_package(rows, version), error);
}

}  // namespace tovrel::generation
