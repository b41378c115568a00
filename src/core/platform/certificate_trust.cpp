/*
 * Answers whether a server's chain leads to an authority of one PEM bundle alone. The bundle is
 * loaded into a fresh store, the leaf and intermediates are parsed, and the check is set to a TLS
 * server named by the host or its IP address before verifying. Every OpenSSL object is held by a
 * unique_ptr with its own free function, so each early return frees what was made.
 */
#include "core/platform/certificate_trust.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <climits>
#include <memory>

namespace tovrel::platform {
namespace {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct StoreFree {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct ContextFree {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};
struct StackFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

X509Ptr parse_certificate(std::string_view bytes) {
    // BIO_new_mem_buf takes an int length, so a longer input is refused here.
    if (bytes.empty() || bytes.size() > INT_MAX) {
        return nullptr;
    }
    // A PEM marker anywhere means PEM; anything else is read as DER.
    if (bytes.find("-----BEGIN") != std::string_view::npos) {
        BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
        if (bio == nullptr) {
            return nullptr;
        }
        X509Ptr cert(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
        BIO_free(bio);
        return cert;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    return X509Ptr(d2i_X509(nullptr, &data, static_cast<long>(bytes.size())));
}

bool is_ip_address(std::string_view host) {
    if (host.find(':') != std::string_view::npos) {
        return true;  // IPv6, brackets already removed
    }
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

bool chain_trusted_by_bundle(const std::vector<std::string>& chain, std::string_view host,
                             const std::filesystem::path& bundle) {
    if (chain.empty() || bundle.empty() || host.empty()) {
        return false;
    }
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store || X509_STORE_load_file(store.get(), bundle.c_str()) != 1) {
        return false;
    }
    X509Ptr leaf = parse_certificate(chain.front());
    std::unique_ptr<STACK_OF(X509), StackFree> intermediates(sk_X509_new_null());
    if (!leaf || !intermediates) {
        return false;
    }
    for (std::size_t i = 1; i < chain.size(); ++i) {
        X509Ptr cert = parse_certificate(chain[i]);
        // When the push fails, cert still owns the certificate and frees it.
        if (!cert || sk_X509_push(intermediates.get(), cert.get()) == 0) {
            return false;
        }
        // Released only after a successful push, so sk_X509_pop_free frees it once.
        cert.release();  // the stack owns it now
    }
    std::unique_ptr<X509_STORE_CTX, ContextFree> context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    std::string name(host);
    // "[::1]" becomes "::1", which the colon then sends to the IP check; "[]" is left as it is.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    const int named = is_ip_address(name)
                          ? X509_VERIFY_PARAM_set1_ip_asc(param, name.c_str())
                          : X509_VERIFY_PARAM_set1_host(param, name.data(), name.size());
    // A host or IP that could not be set also gives false, before any verification.
    return named == 1 && X509_verify_cert(context.get()) == 1;
}

}  // namespace tovrel::platform
