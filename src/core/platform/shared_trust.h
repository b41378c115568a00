#pragma once

#include <string>

// The certificate authorities every TLS transfer of the process trusts, read and parsed once:
// the system's bundle plus, per bundle file, the endpoints' extra authorities. Each connection
// verifies its server against these parsed certificates instead of reading the bundle again
// (libcurl would parse it once per multi handle, that is once per worker thread, and keep a
// copy of it in each).

namespace tovrel::platform {

/// The system's bundle as libcurl names it, else Debian's usual place.
std::string system_ca_bundle();

/// Makes the OpenSSL context (an SSL_CTX*) verify servers against the system's authorities
/// and the PEM file's (none when "") alone. Safe to call from any thread; the parsing happens
/// at the first call for each file.
void trust_shared_authorities(void* ssl_ctx, const std::string& extra_ca_file);

}  // namespace tovrel::platform
