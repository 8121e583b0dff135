#include "tests/brelo/net/NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include "tests/support/ThreadTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>


namespace brelo::testing {

struct LocalServer::Impl {
    std::unique_ptr<httplib::Server> server;
};

namespace {

void addRoutes(httplib::Server& server) {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    auto echo = [](const httplib::Request& request, httplib::Response& response) {
        std::string text = request.method + "\n" + request.get_header_value("Content-Type") + "\n";
        if (request.is_multipart_form_data()) {
            for (const auto& part : request.files) {
                text += part.first + "|" + part.second.filename + "|" + part.second.content + "\n";
            }
        } else {
            text += request.body;
        }
        response.set_content(text, "text/plain");
    };
    server.Post("/echo", echo);
    server.Get("/echo", echo);
    server.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
        std::string text;
        for (const auto& header : request.headers) {
            text += header.first + ": " + header.second + "\n";
        }
        response.set_content(text, "text/plain");
    });
    server.Get("/status/404", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("missing", "text/plain");
    });
    auto redirect = [](const httplib::Request& request, httplib::Response& response) {
        const std::string code = request.get_param_value("code");
        response.set_redirect(request.get_param_value("to"), code.empty() ? 302 : std::atoi(code.c_str()));
        response.set_content("moved", "text/plain");
    };
    server.Get("/redirect", redirect);
    server.Post("/redirect", redirect);
    server.Get("/set-cookie", [](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Set-Cookie", request.get_param_value("c"));
        response.set_content("set", "text/plain");
    });
    server.Get("/cookie", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
    server.Get("/file", [](const httplib::Request& request, httplib::Response& response) {
        const size_t size = std::strtoull(request.get_param_value("size").c_str(), nullptr, 10);
        if (request.has_param("name")) {
            response.set_header("Content-Disposition", "attachment; filename=\"" + request.get_param_value("name") + "\"");
        }
        if (size == 0) {
            response.set_content("", "application/octet-stream");
            return;
        }
        response.set_content_provider(size, "application/octet-stream",
                                      [](size_t offset, size_t length, httplib::DataSink& sink) {
                                          // The pattern repeats every 251 bytes: one table serves every offset.
                                          constexpr size_t kChunk = 64 * 1024;
                                          static const std::vector<uint8_t> pattern = [] {
                                              std::vector<uint8_t> bytes(kChunk + 251);
                                              for (size_t i = 0; i < bytes.size(); ++i) {
                                                  bytes[i] = LocalServer::patternByte(i);
                                              }
                                              return bytes;
                                          }();
                                          const size_t count = std::min(length, kChunk);
                                          sink.write(reinterpret_cast<const char*>(pattern.data() + offset % 251), count);
                                          return true;
                                      });
    });
}

}  // namespace

namespace {

// Enough workers that fifty clients keeping their connections open are all served at once.
constexpr size_t kServerThreads = 64;

void configure(httplib::Server& server) {
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    addRoutes(server);
}

// The server library listens with a backlog of five, so that a burst of clients waits a
// second for its dropped connection attempts; the listening socket gets a real backlog.
void widenBacklog(int port) {
    constexpr int kBacklog = 256;
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        int listening = 0;
        socklen_t flagLength = sizeof listening;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
            ntohs(address.sin_port) == port &&
            ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) == 0 && listening != 0) {
            ::listen(fd, kBacklog);
            return;
        }
    }
}

}  // namespace

LocalServer::LocalServer() : impl(std::make_unique<Impl>()) {
    impl->server = std::make_unique<httplib::Server>();
    configure(*impl->server);
    port = impl->server->bind_to_any_port("127.0.0.1");
    widenBacklog(port);
    thread = std::thread([this] { impl->server->listen_after_bind(); });
}

LocalServer::LocalServer(const std::string& certificateFile, const std::string& keyFile)
    : impl(std::make_unique<Impl>()), secure(true) {
    impl->server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    configure(*impl->server);
    port = impl->server->bind_to_any_port("127.0.0.1");
    widenBacklog(port);
    thread = std::thread([this] { impl->server->listen_after_bind(); });
}

