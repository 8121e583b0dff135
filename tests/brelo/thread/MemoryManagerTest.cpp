#include "brelo/thread/MemoryManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/thread/MemoryBlockReference.h"
#include "brelo/thread/MemoryBuffer.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

// A cache buffer as the application keeps one: its contents, and a reference through
// which it learns whether the manager dropped them.
class CacheImage : public WeakProvider, public MemoryManagerFreeCacheListener {
public:
    explicit CacheImage(std::vector<int>* freedLog) : freedLog(freedLog) {}
    ~CacheImage() override { setDestroyed<MemoryManagerFreeCacheListener>(); }

    void reserve(MemoryManager& manager, int64_t size) {
        buffer = manager.reserveMemory(size, getWeak<MemoryManagerFreeCacheListener>());
        reference = MemoryBlockReference(buffer.getId());
    }
    void onMemoryManagerFreeCache() override { freedLog->push_back(reference.getId()); }

    MemoryBuffer buffer;
    MemoryBlockReference reference;

private:
    std::vector<int>* freedLog;
};

class Master : public WeakProvider, public MemoryManagerFreeMasterListener {
public:
    ~Master() override { setDestroyed<MemoryManagerFreeMasterListener>(); }
    void onMemoryManagerRequestFree(int64_t targetSize) override { requests.push_back(targetSize); }
    int64_t getMemoryManagerPendingSize() override {
        asked.open();
        return pending.load();
    }
    Weak<MemoryManagerFreeMasterListener> weak() { return getWeak<MemoryManagerFreeMasterListener>(); }

    std::vector<int64_t> requests;
    std::atomic<int64_t> pending{0};
    Gate asked;
};

class MemoryManagerTest : public ::testing::Test {
protected:
    void SetUp() override { MemoryManager::setInstance(&manager); }
    void TearDown() override { MemoryManager::setInstance(nullptr); }

    MemoryManager manager;
    std::vector<int> freed;
};

TEST_F(MemoryManagerTest, IdsCountUpFromZeroAndANamedIdIsNeverReused) {
    Weak<MemoryManagerFreeCacheListener> none;
    MemoryBuffer first = manager.reserveMemory(10, none);
    EXPECT_EQ(0, first.getId());
    MemoryBlockReference kept(manager.reserveMemory(10, none).getId());
    EXPECT_EQ(1, kept.getId());
    MemoryBuffer third = manager.reserveMemory(10, none);
    EXPECT_EQ(2, third.getId());
    EXPECT_EQ(20, manager.getUsedMemorySize());
}

TEST_F(MemoryManagerTest, ABlockLivesWhileItHasUsesOrReferences) {
    CacheImage image(&freed);
    image.reserve(manager, 100);
    int id = image.buffer.getId();
    EXPECT_FALSE(image.buffer.isFreed());
    EXPECT_EQ(100, manager.getUsedMemorySize());

    // Last use ends, a reference remains: cached, still there for a new use.
    image.buffer.reset();
    EXPECT_EQ(0, manager.getUsedMemorySize());
    MemoryBuffer again(id);
    EXPECT_FALSE(again.isFreed());
    EXPECT_EQ(100, manager.getUsedMemorySize());
    again.reset();

    // Without references the block is forgotten; ids in no map are ignored.
    image.reference.reset();
    MemoryBuffer forgotten(id);
    EXPECT_FALSE(manager.isMemoryFreed(id));
    EXPECT_EQ(0, manager.getUsedMemorySize());
    EXPECT_TRUE(freed.empty());
}

TEST_F(MemoryManagerTest, WithNoLimitsTheNextReservationFreesEveryCachedBlock) {
    CacheImage a(&freed);
    CacheImage b(&freed);
    a.reserve(manager, 10);
    b.reserve(manager, 10);
    a.buffer.reset();
    b.buffer.reset();
    MemoryBuffer next = manager.reserveMemory(1, Weak<MemoryManagerFreeCacheListener>());
    EXPECT_EQ((std::vector<int>{a.reference.getId(), b.reference.getId()}), freed);

    MemoryBuffer useOfFreed(a.reference.getId());
    EXPECT_TRUE(useOfFreed.isFreed());
    // A freed block never comes back to the cache.
    useOfFreed.reset();
    EXPECT_TRUE(manager.isMemoryFreed(a.reference.getId()));
    int id = a.reference.getId();
    a.reference.reset();
    EXPECT_FALSE(manager.isMemoryFreed(id));
}

