#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/web/endpoints.h"
#include "core/web/web_context.h"

namespace tovrel::web {

/// Path and query of the maker's service that answer the credential pool.
inline constexpr std::string_view kCredentialPoolPath = "/qlmx_api/keys.php";
/// The fewest entries a usable pool has.
inline constexpr std::size_t kMinPoolEntries = 2;

/// One entry of the credential pool. The secret signs requests and is never logged, shown or
/// written anywhere.
struct Credential {
    std::string key;     ///< app key, 8 characters
    std::string secret;  ///< app secret, 32 characters
};

/// The ordered credential entries from the maker's service; filled once at start-up and only
/// read afterwards, so it needs no lock.
class CredentialPool {
public:
    CredentialPool() = default;
    explicit CredentialPool(std::vector<Credential> entries) : m_entries(std::move(entries)) {}

    /// The number of entries.
    std::size_t size() const { return m_entries.size(); }
    /// True when the pool holds no entry.
    bool empty() const { return m_entries.empty(); }
    /// The entry at index (from 0); index must be below size().
    const Credential& at(std::size_t index) const { return m_entries[index]; }
    /// Every entry, in the service's order.
    const std::vector<Credential>& entries() const { return m_entries; }

private:
    std::vector<Credential> m_entries;
};

/// One entry from its form in transit: upper-case hex of RC4(pool key, reverse(key) + "." +
/// reverse(secret)). Nothing when it is not hex or does not hold exactly two non-empty parts.
std::optional<Credential> decode_pool_entry(std::string_view piece, std::string_view pool_key);

/// The pool from the service's reply (entries joined by ","). Nothing when the reply gives
/// fewer than two entries or an entry does not decode.
std::optional<CredentialPool> parse_credential_pool(std::string_view reply,
                                                    std::string_view pool_key);

/// Why the pool did not load.
enum class PoolFailure {
    None,           ///< it loaded
    NotConfigured,  ///< MakerService is empty
    NoReply,        ///< the service could not be reached, or its reply was empty
    Unusable,       ///< the reply gave fewer than two entries, or an entry did not decode
};

/// The address the pool is asked for: http://MakerService/qlmx_api/keys.php; "" when the
/// maker's service is not configured.
std::string credential_pool_address(const web::Endpoints& endpoints);

/// Loads the pool from the maker's service (GET credential_pool_address). Nothing when the
/// service is not configured, does not answer or the reply is unusable; then *failure (when
/// given) says which.
std::optional<CredentialPool> load_credential_pool(const web::WebContext& context,
                                                   const web::Endpoints& endpoints,
                                                   PoolFailure* failure = nullptr);

}  // namespace tovrel::web
