/*
 * Holds a fixed table of test credentials and builds from it the enciphered texts a
 * credential-pool service would send. Entries are picked by the last two characters of the app
 * key. pool_entry_text reverses key and secret, joins them with a dot, RC4-enciphers the result
 * under the pool key and writes it as upper-case hex; pool_answer joins such entries with commas.
 * item_base_cipher enciphers an address with the secret of the first key ending in 88.
 */
#include "marketsim/pool_cipher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace tovrel::marketsim {

namespace {

// The first key carries the current version's digits ("356") at characters 4 to 6, so the
// program starts without an update notice.
// clang-format off
const Credential kCredentials[] = {
    {"21035699", "5f1e0c9a7d3b42e8a6c1f0b9d2e47a31"},  // outside item-data service
    {"21000288", "c83d1a6e0f5b49d7b2a8e6c4f1d09b75"},  // enciphered item address
    {"21000317", "9a4e2c7f1b0d48e3a5c6b8d2f7e01c94"},  // open platform
};
// clang-format on

constexpr std::string_view kPoolKey = "MarketsimPoolKey2024";

}  // namespace

std::span<const Credential> test_credentials() {
    return kCredentials;
}

std::vector<Credential> page_source_credentials() {
    std::vector<Credential> out;
    for (const Credential& c : kCredentials) {
        if (c.app_key.ends_with("99") || c.app_key.ends_with("88"))
            out.push_back(c);
    }
    return out;
}

const Credential& item_base_credential() {
    for (const Credential& c : kCredentials) {
        if (c.app_key.ends_with("88"))
            return c;
    }
    // With no key ending in 88 the first entry is used; in this table the loop already returns the
    // second entry.
    return kCredentials[0];
}

std::string_view test_pool_key() {
    return kPoolKey;
}

std::string rc4(std::string_view key, std::string_view data) {
    // An empty key would make the modulo below divide by zero, so the data is returned unchanged
    // instead.
    if (key.empty())
        return std::string(data);
    std::array<std::uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    // Key scheduling: j wraps modulo 256 through its uint8_t type and the key bytes repeat
    // cyclically. XOR with the same keystream undoes itself, so running rc4 twice with one key
    // restores the data.
    for (int i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    std::string out(data);
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (char& c : out) {
        a = static_cast<std::uint8_t>(a + 1);
        b = static_cast<std::uint8_t>(b + s[a]);
        std::swap(s[a], s[b]);
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^
                              s[static_cast<std::uint8_t>(s[a] + s[b])]);
    }
    return out;
}

std::string hex_upper(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto u = static_cast<std::uint8_t>(c);
        out.push_back(kDigits[u >> 4]);
        out.push_back(kDigits[u & 0x0F]);
    }
    return out;
}

std::string pool_entry_text(const Credential& credential, std::string_view pool_key) {
    // For key 21000288 the plain text starts 88200012 and a dot; with a 32-character secret that
    // is 41 bytes, so the entry is 82 hex digits.
    std::string plain(credential.app_key.rbegin(), credential.app_key.rend());
    plain += '.';
    plain.append(credential.app_secret.rbegin(), credential.app_secret.rend());
    return hex_upper(rc4(pool_key, plain));
}

std::string pool_answer(std::string_view pool_key) {
    return pool_answer(pool_key, kCredentials);
}

std::string pool_answer(std::string_view pool_key, std::span<const Credential> credentials) {
    std::string out;
    for (const Credential& c : credentials) {
        if (!out.empty())
            out += ',';
        out += pool_entry_text(c, pool_key);
    }
    return out;
}

std::string item_base_cipher(std::string_view base_address) {
    return hex_upper(rc4(item_base_credential().app_secret, base_address));
}

}  // namespace tovrel::marketsim
