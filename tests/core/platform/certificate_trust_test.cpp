/*
 * Tests chain_trusted_by_bundle, which decides whether a presented certificate chain for a host is
 * vouched for by an authority in a PEM bundle file. Two separate test authorities are made and
 * written to files under a temporary home. The chain signed by the bundle's authority must be
 * trusted, in PEM or DER, for the names its certificate carries. It must be refused for other
 * names, under the other authority, with a missing bundle, when the chain is empty or unparsable,
 * and when the authority's own certificate is presented as the leaf.
 */
#include "core/platform/certificate_trust.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "marketsim/test_ca.h"
#include "support/temp_home.h"

namespace tovrel::platform {
namespace {

// The DER form of a PEM certificate, as a browser hands certificates over.
std::string der_of(const std::string& pem) {
    // When the text is not a PEM certificate, PEM_read_bio_X509 returns null, the length stays -1
    // and the result is an empty string. i2d_X509 allocates the DER buffer because der starts out
    // null, and OPENSSL_free and X509_free both accept null.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    unsigned char* der = nullptr;
    const int length = cert == nullptr ? -1 : i2d_X509(cert, &der);
    std::string out = length > 0 ? std::string(reinterpret_cast<char*>(der), length) : "";
    OPENSSL_free(der);
    X509_free(cert);
    return out;
}

// The simulator's authority vouches for its own server certificate on the names that
// certificate carries, and for nothing else; another authority vouches for none of it.
TEST(CertificateTrust, OnlyTheBundleAuthorityOnlyForTheCertificateNames) {
    // Each call makes a new, independent authority, so theirs never signed ours' server
    // certificate.
    const auto ours = marketsim::make_test_ca();
    const auto theirs = marketsim::make_test_ca();
    ASSERT_TRUE(ours && theirs);
    test::TempHome home;
    const auto bundle = home.write("options/ca.pem", ours->ca_cert_pem);
    const auto other_bundle = home.write("options/other.pem", theirs->ca_cert_pem);
    // The chain holds only the server certificate, so the authority can only be found in the
    // bundle file.
    const std::vector<std::string> chain = {ours->server_cert_pem};

    struct Case {
        const char* name;
        std::vector<std::string> chain;
        const char* host;
        std::filesystem::path bundle;
        bool trusted;
    };
    const Case cases[] = {
        {"login host under the shop domain", chain, "login.shop.localhost", bundle, true},
        {"the same in DER", {der_of(ours->server_cert_pem)}, "login.shop.localhost", bundle, true},
        {"loopback address", chain, "127.0.0.1", bundle, true},
        {"localhost", chain, "localhost", bundle, true},
        {"another name", chain, "login.taobao.com", bundle, false},
        {"another address", chain, "127.0.0.2", bundle, false},
        {"another authority", chain, "127.0.0.1", other_bundle, false},
        {"no bundle", chain, "127.0.0.1", home.path() / "missing.pem", false},
        {"empty chain", {}, "127.0.0.1", bundle, false},
        {"not a certificate", {"garbage"}, "127.0.0.1", bundle, false},
        {"the authority presents itself", {ours->ca_cert_pem}, "127.0.0.1", bundle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chain_trusted_by_bundle(c.chain, c.host, c.bundle), c.trusted);
    }
}

}  // namespace
}  // namespace tovrel::platform
