#pragma once

#include <string>

class QWebEngineCertificateError;

namespace tovrel::gui {

/// Answers a certificate error of the login browser: accepted only when the browser did not
/// know the issuing authority and the configured bundle of extra authorities (ca_bundle, "" for
/// none) vouches for the chain and the host; refused in every other case, so the browser shows
/// its own error page. Returns whether it was accepted.
bool answer_certificate_error(QWebEngineCertificateError error, const std::string& ca_bundle);

}  // namespace tovrel::gui
