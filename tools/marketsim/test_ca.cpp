/*
 * Builds a throwaway certificate authority in memory and returns PEM text for it and for a server
 * certificate it signs. make_test_ca creates two P-256 keys. It makes the self-signed CA
 * certificate with make_cert, then the server certificate with the CA as issuer and signer, and
 * encodes the CA certificate, server certificate and unencrypted server key through to_pem. On any
 * failure it returns nullopt and stores OpenSSL's first queued error in *error. Keys, certificates
 * and BIOs are owned by unique_ptrs, so early returns free them.
 */
#include "marketsim/test_ca.h"

#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tovrel::marketsim {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CertFree {
    void operator()(X509* p) const { X509_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Validity starts one day before now and ends 730 days after, with no leap day counted.
constexpr long kValidBeforeSeconds = 24L * 3600;
constexpr long kValidAfterSeconds = 2L * 365 * 24 * 3600;

struct Extension {
    int nid;
    const char* value;
};

// clang-format off
const Extension kCaExtensions[] = {
    {NID_basic_constraints,        "critical,CA:TRUE"},
    {NID_key_usage,                "critical,keyCertSign,cRLSign"},
    {NID_subject_key_identifier,   "hash"},
    {NID_authority_key_identifier, "keyid:always"},
};
// The alternative names cover the loopback IP, localhost and one label under .shop.localhost,
// which is exactly the form of every shop host.
const Extension kServerExtensions[] = {
    {NID_basic_constraints,        "critical,CA:FALSE"},
    {NID_key_usage,                "critical,digitalSignature,keyEncipherment"},
    {NID_ext_key_usage,            "serverAuth"},
    {NID_subject_alt_name,         "IP:127.0.0.1,DNS:localhost,DNS:*.shop.localhost"},
    {NID_subject_key_identifier,   "hash"},
    {NID_authority_key_identifier, "keyid:always"},
};
// clang-format on

std::string openssl_error(const char* what) {
    // Reports only the oldest queued error, then clears the queue so a later failure is not
    // described by a stale entry.
    std::string text = what;
    const unsigned long code = ERR_get_error();
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    ERR_clear_error();
    return text;
}

// 63 random bits with no top bit forced give a non-negative serial that fits in eight bytes.
// BN_free accepts the null left by a failed BN_new.
bool random_serial(X509* cert) {
    BIGNUM* bn = BN_new();
    const bool ok = bn != nullptr && BN_rand(bn, 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
                    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
    BN_free(bn);
    return ok;
}

// Builds a certificate for `key` named `common_name`; a null issuer means self-signed.
CertPtr make_cert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
                  const Extension* exts, std::size_t ext_count) {
    CertPtr cert(X509_new());
    // Version value 2 is X.509 v3, which the extensions below require.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !random_serial(cert.get()))
        return {};
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kValidBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidAfterSeconds);
    if (X509_set_pubkey(cert.get(), key) != 1)
        return {};
    X509_NAME* name = X509_get_subject_name(cert.get());
    const auto* cn = reinterpret_cast<const unsigned char*>(common_name);
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Tovrel marketsim"), -1,
                                   -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0) != 1) {
        return {};
    }
    // With no issuer the certificate names and signs for itself, so its issuer name is its own
    // subject.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) != 1)
        return {};

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context names signer as the issuing certificate, which the authority key identifier
    // extension reads from.
    X509V3_set_ctx(&ctx, signer, cert.get(), nullptr, nullptr, 0);
    for (std::size_t i = 0; i < ext_count; ++i) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, exts[i].nid, exts[i].value);
        if (ext == nullptr)
            return {};
        const int added = X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext stores its own copy, so the built extension is freed whether or not it was
        // added.
        X509_EXTENSION_free(ext);
        if (added != 1)
            return {};
    }
    // Signed with SHA-256 using the issuer's key, or with the certificate's own key when it is
    // self-signed.
    if (X509_sign(cert.get(), issuer_key != nullptr ? issuer_key : key, EVP_sha256()) == 0) {
        return {};
    }
    return cert;
}

template <typename Write>
std::string to_pem(Write write) {
    // Writes into a memory BIO and copies the bytes out before the BIO is freed. A failed write or
    // an empty output both give "".
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !write(bio.get()))
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

std::optional<TestCa> make_test_ca(std::string* error) {
    // Every failure goes through here, so *error always gets the step name plus any OpenSSL
    // detail, and a null error pointer is allowed.
    auto fail = [&](const char* what) -> std::optional<TestCa> {
        const std::string text = openssl_error(what);
        if (error != nullptr)
            *error = text;
        return std::nullopt;
    };
    KeyPtr ca_key(EVP_EC_gen("P-256"));
    KeyPtr server_key(EVP_EC_gen("P-256"));
    if (!ca_key || !server_key)
        return fail("key generation failed");

    CertPtr ca = make_cert(ca_key.get(), "Tovrel marketsim test CA", nullptr, nullptr,
                           kCaExtensions, std::size(kCaExtensions));
    if (!ca)
        return fail("CA certificate failed");
    CertPtr server = make_cert(server_key.get(), "localhost", ca.get(), ca_key.get(),
                               kServerExtensions, std::size(kServerExtensions));
    if (!server)
        return fail("server certificate failed");

    TestCa out;
    out.ca_cert_pem = to_pem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()) == 1; });
    out.server_cert_pem = to_pem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()) == 1; });
    // Null cipher and password arguments write the key unencrypted.
    out.server_key_pem = to_pem([&](BIO* b) {
        return PEM_write_bio_PrivateKey(b, server_key.get(), nullptr, nullptr, 0, nullptr,
                                        nullptr) == 1;
    });
    // An empty PEM string is how to_pem signals failure, so any empty part fails the whole CA.
    if (out.ca_cert_pem.empty() || out.server_cert_pem.empty() || out.server_key_pem.empty()) {
        return fail("PEM encoding failed");
    }
    return out;
}

}  // namespace tovrel::marketsim
