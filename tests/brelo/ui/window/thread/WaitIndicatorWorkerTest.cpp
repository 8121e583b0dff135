#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/window/WaitIndicatorWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A screen whose wait indicators are the framework's.
class WorkerWaitScreen : public WindowTestScreen {
public:
    std::unique_ptr<ViewWaitIndicator> createWaitIndicator() override {
        return std::make_unique<WaitIndicatorWindow>(nullptr);
    }
};

// The wait indicator's setters called from worker threads.
class WaitIndicatorWorkerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ThreadManager::setMainThread();
        waitScreen = std::make_unique<WorkerWaitScreen>();
    }

    void TearDown() override {
        waitScreen.reset();
        WindowTest::TearDown();
    }

    WaitIndicatorWindow* show(bool delayed) {
        return WaitIndicatorWindow::show(waitScreen.get(), delayed).get();
    }

    std::unique_ptr<WorkerWaitScreen> waitScreen;
};

// Workers post their setters; the main thread applies them in call order.
TEST_F(WaitIndicatorWorkerTest, SettersFromTwoWorkersApplyInOrder) {
    WaitIndicatorWindow* window = show(false);
    window->setProgressBarMaxValue(10000);
    constexpr int kCalls = 5000;
    std::thread progress([window] {
        for (int i = 1; i <= kCalls; ++i) {
            window->setProgressBarValue(i);
        }
    });
    std::thread messages([window] {
        for (int i = 1; i <= kCalls; ++i) {
            window->setMessage(String(std::to_string(i).c_str()));
        }
    });
    progress.join();
    messages.join();
    EXPECT_EQ(window->getPane()->getProgressBar()->getValue(), 0);
    ThreadManager::getInstance()->executeMainThreadTasks();
    EXPECT_EQ(window->getPane()->getProgressBar()->getValue(), kCalls);
    EXPECT_EQ(window->getPane()->getMessageLabel()->getText(), String(std::to_string(kCalls).c_str()));
}

// The leak check of the sanitizer build proves the texts of withdrawn tasks are freed.
TEST_F(WaitIndicatorWorkerTest, TextsOfWithdrawnTasksAreFreed) {
    WaitIndicatorWindow* window = show(false);
    std::thread worker([window] {
        for (int i = 0; i < 100; ++i) {
            window->setMessage(String(std::to_string(i).c_str()));
            window->setCancelButtonText(String(U"Stop"));
        }
    });
    worker.join();
    waitScreen->closeWaitIndicator(window, false);
    EXPECT_EQ(waitScreen->getWaitIndicator(), nullptr);
    ThreadManager::getInstance()->executeMainThreadTasks();
}

}  // namespace
}  // namespace brelo::test
