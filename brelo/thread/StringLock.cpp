#include "brelo/thread/StringLock.h"

#include <map>
#include <memory>

#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

namespace brelo {

namespace {

struct StringLockTable {
    Lock selfLock{U"StringLockSelfLock"};
    std::map<String, std::unique_ptr<Lock>> locks;
};

// Created and ended by the platform set-up on the main thread, before and after every
// other thread; only getLock runs concurrently, under the self lock.
std::unique_ptr<StringLockTable> table;

}  // namespace

void StringLock::initialize() {
    table = std::make_unique<StringLockTable>();
}

void StringLock::terminate() {
    table.reset();
}

Lock* StringLock::getLock(String key) {
    LockScope scope(&table->selfLock);
    std::unique_ptr<Lock>& entry = table->locks[key];
    if (!entry) {
        String name = U"StringLock";
        name += key;
        entry = std::make_unique<Lock>(name);
    }
    return entry.get();
}

}  // namespace brelo