TEST_F(MemoryManagerTest, PassingTheHardLimitFreesTheOldestCachedBlocksUntilBelowIt) {
    manager.hardLimit = 100;
    manager.softLimit = 1000;
    std::vector<std::unique_ptr<CacheImage>> images;
    for (int i = 0; i < 3; ++i) {
        images.push_back(std::make_unique<CacheImage>(&freed));
        images.back()->reserve(manager, 30);
    }
    // Cached in the order their uses end: 1, 0, 2.
    for (int i : {1, 0, 2}) {
        images[i]->buffer.reset();
    }
    EXPECT_FALSE(manager.isOverMemoryLimit(100));
    EXPECT_TRUE(manager.isOverMemoryLimit(101));
    // 50 + 90 cached passes 100; freeing two leaves 80, strictly below.
    MemoryBuffer big = manager.reserveMemory(50, Weak<MemoryManagerFreeCacheListener>());
    EXPECT_EQ((std::vector<int>{images[1]->reference.getId(), images[0]->reference.getId()}), freed);
    EXPECT_FALSE(manager.isMemoryFreed(images[2]->reference.getId()));
    EXPECT_TRUE(manager.isMemoryFreed(images[0]->reference.getId()));
}

TEST_F(MemoryManagerTest, PassingTheSoftLimitAsksTheMastersToFreeAndListsKeepOneEntryPerObject) {
    manager.softLimit = 100;
    manager.hardLimit = 1000;
    Master master;
    auto gone = std::make_unique<Master>();
    manager.addFreeMasterListener(master.weak());
    manager.addFreeMasterListener(master.weak());
    manager.addFreeMasterListener(gone->weak());
    gone.reset();
    MemoryBuffer small = manager.reserveMemory(60, Weak<MemoryManagerFreeCacheListener>());
    MemoryBuffer passing = manager.reserveMemory(70, Weak<MemoryManagerFreeCacheListener>());
    MemoryBuffer beyond = manager.reserveMemory(150, Weak<MemoryManagerFreeCacheListener>());
    EXPECT_EQ((std::vector<int64_t>{30, 0}), master.requests);

    manager.removeFreeMasterListener(master.weak());
    MemoryBuffer after = manager.reserveMemory(10, Weak<MemoryManagerFreeCacheListener>());
    EXPECT_EQ(2u, master.requests.size());
}

TEST_F(MemoryManagerTest, AReservationThatDoesNotFitWaitsWhileMemoryIsPending) {
    manager.hardLimit = 100;
    Master master;
    master.pending = 50;
    manager.addFreeMasterListener(master.weak());
    MemoryBuffer held = manager.reserveMemory(80, Weak<MemoryManagerFreeCacheListener>());

    std::atomic<bool> reserved{false};
    std::thread reserver([&] {
        MemoryBuffer waited = manager.reserveMemory(50, Weak<MemoryManagerFreeCacheListener>());
        reserved = true;
    });
    ASSERT_TRUE(master.asked.wait());
    // The waiter keeps waiting while the master reports pending memory.
    EXPECT_FALSE(reserved.load());
    master.pending = 0;
    held.reset();
    reserver.join();
    EXPECT_TRUE(reserved.load());
    EXPECT_EQ(0, manager.getUsedMemorySize());
}

TEST_F(MemoryManagerTest, WaitersProceedWhenNoMasterHasMemoryLeftEvenOverTheLimit) {
    manager.hardLimit = 100;
    Master master;
    master.pending = 10;
    manager.addFreeMasterListener(master.weak());
    MemoryBuffer held = manager.reserveMemory(90, Weak<MemoryManagerFreeCacheListener>());
    MemoryBuffer other = manager.reserveMemory(5, Weak<MemoryManagerFreeCacheListener>());
    std::thread reserver([&] {
        MemoryBuffer waited = manager.reserveMemory(50, Weak<MemoryManagerFreeCacheListener>());
        EXPECT_EQ(140, manager.getUsedMemorySize());
    });
    ASSERT_TRUE(master.asked.wait());
    // The master has drained; the next end of a use lets the request through although
    // it still does not fit.
    master.pending = 0;
    other.reset();
    reserver.join();
}

}  // namespace
