#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The narrow question a browser's certificate error puts to the program: does the bundle of
// extra authorities that the endpoints configure vouch for this server? Nothing else is ever
// let through, so only this answer may override a browser's refusal.

namespace tovrel::platform {

/// True when the chain (leaf first, each certificate in DER or PEM) leads to an authority of the
/// PEM bundle and the leaf is valid now for a TLS server named host (a name, an IPv4 address or
/// a bracketed IPv6 address). The system's authorities are not consulted. False for an empty
/// chain, an unreadable bundle or certificate, an expired certificate or another host.
bool chain_trusted_by_bundle(const std::vector<std::string>& chain, std::string_view host,
                             const std::filesystem::path& bundle);

}  // namespace tovrel::platform
