/*
 * Compares the version digits of the program's version text with characters 4 to 6 of the first
 * credential key and reports an update when they differ.
 */
#include "core/app/update_notice.h"

namespace tovrel::app {
namespace {

// Characters 4 to 6 (counting from 1) of the first key carry the current version's digits.
constexpr std::size_t kVersionOffset = 3;
constexpr std::size_t kVersionLength = 3;

}  // namespace

// Keeps what follows the last 'V' and drops every '.'. For example, "V3.56" gives the tail "3.56"
// and the digits "356"; a text without any 'V' is used whole.
std::string version_digits(std::string_view version_text) {
    const auto v = version_text.rfind('V');
    const std::string_view tail =
        v == std::string_view::npos ? version_text : version_text.substr(v + 1);
    std::string digits;
    for (char c : tail) {
        if (c != '.') {
            digits += c;
        }
    }
    return digits;
}

bool update_available(const web::CredentialPool& pool, std::string_view version_text) {
    // An empty pool and a key shorter than six characters both count as an update being available.
    if (pool.empty()) {
        return true;
    }
    const std::string& key = pool.at(0).key;
    if (key.size() < kVersionOffset + kVersionLength) {
        return true;
    }
    // For example, a key "abc356xyz" gives substr(3, 3) = "356", which matches the digits of the
    // default version text, so the result is false.
    return key.substr(kVersionOffset, kVersionLength) != version_digits(version_text);
}

}  // namespace tovrel::app
