#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/Layout.h"
#include "brelo/ui/layout/LayoutInfo.h"

namespace brelo::test {

// A layout that counts the parameter changes it is told about.
template <typename L>
class CountingLayout : public L {
public:
    using L::L;
    void onLayoutInfoChanged() override {
        ++changes;
        L::onLayoutInfoChanged();
    }
    int changes = 0;
};

// Parameters that report their own deletion, to show what an operation keeps or deletes.
template <typename I>
class TrackedInfo : public I {
public:
    explicit TrackedInfo(bool* deleted) : deleted(deleted) {}
    ~TrackedInfo() override { *deleted = true; }

private:
    bool* deleted;
};

struct ExpectedFrame {
    float x;
    float y;
    float width;
    float height;
};

inline void expectFrame(const Component* component, const ExpectedFrame& expected) {
    ASSERT_NE(component, nullptr);
    EXPECT_FLOAT_EQ(component->getX(), expected.x);
    EXPECT_FLOAT_EQ(component->getY(), expected.y);
    EXPECT_FLOAT_EQ(component->getWidth(), expected.width);
    EXPECT_FLOAT_EQ(component->getHeight(), expected.height);
}

// Adds a plain control of the given current size with the parameters and answers it.
template <typename I>
Control* addControl(Layout& layout, const Vector& size, std::unique_ptr<I> info) {
    auto control = std::make_unique<Control>(0.0f, 0.0f, size.x, size.y);
    Control* raw = control.get();
    layout.addChild(std::move(control), std::move(info));
    return raw;
}

}  // namespace brelo::test
