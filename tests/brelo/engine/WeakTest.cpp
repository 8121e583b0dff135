#include "brelo/engine/Weak.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "brelo/engine/Object.h"
#include "brelo/engine/WeakProvider.h"
#include "tests/support/WaitSupport.h"

using namespace brelo;

namespace {

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onEvent() = 0;
};

class Other {
public:
    virtual ~Other() = default;
};

class Widget : public WeakProvider, public Object, public Listener {
public:
    void onEvent() override { ++events; }
    int events = 0;
};

class Point : public Object {
public:
    Point(int x, int y) : x(x), y(y) {}
    bool equals(const Object* other) const override {
        auto* point = dynamic_cast<const Point*>(other);
        return point != nullptr && point->x == x && point->y == y;
    }
    int x;
    int y;
};

}  // namespace

TEST(WeakTest, YieldsNullForWrongTypeDefaultAndMovedFrom) {
    Widget widget;
    Weak<Other> wrong = widget.getWeak<Other>();
    EXPECT_EQ(wrong.get(), nullptr);
    EXPECT_FALSE(wrong.lock());

    Weak<Widget> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_FALSE(empty.lock());

    Weak<Widget> source = widget.getWeak<Widget>();
    Weak<Widget> target = std::move(source);
    EXPECT_EQ(source.get(), nullptr);
    EXPECT_EQ(target.get(), &widget);
}

TEST(WeakTest, SetDestroyedKillsOnlyThatType) {
    Weak<Listener> listener;
    Weak<Widget> asWidget;
    {
        Widget widget;
        listener = widget.getWeak<Listener>();
        asWidget = widget.getWeak<Widget>();
        EXPECT_EQ(listener.get(), static_cast<Listener*>(&widget));
        widget.setDestroyed<Listener>();
        EXPECT_EQ(listener.get(), nullptr);
        EXPECT_EQ(asWidget.get(), &widget);
    }
    EXPECT_EQ(asWidget.get(), nullptr);
    EXPECT_FALSE(asWidget.lock());
}

TEST(WeakTest, DynamicWeakCast) {
    auto widget = std::make_unique<Widget>();
    Weak<Object> object = widget->getWeak<Object>();
    Weak<Listener> cast = dynamicWeakCast<Listener>(object);
    ASSERT_NE(cast.get(), nullptr);
    cast.get()->onEvent();
    EXPECT_EQ(widget->events, 1);
    EXPECT_EQ(dynamicWeakCast<Other>(widget->getWeak<Object>()).get(), nullptr);
    widget.reset();
    EXPECT_EQ(dynamicWeakCast<Listener>(object).get(), nullptr);
}

TEST(WeakTest, LockIsReentrantOnOneThread) {
    Widget widget;
    Weak<Widget> weak = widget.getWeak<Widget>();
    WeakLock<Widget> outer = weak.lock();
    WeakLock<Widget> inner = weak.lock();
    EXPECT_EQ(inner.get(), &widget);
    EXPECT_EQ(weak.get(), &widget);
}

TEST(WeakTest, DestructionRacesWithLocksOnAnotherThread) {
    for (int round = 0; round < 50; ++round) {
        auto widget = std::make_unique<Widget>();
        Weak<Listener> weak = widget->getWeak<Listener>();
        std::atomic<bool> started{false};
        bool sawNull = false;
        std::thread reader([&] {
            started = true;
            sawNull = brelo::testing::waitUntil([&] {
                if (WeakLock<Listener> locked = weak.lock()) {
                    locked->onEvent();
                    return false;
                }
                return true;
            });
        });
        ASSERT_TRUE(brelo::testing::waitUntil([&] { return started.load(); }));
        widget->setDestroyed<Listener>();
        widget.reset();
        reader.join();
        EXPECT_TRUE(sawNull);
        EXPECT_EQ(weak.get(), nullptr);
    }
}

TEST(ObjectTest, EqualsAndDescription) {
    Widget a;
    Widget b;
    EXPECT_TRUE(a.equals(&a));
    EXPECT_FALSE(a.equals(&b));
    EXPECT_EQ(a.toString(), b.toString());
    EXPECT_EQ(a.toStdString(), a.toString().toStdString());

    Point p(1, 2);
    Point q(1, 2);
    Point r(2, 1);
    EXPECT_TRUE(p.equals(&q));
    EXPECT_FALSE(p.equals(&r));
    EXPECT_FALSE(p.equals(nullptr));
    EXPECT_FALSE(p.equals(&a));
}
