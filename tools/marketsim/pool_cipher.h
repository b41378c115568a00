#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovrel::marketsim {

/// One entry of the maker's credential pool as the simulator hands it out.
struct Credential {
    std::string_view app_key;     ///< 8 characters; the last two pick the item source
    std::string_view app_secret;  ///< 32 characters
};

/// The simulator's credential pool: one entry per item source ("99", "88", open platform).
std::span<const Credential> test_credentials();

/// The entries of the test pool whose keys select a source that serves item pages ("99",
/// "88"), in pool order: the demo's pool, with which every item is fetched the same way.
std::vector<Credential> page_source_credentials();

/// The first entry whose key ends in "88" (the enciphered-address item source).
const Credential& item_base_credential();

/// The pool key written as [KEYS] PoolKey.
std::string_view test_pool_key();

/// RC4 of `data` with `key` (an empty key leaves the data as it is).
std::string rc4(std::string_view key, std::string_view data);

/// Upper-case hexadecimal digits of the bytes.
std::string hex_upper(std::string_view bytes);

/// One pool entry as the maker's service sends it: hex(RC4(pool key, reverse(key) + "." +
/// reverse(secret))).
std::string pool_entry_text(const Credential& credential, std::string_view pool_key);

/// The whole pool answer: every test credential's entry joined by ",".
std::string pool_answer(std::string_view pool_key);

/// A pool answer of these credentials' entries joined by ",".
std::string pool_answer(std::string_view pool_key, std::span<const Credential> credentials);

/// [KEYS] ItemBaseCipher for a base address: hex(RC4(the "88" entry's secret, address)).
std::string item_base_cipher(std::string_view base_address);

}  // namespace tovrel::marketsim
