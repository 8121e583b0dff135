#include "brelo/engine/FinallyScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace brelo;

namespace {

// Changes a value for a while; the returned scope puts it back.
FinallyScopeFunction setFor(int& value, int temporary, std::string& log) {
    int previous = value;
    value = temporary;
    return FinallyScopeFunction([&value, previous, &log] {
        value = previous;
        log += "r" + std::to_string(previous);
    });
}

}  // namespace

TEST(FinallyScopeTest, RunsOnceWhenLeavingTheScope) {
    int runs = 0;
    {
        FinallyScope scope([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(FinallyScopeTest, MoveAssignmentRunsThePendingActionOnce) {
    int value = 1;
    std::string log;
    {
        FinallyScopeFunction guard;
        guard = setFor(value, 2, log);
        EXPECT_EQ(log, "");
        EXPECT_EQ(value, 2);
        guard = setFor(value, 3, log);
        // The new change happened first, then the pending restore ran at the assignment.
        EXPECT_EQ(log, "r1");
        EXPECT_EQ(value, 1);
    }
    EXPECT_EQ(log, "r1r2");
    EXPECT_EQ(value, 2);
}

TEST(FinallyScopeTest, MovedFromScopeRunsNothing) {
    int runs = 0;
    {
        FinallyScopeFunction target;
        {
            FinallyScopeFunction source(std::function<void()>([&runs] { ++runs; }));
            target = std::move(source);
        }
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(FinallyScopeTest, EmptyFunctionRunsNothing) {
    // Calling an empty std::function would throw std::bad_function_call from the destructor.
    EXPECT_NO_THROW({ FinallyScopeFunction scope{std::function<void()>()}; });
    FinallyScopeFunction pending{std::function<void()>()};
    EXPECT_NO_THROW(pending = FinallyScopeFunction());
}

TEST(FinallyScopeTest, Description) {
    FinallyScopeFunction scope(std::function<void()>([] {}));
    std::string text = scope.toString().toStdString();
    EXPECT_EQ(text.rfind("[name=FinallyScope, ptr=0x", 0), 0u);
    EXPECT_NE(text.find(", next=nullptr, previous=nullptr]"), std::string::npos);
    FinallyScopeFunction empty;
    EXPECT_NE(empty.toString().toStdString().find("proc=nullptr"), std::string::npos);
    EXPECT_TRUE(static_cast<const FinallyScopeBase&>(empty).FinallyScopeBase::toString().empty());
}
