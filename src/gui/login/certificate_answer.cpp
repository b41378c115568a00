/*
 * Answers a login browser certificate error by checking its chain against an extra bundle of
 * authorities, then accepting or rejecting the certificate.
 */
#include "gui/login/certificate_answer.h"

#include <QSslCertificate>
#include <QWebEngineCertificateError>
#include <vector>

#include "core/platform/certificate_trust.h"

namespace tovrel::gui {

bool answer_certificate_error(QWebEngineCertificateError error, const std::string& ca_bundle) {
    bool trusted = false;
    // Only an overridable error about an unknown authority is checked, and only when a bundle is
    // set; every other error stays untrusted.
    if (!ca_bundle.empty() && error.isOverridable() &&
        error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid) {
        std::vector<std::string> chain;
        // Each certificate is passed to the platform check as its DER bytes.
        for (const QSslCertificate& certificate : error.certificateChain())
            chain.push_back(certificate.toDer().toStdString());
        trusted =
            platform::chain_trusted_by_bundle(chain, error.url().host().toStdString(), ca_bundle);
    }
    // Every error is explicitly accepted or rejected.
    if (trusted)
        error.acceptCertificate();
    else
        error.rejectCertificate();
    return trusted;
}

}  // namespace tovrel::gui