LocalServer::~LocalServer() {
    // A stop before the accept loop runs would leave the loop running on a closed socket.
    while (!impl->server->is_running()) {
        std::this_thread::yield();
    }
    impl->server->stop();
    thread.join();
}

std::string LocalServer::url(const std::string& path) const {
    return urlFor("127.0.0.1", path);
}

std::string LocalServer::urlFor(const std::string& host, const std::string& path) const {
    return std::string(secure ? "https://" : "http://") + host + ":" + std::to_string(port) + path;
}

RawServer::RawServer(Behaviour behaviour) : behaviour(behaviour) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 16) != 0) {
        throw std::runtime_error("cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
    stopping.store(true);
    ::shutdown(listener, SHUT_RDWR);
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (int socket : openSockets) {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    thread.join();
    ::close(listener);
}

std::string RawServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

bool RawServer::waitForRequest() {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, kWaitBound, [this] { return requests > 0; });
}

bool RawServer::waitForClosedConnection() {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, kWaitBound, [this] { return closedConnections > 0; });
}

std::string RawServer::getRequestHead() {
    std::lock_guard<std::mutex> guard(mutex);
    return requestHead;
}

void RawServer::serve() {
    while (!stopping.load()) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        {
            std::lock_guard<std::mutex> guard(mutex);
            openSockets.push_back(connection);
        }
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) {
                break;
            }
            head.append(buffer, static_cast<size_t>(count));
        }
        {
            std::lock_guard<std::mutex> guard(mutex);
            requestHead = head;
            ++requests;
        }
        changed.notify_all();
        if (behaviour == Behaviour::Answer) {
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        } else if (behaviour == Behaviour::CutOff) {
            std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n";
            answer.append(1000, 'x');
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        } else {
            // Stalls: waits until the client gives up or the server stops.
            while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
            }
            {
                std::lock_guard<std::mutex> guard(mutex);
                ++closedConnections;
            }
            changed.notify_all();
        }
        {
            std::lock_guard<std::mutex> guard(mutex);
            std::erase(openSockets, connection);
        }
        ::close(connection);
    }
}

namespace {

void runOpenssl(const std::string& arguments) {
    const std::string command = "openssl " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("openssl failed: " + arguments);
    }
}

}  // namespace

const TestCertificates& TestCertificates::get() {
    static const TemporaryFolder certificateFolder;
    static const TestCertificates certificates = [] {
        TestCertificates made;
        made.folder = certificateFolder.getPath();
        const std::string& f = made.folder;
        made.authorityFile = f + "/ca.pem";
        made.certificateFile = f + "/server.pem";
        made.keyFile = f + "/server.key";
        const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        runOpenssl("req -x509 " + ec + " -keyout " + f + "/ca.key -out " + made.authorityFile +
                   " -days 2 -subj /CN=BreloTestAuthority");
        made.otherAuthorityFile = f + "/other-ca.pem";
        runOpenssl("req -x509 " + ec + " -keyout " + f + "/other-ca.key -out " + made.otherAuthorityFile +
                   " -days 2 -subj /CN=BreloOtherAuthority");
        runOpenssl("req " + ec + " -keyout " + made.keyFile + " -out " + f + "/server.csr -subj /CN=127.0.0.1");
        {
            FILE* extensions = std::fopen((f + "/ext.cnf").c_str(), "w");
            std::fputs("subjectAltName=IP:127.0.0.1\n", extensions);
            std::fclose(extensions);
        }
        runOpenssl("x509 -req -in " + f + "/server.csr -CA " + made.authorityFile + " -CAkey " + f +
                   "/ca.key -CAcreateserial -out " + made.certificateFile + " -days 2 -extfile " + f + "/ext.cnf");
        return made;
    }();
    return certificates;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelo-net-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

File TemporaryFolder::getFile(const std::string& name) const {
    return File(String::fromUtf8Text(path + "/" + name));
}

}  // namespace brelo::testing
