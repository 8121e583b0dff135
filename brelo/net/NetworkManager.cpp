#include "brelo/net/NetworkManager.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "brelo/engine/Exception.h"
#include "brelo/net/NetworkManagerListener.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/engine/ErrorUtil.h"

namespace brelo {

namespace {

constexpr char kSystemInterfaceFolder[] = "/sys/class/net";

std::atomic<NetworkManager*> currentInstance{nullptr};
std::mutex interfaceFolderMutex;
std::string interfaceFolder = kSystemInterfaceFolder;

std::string currentInterfaceFolder() {
    std::lock_guard<std::mutex> guard(interfaceFolderMutex);
    return interfaceFolder;
}

std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool fileContains(const std::filesystem::path& path, const std::string& text) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line == text) {
            return true;
        }
    }
    return false;
}

// The connection an interface gives, kTypeNone while it is down.
int interfaceType(const std::filesystem::path& entry) {
    const std::string state = readFirstLine(entry / "operstate");
    // Some drivers never report a state; a carrier then tells whether the link is up.
    const bool up = state == "up" || (state == "unknown" && readFirstLine(entry / "carrier") == "1");
    if (!up) {
        return NetworkManager::kTypeNone;
    }
    if (fileContains(entry / "uevent", "DEVTYPE=wwan")) {
        return NetworkManager::kTypeWwan;
    }
    std::error_code ignored;
    if (std::filesystem::exists(entry / "wireless", ignored) || std::filesystem::exists(entry / "phy80211", ignored)) {
        return NetworkManager::kTypeWlan;
    }
    return NetworkManager::kTypeOther;
}

}  // namespace

NetworkManager::NetworkManager() : listenerLock(std::make_unique<Lock>(String(U"NetworkManagerListenerListLock"))) {
    currentInstance.store(this);
}

NetworkManager::~NetworkManager() {
    try {
        stopNotification();
    } catch (const Exception&) {
        // Nothing is left to tell about a notification that cannot stop.
    }
    NetworkManager* self = this;
    currentInstance.compare_exchange_strong(self, nullptr);
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
}

NetworkManager* NetworkManager::getInstance() {
    return currentInstance.load();
}

void NetworkManager::setInterfaceFolderForTesting(const std::string& folder) {
    std::lock_guard<std::mutex> guard(interfaceFolderMutex);
    interfaceFolder = folder.empty() ? std::string(kSystemInterfaceFolder) : folder;
}

int NetworkManager::getNetworkType() {
    const std::filesystem::path folder = currentInterfaceFolder();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        // A system that does not describe its interfaces may still be online: unknown
        // counts as some other connection rather than none.
        return kTypeOther;
    }
    std::vector<std::filesystem::path> interfaces;
    for (const auto& entry : entries) {
        if (entry.path().filename() != "lo") {
            interfaces.push_back(entry.path());
        }
    }
    std::sort(interfaces.begin(), interfaces.end());
    int best = kTypeNone;
    for (const auto& entry : interfaces) {
        const int type = interfaceType(entry);
        // The connection profile's own order: mobile broadband, then Wi-Fi, then the rest.
        if (type != kTypeNone && (best == kTypeNone || type < best)) {
            best = type;
        }
    }
    return best;
}

bool NetworkManager::isNetworkAvailable() {
    return getNetworkType() != kTypeNone;
}

void NetworkManager::addListener(NetworkManagerListener* listener) {
    LockScope scope(listenerLock.get());
    listeners.push_back(listener);
}

void NetworkManager::removeListener(NetworkManagerListener* listener) {
    LockScope scope(listenerLock.get());
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool NetworkManager::startNotification() {
    if (statusChangedToken != 0) {
        return true;
    }
    const int socketHandle = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (socketHandle < 0 || ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        if (socketHandle >= 0) {
            ::close(socketHandle);
        }
        String message(U"Failed to start the notification of the network information: ");
        message += ErrorUtil::getStringFromErrno(error);
        throw Exception(kInvalidState, message);
    }
    routingSocket = socketHandle;
    stopEvent = ::eventfd(0, EFD_CLOEXEC);
    watcher = std::thread([this] { watch(); });
    statusChangedToken = 1;
    return true;
}

bool NetworkManager::stopNotification() {
    if (statusChangedToken == 0) {
        return false;
    }
    const uint64_t one = 1;
    if (::write(stopEvent, &one, sizeof one) < 0) {
        throw Exception(kInvalidState, ErrorUtil::getStringFromErrno(errno));
    }
    watcher.join();
    ::close(routingSocket);
    ::close(stopEvent);
    routingSocket = -1;
    stopEvent = -1;
    statusChangedToken = 0;
    return true;
}

void NetworkManager::watch() {
    pollfd waits[2] = {{routingSocket, POLLIN, 0}, {stopEvent, POLLIN, 0}};
    char buffer[8192];
    while (true) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((waits[1].revents & POLLIN) != 0) {
            return;
        }
        if ((waits[0].revents & POLLIN) != 0 && ::recv(routingSocket, buffer, sizeof buffer, 0) > 0) {
            handleNetworkStatusChanged();
        }
    }
}

void NetworkManager::handleNetworkStatusChanged() {
    try {
        const int type = getNetworkType();
        if (ThreadManager::isInitialized()) {
            // The type travels in the parameter itself: a call withdrawn unrun leaves nothing to free.
            ThreadManager::getInstance()->dispatchMainThreadTask(
                this, kStatusChangedTask, reinterpret_cast<void*>(static_cast<intptr_t>(type)), false, false);
        }
    } catch (const Exception&) {
        // One lost change: the next one reports the state again.
    } catch (const std::bad_alloc&) {
    }
}

void NetworkManager::runTask(int what, void* parameter) {
    if (what != kStatusChangedTask) {
        return;
    }
    const int type = static_cast<int>(reinterpret_cast<intptr_t>(parameter));
    LockScope scope(listenerLock.get());
    for (NetworkManagerListener* listener : listeners) {
        listener->onNetworkStatusChanged(this, type);
    }
}

}  // namespace brelo
