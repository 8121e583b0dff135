#include "brelo/permission/PermissionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/permission/PermissionManagerListener.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

struct Result {
    int requestId;
    int permissionType;
    bool completed;
    int status;
    bool onMainThread;
};

class RecordingListener : public PermissionManagerListener {
public:
    void onPermissionResult(PermissionManager* manager, int requestId, int permissionType, bool completed,
                            int status) override {
        results.push_back({requestId, permissionType, completed, status, ThreadManager::isMainThread()});
    }
    std::vector<Result> results;
};

std::vector<uint8_t> saved(PermissionManager& manager) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    manager.saveState(&out);
    return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

// The saved state with the keys in order: the map's own order is unspecified.
struct SavedState {
    std::vector<int> keys;
    int lastRequestId;
    std::vector<std::vector<int>> results;
    bool operator==(const SavedState&) const = default;
};

SavedState parse(const std::vector<uint8_t>& bytes) {
    ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
    DataInputStream in(&source, false);
    SavedState state;
    for (int32_t n = in.readInt(); n > 0; --n) {
        state.keys.push_back(in.readInt());
    }
    std::sort(state.keys.begin(), state.keys.end());
    state.lastRequestId = in.readInt();
    for (int32_t n = in.readInt(); n > 0; --n) {
        int requestId = in.readInt();
        int type = in.readInt();
        state.results.push_back({requestId, type, in.readByte()});
    }
    EXPECT_EQ(0, in.available());
    return state;
}

void restore(PermissionManager& manager, const std::vector<uint8_t>& bytes) {
    ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
    DataInputStream in(&source, false);
    manager.restoreState(&in);
}

using PermissionManagerTest = ThreadManagerTest;

TEST_F(PermissionManagerTest, KnownTypesAreGrantedOthersAreUnknown) {
    PermissionManager permissions;
    const struct {
        int type;
        int status;
        bool granted;
    } cases[] = {{0, 3, true}, {1, 3, true}, {2, 3, true}, {3, 0, false}, {5, 0, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.status, permissions.getPermissionStatus(c.type));
        EXPECT_EQ(c.granted, permissions.isPermissionGranted(c.type));
    }
}

TEST_F(PermissionManagerTest, RequestsCompleteOnTheMainThreadOneOrTwoPassesLater) {
    PermissionManager permissions;
    RecordingListener direct;
    RecordingListener viaMain;
    int first = permissions.getNextRequestId();
    int second = permissions.getNextRequestId();
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);
    std::thread worker([&] {
        permissions.requestPermission(&direct, first, 1, false);
        permissions.requestPermission(&viaMain, second, 2, true);
    });
    worker.join();

    manager->executeMainThreadTasks();
    ASSERT_EQ(1u, direct.results.size());
    EXPECT_EQ(first, direct.results[0].requestId);
    EXPECT_EQ(1, direct.results[0].permissionType);
    EXPECT_TRUE(direct.results[0].completed);
    EXPECT_EQ(3, direct.results[0].status);
    EXPECT_TRUE(direct.results[0].onMainThread);
    EXPECT_TRUE(viaMain.results.empty());

    manager->executeMainThreadTasks();
    ASSERT_EQ(1u, viaMain.results.size());
    EXPECT_EQ(3, viaMain.results[0].status);
    // Answered requests are forgotten: their ids are handed out again.
    EXPECT_EQ(3, permissions.getNextRequestId());
}

TEST_F(PermissionManagerTest, ASecondRequestForAPendingIdDoesNothing) {
    PermissionManager permissions;
    RecordingListener first;
    RecordingListener second;
    permissions.requestPermission(&first, 7, 0, false);
    permissions.requestPermission(&second, 7, 1, false);
    manager->executeMainThreadTasks();
    ASSERT_EQ(1u, first.results.size());
    EXPECT_EQ(0, first.results[0].permissionType);
    EXPECT_TRUE(second.results.empty());
}

TEST_F(PermissionManagerTest, RemovedListenersAndRequestsWithoutListenerGetNothing) {
    PermissionManager permissions;
    RecordingListener removed;
    RecordingListener kept;
    permissions.requestPermission(&removed, 1, 0, false);
    permissions.requestPermission(&removed, 2, 0, true);
    permissions.requestPermission(&kept, 3, 0, false);
    permissions.requestPermission(nullptr, 4, 0, false);
    permissions.removePermissionListener(&removed);
    manager->executeMainThreadTasks();
    manager->executeMainThreadTasks();
    EXPECT_TRUE(removed.results.empty());
    ASSERT_EQ(1u, kept.results.size());
    EXPECT_EQ(3, kept.results[0].requestId);
}

TEST_F(PermissionManagerTest, SavedStateRestoresPendingRequestsAndResults) {
    // Without a thread manager results are kept for later.
    ThreadManager::terminate();
    PermissionManager before;
    RecordingListener listener;
    int id = before.getNextRequestId();
    before.requestPermission(&listener, id, 2, false);
    before.requestPermission(&listener, 9, 0, true);
    before.getNextRequestId();
    std::vector<uint8_t> bytes = saved(before);
    // 2 keys, last id, 2 results of 9 bytes.
    EXPECT_EQ(4u + 8u + 4u + 4u + 18u, bytes.size());

    ThreadManager::initialize(&callback);
    manager = ThreadManager::getInstance();
    PermissionManager after;
    restore(after, bytes);
    SavedState state = parse(saved(after));
    EXPECT_EQ(parse(bytes), state);
    EXPECT_EQ((std::vector<int>{1, 9}), state.keys);
    EXPECT_EQ(2, state.lastRequestId);
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 2, 3}, {9, 0, 3}}), state.results);
    // Restored keys are skipped by new ids.
    EXPECT_EQ(3, after.getNextRequestId());

    RecordingListener rebuilt;
    after.setPermissionListener(9, &rebuilt);
    after.setPermissionListener(id, nullptr);
    after.dispatchPendingResults();
    manager->executeMainThreadTasks();
    ASSERT_EQ(1u, rebuilt.results.size());
    EXPECT_EQ(9, rebuilt.results[0].requestId);
    EXPECT_EQ(0, rebuilt.results[0].permissionType);
    EXPECT_EQ(3, rebuilt.results[0].status);
    EXPECT_TRUE(listener.results.empty());
    // Both requests were answered (one to a null listener) and forgotten.
    EXPECT_EQ(1, after.getNextRequestId() - 3);
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}), saved(after));
}

TEST_F(PermissionManagerTest, DamagedStateThrowsAndChangesNothing) {
    PermissionManager permissions;
    RecordingListener listener;
    permissions.requestPermission(&listener, 5, 0, true);
    std::vector<uint8_t> before = saved(permissions);
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {0, 0, 0, 2, 0, 0, 0, 1},
        {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},
        {0, 0, 0, 0, 0, 0, 0, 3, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        try {
            restore(permissions, bytes);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(0x1001000400000000ULL, e.getCode());
        }
        EXPECT_EQ(before, saved(permissions));
    }
    manager->executeMainThreadTasks();
    manager->executeMainThreadTasks();
    EXPECT_EQ(1u, listener.results.size());
}

TEST_F(PermissionManagerTest, DestroyingTheManagerWithdrawsItsCalls) {
    RecordingListener listener;
    {
        PermissionManager permissions;
        permissions.requestPermission(&listener, 1, 0, false);
        permissions.requestPermission(&listener, 2, 0, true);
    }
    manager->executeMainThreadTasks();
    EXPECT_TRUE(listener.results.empty());
    EXPECT_FALSE(manager->hasMainThreadWork());
}

}  // namespace
