#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/SystemClock.h"
#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerService.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandManagerListener.h"

namespace brelo::test {

// The hand-run framework clock of the view tests, in seconds.
inline double viewTestNow = 100.0;
inline double readViewTestClock() { return viewTestNow; }

// Timers on the hand-run clock: advanceTo fires every expiry up to the given time, in order.
class ClockTimerService : public TimerService {
public:
    ClockTimerService() {
        viewTestNow = 100.0;
        SystemClock::setPlatformClock(&readViewTestClock);
        SystemClock::resetCurrentTime();
        Timer::setTimerAdapter(this);
    }
    ~ClockTimerService() override {
        Timer::setTimerAdapter(nullptr);
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }

    int startTimer(Timer* timer) override {
        const int id = nextId++;
        armed[id] = Armed{timer, viewTestNow + timer->getInterval()};
        return id;
    }
    void stopTimer(int timerId) override { armed.erase(timerId); }

    void advanceTo(double time) {
        for (;;) {
            auto next = std::min_element(armed.begin(), armed.end(), [](const auto& a, const auto& b) {
                return a.second.due < b.second.due;
            });
            if (next == armed.end() || next->second.due > time + 1e-9) {
                break;
            }
            viewTestNow = next->second.due;
            Timer* timer = next->second.timer;
            if (timer->getIsRepeat()) {
                next->second.due += timer->getInterval();
            }
            timer->fire();
        }
        viewTestNow = time;
    }

private:
    struct Armed {
        Timer* timer;
        double due;
    };
    std::map<int, Armed> armed;
    int nextId = 1;
};

// The conditions met now, as a screen's selector would answer them.
class TestConditions : public CommandManagerListener {
public:
    bool isConditionMet(CommandManager* manager, int condition) override { return met.count(condition) != 0; }
    std::set<int> met{-1};
};

// A command owner answering a fixed state per command and logging each run.
class TestCommandOwner : public CommandListener {
public:
    explicit TestCommandOwner(std::vector<std::string>* log = nullptr) : log(log) {}

    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override {
        runs.push_back(commandId);
        runTimes.push_back(viewTestNow);
        if (log != nullptr) {
            log->push_back(std::to_string(commandId) + "@" + std::to_string(condition));
        }
        if (unregisterOnRun) {
            manager->unregisterCommands(this);
        }
    }
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override {
        CommandState result;
        auto found = states.find(commandId);
        result.state = found != states.end() ? found->second : CommandState::kRunnable;
        if (!message.empty()) {
            result.message = String(message.c_str());
        }
        return result;
    }
    void onCommandMessage(CommandManager* manager, const String& text) override { ++messages; }

    std::vector<std::string>* log;
    std::map<int, int> states;
    std::vector<int> runs;
    std::vector<double> runTimes;
    std::string message;
    int messages = 0;
    bool unregisterOnRun = false;
};

}  // namespace brelo::test
