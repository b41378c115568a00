#include "core/platform/shared_trust.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <map>
#include <mutex>

#include "core/platform/file_io.h"

namespace tovrel::platform {
namespace {

constexpr const char* kDebianBundle = "/etc/ssl/certs/ca-certificates.crt";

// Every certificate of the PEM text, appended to the stack.
void add_pem_certificates(STACK_OF(X509) * stack, const std::string& pem) {
    if (pem.empty())
        return;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr)
        return;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // OpenSSL decodes a certificate's extensions at its first use and keeps them in the
        // certificate; done here, before any transfer sees it, so that threads verifying at
        // once only ever read them.
        X509_check_purpose(cert, -1, 0);
        if (sk_X509_push(stack, cert) <= 0)
            X509_free(cert);
    }
    ERR_clear_error();  // the end of the PEM text reads as an error
    BIO_free(bio);
}

// The parsed authorities for each extra bundle file, made once and never freed: transfers
// may run until the process ends.
STACK_OF(X509) * authorities(const std::string& extra_ca_file) {
    static std::mutex mutex;
    static std::map<std::string, STACK_OF(X509)*> made;
    std::lock_guard lock(mutex);
    auto it = made.find(extra_ca_file);
    if (it != made.end())
        return it->second;
    STACK_OF(X509)* stack = sk_X509_new_null();
    if (stack != nullptr) {
        add_pem_certificates(stack, read_file(system_ca_bundle()).value_or(std::string()));
        if (!extra_ca_file.empty())
            add_pem_certificates(stack, read_file(extra_ca_file).value_or(std::string()));
    }
    return made.emplace(extra_ca_file, stack).first->second;
}

// OpenSSL's own verification, with the shared authorities as the only trusted ones. The
// flags libcurl sets on the context (trusted first, partial chains) still apply.
int verify_with_shared(X509_STORE_CTX* ctx, void* stack) {
    X509_STORE_CTX_set0_trusted_stack(ctx, static_cast<STACK_OF(X509)*>(stack));
    return X509_verify_cert(ctx);
}

}  // namespace

std::string system_ca_bundle() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (info != nullptr && info->cainfo != nullptr && info->cainfo[0] != '\0')
        return info->cainfo;
    return kDebianBundle;
}

void trust_shared_authorities(void* ssl_ctx, const std::string& extra_ca_file) {
    STACK_OF(X509)* stack = authorities(extra_ca_file);
    if (stack == nullptr)
        return;  // nothing trusted: every server fails its verification, as without a bundle
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(ssl_ctx), verify_with_shared, stack);
}

}  // namespace tovrel::platform
