#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "brelo/net/NetworkManager.h"
#include "brelo/net/NetworkManagerListener.h"
#include "tests/brelo/net/NetTestSupport.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

struct InterfaceState {
    const char* name;
    const char* operstate;
    const char* kind;  // "wireless", "wwan" or "" for a wired one
};

void describeInterfaces(const std::string& folder, const std::vector<InterfaceState>& interfaces) {
    for (const InterfaceState& state : interfaces) {
        const std::filesystem::path entry = std::filesystem::path(folder) / state.name;
        std::filesystem::create_directories(entry);
        std::ofstream(entry / "operstate") << state.operstate << "\n";
        std::ofstream uevent(entry / "uevent");
        uevent << "INTERFACE=" << state.name << "\n";
        if (std::string(state.kind) == "wireless") {
            std::filesystem::create_directories(entry / "wireless");
        } else if (std::string(state.kind) == "wwan") {
            uevent << "DEVTYPE=wwan\n";
        }
    }
}

class ChangeRecorder : public NetworkManagerListener {
public:
    void onNetworkStatusChanged(NetworkManager* manager, int networkType) override { types.push_back(networkType); }
    std::vector<int> types;
};

}  // namespace

TEST(NetworkManagerTest, ConnectionTypeFromTheInterfaces) {
    const struct {
        const char* name;
        std::vector<InterfaceState> interfaces;
        int expected;
    } rows[] = {
        {"nothing", {}, NetworkManager::kTypeNone},
        {"loopback only", {{"lo", "unknown", ""}}, NetworkManager::kTypeNone},
        {"ethernet", {{"lo", "unknown", ""}, {"eth0", "up", ""}}, NetworkManager::kTypeOther},
        {"ethernet down", {{"eth0", "down", ""}}, NetworkManager::kTypeNone},
        {"wifi", {{"wlan0", "up", "wireless"}}, NetworkManager::kTypeWlan},
        {"wifi down, ethernet up", {{"eth0", "up", ""}, {"wlan0", "dormant", "wireless"}}, NetworkManager::kTypeOther},
        {"mobile and wifi", {{"wlan0", "up", "wireless"}, {"wwan0", "up", "wwan"}}, NetworkManager::kTypeWwan},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        describeInterfaces(folder.getPath(), row.interfaces);
        NetworkManager::setInterfaceFolderForTesting(folder.getPath());
        EXPECT_EQ(NetworkManager::getNetworkType(), row.expected);
        EXPECT_EQ(NetworkManager::isNetworkAvailable(), row.expected != NetworkManager::kTypeNone);
    }
    NetworkManager::setInterfaceFolderForTesting("/nonexistent/brelo/net");
    EXPECT_EQ(NetworkManager::getNetworkType(), NetworkManager::kTypeOther);
    NetworkManager::setInterfaceFolderForTesting("");
}

class NetworkManagerChangeTest : public ThreadManagerTest {};

TEST_F(NetworkManagerChangeTest, ChangesReachListenersOnTheMainThread) {
    TemporaryFolder folder;
    describeInterfaces(folder.getPath(), {{"wlan0", "up", "wireless"}});
    NetworkManager::setInterfaceFolderForTesting(folder.getPath());
    NetworkManager network;
    EXPECT_EQ(NetworkManager::getInstance(), &network);
    EXPECT_FALSE(network.stopNotification());
    EXPECT_TRUE(network.startNotification());
    EXPECT_TRUE(network.startNotification());
    ChangeRecorder twice;
    ChangeRecorder removed;
    network.addListener(&twice);
    network.addListener(&twice);
    network.addListener(&removed);
    // The system's change handler runs on a thread of its own.
    std::thread platform([&] { network.handleNetworkStatusChanged(); });
    platform.join();
    network.removeListener(&removed);
    ASSERT_TRUE(callback.pumpUntil([&] { return twice.types.size() == 2; }));
    EXPECT_EQ(twice.types, (std::vector<int>{NetworkManager::kTypeWlan, NetworkManager::kTypeWlan}));
    EXPECT_TRUE(removed.types.empty());
    EXPECT_TRUE(network.stopNotification());
    EXPECT_FALSE(network.stopNotification());
    NetworkManager::setInterfaceFolderForTesting("");
}
