#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "brelo/engine/String.h"

namespace brelo {

class FinallyScopeBase {
public:
    FinallyScopeBase() = default;
    FinallyScopeBase(const FinallyScopeBase&) = delete;
    FinallyScopeBase& operator=(const FinallyScopeBase&) = delete;
    virtual ~FinallyScopeBase() = default;
    virtual String toString() const { return String(); }

protected:
    static String describeAddress(const void* address);
    static String describeScope(const FinallyScopeBase* scope);
};

// Runs its action when destroyed. Returned by value from operations that change state
// for a while, so that the caller's scope decides when the state comes back; a pending
// action of an assigned-to scope runs at the assignment.
template <typename F>
class FinallyScope : public FinallyScopeBase {
public:
    FinallyScope() = default;
    explicit FinallyScope(F action) : proc(std::make_unique<F>(std::move(action))) {}
    FinallyScope(FinallyScope&& source) noexcept
        : proc(std::move(source.proc)), next(std::move(source.next)), previous(std::move(source.previous)) {}

    FinallyScope& operator=(FinallyScope&& source) {
        if (this == &source) {
            return *this;
        }
        std::unique_ptr<FinallyScopeBase> oldPrevious = std::exchange(previous, std::move(source.previous));
        oldPrevious.reset();
        if (proc) {
            invoke(*proc);
        }
        proc = std::move(source.proc);
        std::unique_ptr<FinallyScopeBase> oldNext = std::exchange(next, std::move(source.next));
        oldNext.reset();
        return *this;
    }

    ~FinallyScope() override {
        previous.reset();
        if (proc) {
            invoke(*proc);
        }
        next.reset();
    }

    String toString() const override {
        String text = U"[name=";
        text += className();
        text += U", ptr=";
        text += describeAddress(this);
        text += U", proc=";
        text += proc ? describeAddress(proc.get()) : String(U"nullptr");
        text += U", next=";
        text += describeScope(next.get());
        text += U", previous=";
        text += describeScope(previous.get());
        text += U"]";
        return text;
    }

private:
    static void invoke(F& action) {
        if constexpr (std::is_same_v<F, std::function<void()>>) {
            // A scope built from an empty function has nothing to run.
            if (!action) {
                return;
            }
        }
        action();
    }

    static String className() { return String(U"FinallyScope"); }

    std::unique_ptr<F> proc;
    std::unique_ptr<FinallyScopeBase> next;
    std::unique_ptr<FinallyScopeBase> previous;
};

using FinallyScopeFunction = FinallyScope<std::function<void()>>;

template <typename F>
FinallyScope<F> makeFinallyScope(F action) {
    return FinallyScope<F>(std::move(action));
}

}  // namespace brelo
