#pragma once

namespace scenes::certificate {

// Registers the certificate scene "Certificate" (build index 2).
void RegisterCertificateScene();

}  // namespace scenes::certificate
