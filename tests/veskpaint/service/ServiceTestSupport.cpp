#include "tests/veskpaint/service/ServiceTestSupport.h"

#include <utility>

namespace veskpaint::servicetest {

ServiceServer::ServiceServer() {
    const brelo::testing::TestCertificates& certificates = brelo::testing::TestCertificates::get();
    server = std::make_unique<httplib::SSLServer>(certificates.certificateFile.c_str(), certificates.keyFile.c_str());
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Answer answer;
        {
            std::lock_guard<std::mutex> guard(mutex);
            ReceivedRequest received{request.method, request.path, std::string(), {}, request.body};
            for (const auto& [name, value] : request.headers) {
                received.headers.emplace(name, value);
            }
            auto at = request.target.find('?');
            if (at != std::string::npos) {
                received.query = request.target.substr(at + 1);
            }
            requests.push_back(std::move(received));
            auto found = answers.find(request.path);
            if (found != answers.end()) {
                answer = found->second;
            } else {
                answer.status = 404;
            }
        }
        if (answer.stall) {
            arrived.open();
            release.wait();
        }
        response.status = answer.status;
        if (!answer.body.empty()) {
            response.set_content(answer.body, "application/json");
        }
    };
    server->Get(R"(/.*)", handler);
    server->Post(R"(/.*)", handler);
    port = server->bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    brelo::testing::waitUntil([this] { return server->is_running(); });
}

}  // namespace veskpaint::servicetest
