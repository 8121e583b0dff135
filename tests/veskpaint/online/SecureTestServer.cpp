#include "tests/veskpaint/online/SecureTestServer.h"

#include <stdexcept>

#include "brelo/net/HttpRequest.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/support/WaitSupport.h"

namespace veskpaint::testing {

SecureTestServer::SecureTestServer() {
    const brelo::testing::TestCertificates& certificates = brelo::testing::TestCertificates::get();
    server = std::make_unique<httplib::SSLServer>(certificates.certificateFile.c_str(), certificates.keyFile.c_str());
    brelo::HttpRequest::setCertificateAuthorityFileForTesting(certificates.authorityFile);
}

SecureTestServer::~SecureTestServer() {
    if (thread.joinable()) {
        // A stop before the accept loop runs would leave the loop running on a closed socket.
        brelo::testing::waitUntil([this] { return server->is_running(); });
        server->stop();
        thread.join();
    }
    brelo::HttpRequest::setCertificateAuthorityFileForTesting("");
}

void SecureTestServer::start() {
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("no free port");
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    if (!brelo::testing::waitUntil([this] { return server->is_running(); })) {
        throw std::runtime_error("the server did not start");
    }
}

std::string SecureTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace veskpaint::testing
