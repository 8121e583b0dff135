#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace veskpaint::testing {

// A real HTTP server on 127.0.0.1, on a free port, for the duration of a test; the test
// adds its routes before start.
class ServiceTestServer {
public:
    ServiceTestServer();
    ~ServiceTestServer();
    ServiceTestServer(const ServiceTestServer&) = delete;
    ServiceTestServer& operator=(const ServiceTestServer&) = delete;

    httplib::Server& routes() { return *server; }
    void start();
    int getPort() const { return port; }
    // "http://<host>:<port><path>".
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

private:
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

}  // namespace veskpaint::testing
