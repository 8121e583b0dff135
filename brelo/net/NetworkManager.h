#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/thread/TaskObject.h"

namespace brelo {

class Lock;
class NetworkManagerListener;

// The kind of internet connection the computer has, and the changes of it, which reach
// listeners on the main thread. The system is asked through its network interfaces
// (/sys/class/net); its link and address changes arrive over a routing socket.
class NetworkManager : public TaskObject {
public:
    static constexpr int kTypeNone = 0;
    static constexpr int kTypeWwan = 1;
    static constexpr int kTypeWlan = 2;
    static constexpr int kTypeOther = 3;
    static constexpr int kStatusChangedTask = 100;
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kNetworkInformationUnavailable = 0x4001001000000000ULL;

    // The application object owns the one instance; constructing it makes it current.
    NetworkManager();
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    static NetworkManager* getInstance();
    static int getNetworkType();
    static bool isNetworkAvailable();
    // Tests describe the system's interfaces in a folder of their own; empty restores it.
    static void setInterfaceFolderForTesting(const std::string& folder);

    void addListener(NetworkManagerListener* listener);
    void removeListener(NetworkManagerListener* listener);
    bool startNotification();
    bool stopNotification();

    // The change handler: any thread; queues the current type for the listeners.
    void handleNetworkStatusChanged();
    void runTask(int what, void* parameter) override;

private:
    void watch();

    std::vector<NetworkManagerListener*> listeners;
    std::unique_ptr<Lock> listenerLock;
    // Non-zero while the change notification runs.
    int64_t statusChangedToken = 0;
    int routingSocket = -1;
    int stopEvent = -1;
    std::thread watcher;
};

}  // namespace brelo
