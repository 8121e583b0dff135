#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace veskpaint::testing {

// An HTTPS server on 127.0.0.1 with the tests' own certificate authority, which it installs
// as the requests' only trusted one while it runs: verification stays on.
class SecureTestServer {
public:
    SecureTestServer();
    ~SecureTestServer();
    SecureTestServer(const SecureTestServer&) = delete;
    SecureTestServer& operator=(const SecureTestServer&) = delete;

    httplib::Server& routes() { return *server; }
    // After the routes are added.
    void start();
    // "https://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;

private:
    // An SSLServer, made where the library's TLS support is switched on.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

}  // namespace veskpaint::testing
