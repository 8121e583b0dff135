#include "tests/veskpaint/app/ServiceTestServer.h"

#include <stdexcept>

#include "tests/support/WaitSupport.h"

namespace veskpaint::testing {

ServiceTestServer::ServiceTestServer() : server(std::make_unique<httplib::Server>()) {}

ServiceTestServer::~ServiceTestServer() {
    server->stop();
    if (thread.joinable()) {
        thread.join();
    }
}

void ServiceTestServer::start() {
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        throw std::runtime_error("no free port");
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    if (!brelo::testing::waitUntil([this] { return server->is_running(); })) {
        throw std::runtime_error("the server did not start");
    }
}

std::string ServiceTestServer::url(const std::string& path, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port) + path;
}

}  // namespace veskpaint::testing
