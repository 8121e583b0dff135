#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/veskpaint/app/ServiceTestServer.h"

namespace veskpaint::testing {

// The service's registration page: it records each form and answers with the body set.
// A closed gate holds answers back until it opens, so a test can act while a request runs.
class RegistrationServer {
public:
    using Fields = std::map<std::string, std::string>;

    RegistrationServer() {
        server.routes().Post("/registDeviceToken.jsp", [this](const httplib::Request& request,
                                                               httplib::Response& response) {
            std::unique_lock<std::mutex> guard(mutex);
            Fields received;
            for (const auto& [key, value] : request.params) {
                received[key] = value;
            }
            for (const auto& [key, part] : request.files) {
                received[key] = part.content;
            }
            fields = received;
            history.push_back(received);
            contentType = request.get_header_value("Content-Type");
            ++requests;
            arrived.notify_all();
            arrived.wait_for(guard, std::chrono::seconds(60), [this] { return gateOpen; });
            response.status = status;
            response.set_content(answer, "text/plain");
        });
        server.start();
    }
    ~RegistrationServer() { openGate(); }

    std::string base() const { return server.url("/"); }
    void setAnswer(std::string body, int code) {
        std::lock_guard<std::mutex> guard(mutex);
        answer = std::move(body);
        status = code;
    }
    void closeGate() {
        std::lock_guard<std::mutex> guard(mutex);
        gateOpen = false;
    }
    void openGate() {
        std::lock_guard<std::mutex> guard(mutex);
        gateOpen = true;
        arrived.notify_all();
    }
    // Whether the count of requests reached the number within a generous bound.
    bool waitForRequests(int count) {
        std::unique_lock<std::mutex> guard(mutex);
        return arrived.wait_for(guard, std::chrono::seconds(30), [&] { return requests >= count; });
    }
    int requestCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return requests;
    }
    std::vector<Fields> sent() {
        std::lock_guard<std::mutex> guard(mutex);
        return history;
    }

    std::mutex mutex;
    std::condition_variable arrived;
    Fields fields;
    std::vector<Fields> history;
    std::string contentType;
    int requests = 0;
    std::string answer = "OK\r\n";
    int status = 200;
    bool gateOpen = true;
    ServiceTestServer server;
};

}  // namespace veskpaint::testing
