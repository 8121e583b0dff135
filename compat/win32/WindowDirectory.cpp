#include "compat/win32/WindowDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace compat::win32 {

namespace {

constexpr uint32_t kRequestMagic = 0x31575242;  // "BRW1"
constexpr uint32_t kListMagic = 0x4C575242;     // "BRWL"
constexpr uint32_t kResultMagic = 0x52575242;   // "BRWR"
constexpr size_t kRequestHeaderBytes = 4 + 4 + 8 + 8 + 8 + 4;
constexpr size_t kMaxFrameBytes = kRequestHeaderBytes + kMaxCopyDataBytes;
constexpr int kSocketTimeoutSeconds = 5;
constexpr char kFolderName[] = "brelo-windows";
constexpr mode_t kPrivateFolderMode = 0700;

class Writer {
public:
    void u32(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void u64(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    std::vector<uint8_t> bytes;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool u32(uint32_t* value) {
        if (size - offset < 4) {
            return false;
        }
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            *value |= static_cast<uint32_t>(data[offset++]) << (8 * i);
        }
        return true;
    }
    bool u64(uint64_t* value) {
        if (size - offset < 8) {
            return false;
        }
        *value = 0;
        for (int i = 0; i < 8; ++i) {
            *value |= static_cast<uint64_t>(data[offset++]) << (8 * i);
        }
        return true;
    }
    size_t remaining() const { return size - offset; }
    const uint8_t* current() const { return data + offset; }
    void skip(size_t count) { offset += count; }

private:
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

bool readExactly(int fd, uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t count = recv(fd, buffer + done, size - done, 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool writeAll(int fd, const uint8_t* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t count = send(fd, buffer + done, size - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

bool writeFrame(int fd, const std::vector<uint8_t>& body) {
    Writer length;
    length.u32(static_cast<uint32_t>(body.size()));
    return writeAll(fd, length.bytes.data(), length.bytes.size()) && writeAll(fd, body.data(), body.size());
}

bool readFrame(int fd, std::vector<uint8_t>* body) {
    uint8_t header[4];
    if (!readExactly(fd, header, sizeof header)) {
        return false;
    }
    uint32_t length = 0;
    Reader(header, sizeof header).u32(&length);
    if (length > kMaxFrameBytes) {
        return false;
    }
    body->resize(length);
    return readExactly(fd, body->data(), length);
}

bool isSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == geteuid();
}

void setTimeouts(int fd) {
    timeval timeout{kSocketTimeoutSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// A folder of ours only: not a link, owned by this user, closed to others.
bool ensurePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 077) == 0;
}

std::string directoryFolder() {
    std::string runtime = runtimeFolder();
    if (runtime.empty()) {
        return std::string();
    }
    std::string folder = runtime + "/" + kFolderName;
    return ensurePrivateFolder(folder) ? folder : std::string();
}

std::string socketPath(const std::string& folder, pid_t processId) {
    return folder + "/" + std::to_string(processId) + ".sock";
}

class Listener {
public:
    ~Listener() { stop(); }

    void start() {
        std::lock_guard<std::mutex> guard(mutex);
        if (started) {
            return;
        }
        started = true;
        std::string folder = directoryFolder();
        if (folder.empty()) {
            return;
        }
        path = socketPath(folder, getpid());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            return;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return;
        }
        unlink(path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
            pipe2(stopPipe, O_CLOEXEC) != 0) {
            close(fd);
            return;
        }
        chmod(path.c_str(), kPrivateFolderMode);
        listenFd = fd;
        thread = std::thread([this] { run(); });
    }

    void stop() {
        std::lock_guard<std::mutex> guard(mutex);
        if (!thread.joinable()) {
            return;
        }
        char one = 1;
        while (write(stopPipe[1], &one, 1) < 0 && errno == EINTR) {
        }
        thread.join();
        close(listenFd);
        close(stopPipe[0]);
        close(stopPipe[1]);
        unlink(path.c_str());
    }

private:
    void run() {
        while (true) {
            pollfd entries[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
            if (poll(entries, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            if (entries[1].revents != 0) {
                return;
            }
            int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            if (isSameUser(client)) {
                setTimeouts(client);
                serve(client);
            }
            close(client);
        }
    }

    static void serve(int client) {
        std::vector<uint8_t> body;
        WindowRequest request;
        if (!readFrame(client, &body) || !decodeWindowRequest(body.data(), body.size(), &request)) {
            return;
        }
        if (request.kind == WindowRequestKind::List) {
            writeFrame(client, encodeWindowList(listLocalTopLevelWindows()));
            return;
        }
        writeFrame(client, encodeWindowResult(handleRemoteRequest(request)));
    }

    std::mutex mutex;
    bool started = false;
    std::string path;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread thread;
};

Listener& listener() {
    static Listener instance;
    return instance;
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Nobody listens any more: the process ended without removing its socket.
        if (errno == ECONNREFUSED) {
            unlink(path.c_str());
        }
        close(fd);
        return -1;
    }
    if (!isSameUser(fd)) {
        close(fd);
        return -1;
    }
    setTimeouts(fd);
    return fd;
}

bool exchange(DWORD processId, const WindowRequest& request, std::vector<uint8_t>* reply) {
    std::string folder = directoryFolder();
    if (folder.empty()) {
        return false;
    }
    int fd = connectTo(socketPath(folder, static_cast<pid_t>(processId)));
    if (fd < 0) {
        return false;
    }
    bool done = writeFrame(fd, encodeWindowRequest(request)) && readFrame(fd, reply);
    close(fd);
    return done;
}

}  // namespace

std::vector<uint8_t> encodeWindowRequest(const WindowRequest& request) {
    Writer writer;
    writer.u32(kRequestMagic);
    writer.u32(static_cast<uint32_t>(request.kind));
    writer.u64(request.target);
    writer.u64(request.wParam);
    writer.u64(request.dwData);
    writer.u32(static_cast<uint32_t>(request.data.size()));
    writer.bytes.insert(writer.bytes.end(), request.data.begin(), request.data.end());
    return writer.bytes;
}

bool decodeWindowRequest(const uint8_t* bytes, size_t size, WindowRequest* request) {
    if (bytes == nullptr && size != 0) {
        return false;
    }
    Reader reader(bytes, size);
    uint32_t magic = 0;
    uint32_t kind = 0;
    uint32_t length = 0;
    WindowRequest result;
    if (!reader.u32(&magic) || magic != kRequestMagic || !reader.u32(&kind) || !reader.u64(&result.target) ||
        !reader.u64(&result.wParam) || !reader.u64(&result.dwData) || !reader.u32(&length)) {
        return false;
    }
    if (kind < static_cast<uint32_t>(WindowRequestKind::List) ||
        kind > static_cast<uint32_t>(WindowRequestKind::Foreground)) {
        return false;
    }
    if (length > kMaxCopyDataBytes || length != reader.remaining()) {
        return false;
    }
    result.kind = static_cast<WindowRequestKind>(kind);
    result.data.assign(reader.current(), reader.current() + length);
    *request = std::move(result);
    return true;
}

std::vector<uint8_t> encodeWindowList(const std::vector<ListedWindow>& windows) {
    Writer writer;
    writer.u32(kListMagic);
    writer.u32(static_cast<uint32_t>(windows.size()));
    for (const ListedWindow& window : windows) {
        writer.u64(window.handle);
        writer.u32(window.threadId);
        writer.u32(static_cast<uint32_t>(window.className.size()));
        for (char16_t unit : window.className) {
            writer.bytes.push_back(static_cast<uint8_t>(unit));
            writer.bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    return writer.bytes;
}

bool decodeWindowList(const uint8_t* bytes, size_t size, std::vector<ListedWindow>* windows) {
    if (bytes == nullptr && size != 0) {
        return false;
    }
    Reader reader(bytes, size);
    uint32_t magic = 0;
    uint32_t count = 0;
    if (!reader.u32(&magic) || magic != kListMagic || !reader.u32(&count) || count > kMaxListedWindows) {
        return false;
    }
    std::vector<ListedWindow> result;
    result.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ListedWindow window;
        uint32_t length = 0;
        if (!reader.u64(&window.handle) || !reader.u32(&window.threadId) || !reader.u32(&length) ||
            length > kMaxClassNameUnits || reader.remaining() / 2 < length) {
            return false;
        }
        const uint8_t* units = reader.current();
        for (uint32_t k = 0; k < length; ++k) {
            window.className += static_cast<char16_t>(units[2 * k] | (units[2 * k + 1] << 8));
        }
        reader.skip(2 * static_cast<size_t>(length));
        result.push_back(std::move(window));
    }
    if (reader.remaining() != 0) {
        return false;
    }
    *windows = std::move(result);
    return true;
}

std::vector<uint8_t> encodeWindowResult(int64_t result) {
    Writer writer;
    writer.u32(kResultMagic);
    writer.u64(static_cast<uint64_t>(result));
    return writer.bytes;
}

bool decodeWindowResult(const uint8_t* bytes, size_t size, int64_t* result) {
    if (bytes == nullptr || size != 12) {
        return false;
    }
    Reader reader(bytes, size);
    uint32_t magic = 0;
    uint64_t value = 0;
    if (!reader.u32(&magic) || magic != kResultMagic || !reader.u64(&value)) {
        return false;
    }
    *result = static_cast<int64_t>(value);
    return true;
}

std::string runtimeFolder() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return runtime;
    }
    std::string fallback = "/tmp/brelo-runtime-" + std::to_string(geteuid());
    return ensurePrivateFolder(fallback) ? fallback : std::string();
}

void publishWindows() {
    listener().start();
}

std::vector<RemoteWindow> listRemoteWindows() {
    std::vector<RemoteWindow> result;
    std::string folder = directoryFolder();
    if (folder.empty()) {
        return result;
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return result;
    }
    std::vector<pid_t> processes;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        size_t dot = name.find(".sock");
        if (dot == std::string::npos || dot == 0 || dot + 5 != name.size() ||
            name.find_first_not_of("0123456789") != dot || dot > 9) {
            continue;
        }
        pid_t processId = static_cast<pid_t>(std::stol(name.substr(0, dot)));
        if (processId != getpid()) {
            processes.push_back(processId);
        }
    }
    closedir(directory);
    for (pid_t processId : processes) {
        std::vector<uint8_t> reply;
        std::vector<ListedWindow> windows;
        if (!exchange(static_cast<DWORD>(processId), WindowRequest{}, &reply) ||
            !decodeWindowList(reply.data(), reply.size(), &windows)) {
            continue;
        }
        for (ListedWindow& window : windows) {
            result.push_back(RemoteWindow{static_cast<DWORD>(processId), std::move(window)});
        }
    }
    return result;
}

bool sendRemoteRequest(DWORD processId, const WindowRequest& request, int64_t* result) {
    std::vector<uint8_t> reply;
    return exchange(processId, request, &reply) && decodeWindowResult(reply.data(), reply.size(), result);
}

}  // namespace compat::win32
