#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "core/text/utf8_scan.h"

// Helpers shared by the fuzz targets: cutting one input into several arguments, the properties
// that many targets check, and a scratch folder for the targets that go through files.

namespace tovrel::fuzz {

/// The byte that separates the arguments of one input. It never occurs in UTF-8 and is no GBK
/// lead byte, so text seeds read as one argument and mutations still reach every argument.
inline constexpr char kPartSeparator = '\xFF';

/// The input cut at every kPartSeparator into at least count pieces (missing ones are empty).
inline std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size,
                                           std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> out;
    while (true) {
        const std::size_t cut = rest.find(kPartSeparator);
        out.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(cut + 1);
    }
    while (out.size() < count) {
        out.emplace_back();
    }
    return out;
}

/// Ends the run with a finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

/// Checks a property of the current input.
inline void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

/// True when the bytes are valid UTF-8 (NUL bytes allowed).
inline bool valid_utf8(std::string_view text) {
    return text::utf8::first_invalid(text) == text.size();
}

/// True when part is a piece of whole, by position: its bytes lie inside whole's.
inline bool is_piece_of(std::string_view part, std::string_view whole) {
    return part.empty() || whole.find(part) != std::string_view::npos;
}

/// A folder of this process for the targets that write files: below TOVREL_FUZZ_SCRATCH when
/// set (scripts/fuzz points it at a folder it removes afterwards, since libFuzzer often ends a
/// run without the exit handlers), else on a memory file system where there is one, so that
/// the disk does not slow the targets.
inline const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path folder = [] {
        std::error_code code;
        std::filesystem::path base = "/dev/shm";
        if (const char* chosen = std::getenv("TOVREL_FUZZ_SCRATCH"); chosen != nullptr) {
            base = chosen;
        } else if (!std::filesystem::is_directory(base, code)) {
            base = std::filesystem::temp_directory_path();
        }
        std::filesystem::path made = base / ("tovrel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made, code);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch_folder(), ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace tovrel::fuzz
