#pragma once

#include <optional>
#include <string>

namespace tovrel::marketsim {

/// A throw-away certificate authority and one server certificate it signed, all as PEM.
struct TestCa {
    std::string ca_cert_pem;
    std::string server_cert_pem;  ///< for 127.0.0.1 and localhost
    std::string server_key_pem;
};

/// Makes a fresh authority (P-256 keys, SHA-256 signatures); nothing when OpenSSL fails,
/// with the reason in `error` when given.
std::optional<TestCa> make_test_ca(std::string* error = nullptr);

}  // namespace tovrel::marketsim
