/*
 * Turns the maker's service reply into a CredentialPool. load_credential_pool builds the address,
 * fetches it and hands the body to parse_credential_pool, which splits it on commas and decodes
 * each piece with decode_pool_entry. Each piece goes from hex through the pool key's cipher, is
 * split on a dot, and each half is reversed to give key and secret. Too few pieces or any bad
 * piece rejects the whole reply, and the kind of failure goes back through an optional
 * out-parameter.
 */
#include "core/web/credential_pool.h"

#include <algorithm>

#include "core/text/digest.h"
#include "core/text/split.h"
#include "core/web/fetch.h"
#include "core/web/request_presets.h"

namespace tovrel::web {
namespace {

constexpr char kEntrySeparator = ',';
constexpr char kPartSeparator = '.';

// Cuts spaces, tabs, CR and LF from both ends, e.g. " AB\r\n" gives "AB"; text made only of blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string reversed(std::string_view text) {
    return std::string(text.rbegin(), text.rend());
}

}  // namespace

std::optional<Credential> decode_pool_entry(std::string_view piece, std::string_view pool_key) {
    const std::string cipher = text::hex_decode(trimmed(piece));
    // An empty decode stops here, before the cipher step runs.
    if (cipher.empty()) {
        return std::nullopt;
    }
    const std::string plain = text::rc4(pool_key, cipher);
    const auto parts = text::split(plain, kPartSeparator);
    // The plain text must give exactly two non-empty halves, so a text with no dot, or one that
    // starts or ends with a dot, is refused.
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
        return std::nullopt;
    }
    return Credential{reversed(parts[0]), reversed(parts[1])};
}

std::optional<CredentialPool> parse_credential_pool(std::string_view reply,
                                                    std::string_view pool_key) {
    const auto pieces = text::split(trimmed(reply), kEntrySeparator);
    // The count is checked before anything is decoded, so a reply with no comma gives one piece
    // and fails at once.
    if (pieces.size() < kMinPoolEntries) {
        return std::nullopt;
    }
    std::vector<Credential> entries;
    entries.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        auto entry = decode_pool_entry(piece, pool_key);
        // One bad entry discards the whole reply; a partial pool is never returned.
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    return CredentialPool(std::move(entries));
}

std::string credential_pool_address(const web::Endpoints& endpoints) {
    if (endpoints.MakerService.empty()) {
        return {};
    }
    return "http://" + endpoints.MakerService + std::string(kCredentialPoolPath);
}

std::optional<CredentialPool> load_credential_pool(const web::WebContext& context,
                                                   const web::Endpoints& endpoints,
                                                   PoolFailure* failure) {
    PoolFailure ignored = PoolFailure::None;
    // why is bound to the caller's variable or to a local one, so every return below can set a
    // reason without testing for null.
    PoolFailure& why = failure != nullptr ? *failure : ignored;
    const std::string url = credential_pool_address(endpoints);
    if (url.empty()) {
        why = PoolFailure::NotConfigured;
        return std::nullopt;
    }
    // Only the body is looked at, so a failed fetch with an empty body counts as NoReply, the same
    // as an empty answer.
    const std::string reply = web::fetch(context, web::HttpFetchRequest(url)).body;
    if (reply.empty()) {
        why = PoolFailure::NoReply;
        return std::nullopt;
    }
    auto pool = parse_credential_pool(reply, endpoints.PoolKey);
    // On success why is set to None, so a caller that reuses its variable sees no reason left from
    // an earlier call.
    why = pool ? PoolFailure::None : PoolFailure::Unusable;
    return pool;
}

}  // namespace tovrel::web
