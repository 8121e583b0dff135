#pragma once

#include <algorithm>
#include <string>
#include <memory>
#include <vector>

#include "brelo/component/AnimationListener.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/Component.h"
#include "brelo/component/ComponentView.h"
#include "brelo/engine/CacheSuppressor.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/image/Color.h"

namespace brelo::test {

// The engine's cache-suppression counter.
class TestEngine : public CacheSuppressor {
public:
    void beginCacheSuppression() override { ++suppressions; }
    void endCacheSuppression() override { --suppressions; }
    bool isCacheSuppressed() const override { return suppressions > 0; }
    int suppressions = 0;
};

// Applies a component's own placement (position, rotation, pivot) to the model-view matrix.
inline void applyPlacement(const Component& component) {
    MatrixStack* stack = GlState::getInstance()->getMatrixStack();
    stack->translate(component.getPosition().x, component.getPosition().y);
    stack->rotate(component.getRotation());
    stack->translate(component.getPivot().x, component.getPivot().y);
}

// A leaf that fills its rectangle with one colour and counts how often it draws.
class TestBox : public Component {
public:
    TestBox(float x, float y, float width, float height, Color fill)
        : Component(x, y, width, height), fill(fill) {}

    void drawCore() override {
        ++drawCount;
        MatrixStackScope matrixScope;
        applyPlacement(*this);
        BlendConfiguration configuration;
        getBlendConfiguration(configuration);
        BlendScope blend(configuration);
        const Vector quad[4] = {{0.0f, 0.0f}, {getWidth(), 0.0f}, {0.0f, getHeight()}, getSize()};
        GlState::getInstance()->drawVerticesWithColor(GlState::kModeTriangleStrip, quad, 4, fill);
    }

    Color fill;
    int drawCount = 0;
};

// A container: owns children, searches them for hits, draws them after its background
// and passes its view on.
class TestControl : public TestBox {
public:
    TestControl(float x, float y, float width, float height, Color background = Color())
        : TestBox(x, y, width, height, background) {}

    ~TestControl() override { destroyChildren(); }

    // Each child leaves before it is destroyed, so that it does not call back into the list.
    void destroyChildren() {
        while (!children.empty()) {
            std::unique_ptr<Component> child = std::move(children.back());
            children.pop_back();
            child->setParent(nullptr);
            child->setView(nullptr);
        }
    }

    template <typename T>
    T* addChild(std::unique_ptr<T> child) {
        T* added = child.get();
        children.push_back(std::move(child));
        added->setParent(this);
        added->setView(getView());
        added->onAddedToParent();
        return added;
    }

    std::unique_ptr<Component> removeChild(Component* child) override {
        auto found = std::find_if(children.begin(), children.end(),
                                  [child](const std::unique_ptr<Component>& c) { return c.get() == child; });
        if (found == children.end()) {
            return nullptr;
        }
        std::unique_ptr<Component> removed = std::move(*found);
        children.erase(found);
        removed->setParent(nullptr);
        removed->setView(nullptr);
        setNeedsLayout(true);
        return removed;
    }

    void setView(ComponentView* value) override {
        Component::setView(value);
        for (const std::unique_ptr<Component>& child : children) {
            child->setView(value);
        }
    }

    Component* findComponentAt(const PointerPosition& record, bool flag) override {
        if (!isVisible() || !containsPoint(record.position)) {
            return nullptr;
        }
        if (!isChildHitTestDisabled()) {
            PointerPosition local = record;
            local.position = toContentPoint(record.position - getPosition());
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                if (Component* hit = (*child)->findComponentAt(local, flag)) {
                    return hit;
                }
            }
        }
        return isIgnoringHits() ? nullptr : this;
    }

    void drawCore() override {
        TestBox::drawCore();
        MatrixStackScope matrixScope;
        applyPlacement(*this);
        for (const std::unique_ptr<Component>& child : children) {
            child->drawWithCache();
        }
    }

    bool isContainer() const override { return true; }
    bool isHoldTarget() const override { return hasFlag(kFlagHoldTarget); }
    Vector getContentOffset() const override { return contentOffset; }
    bool needsLayout() const override { return hasFlag(kFlagNeedsLayout); }
    void setNeedsLayout(bool value) override {
        setFlag(kFlagNeedsLayout, value);
        if (value) {
            invalidateCache();
        }
    }
    void layoutSubComponents() override { layoutOrder.push_back(this); }

    std::vector<std::unique_ptr<Component>> children;
    Vector contentOffset;
    // Shared by a test's controls, to see the order of layouts.
    static inline std::vector<Component*> layoutOrder;
};

// A screen: the root container, with its own animation manager.
class TestView : public TestControl, public ComponentView {
public:
    TestView(float width, float height, TestEngine* engine = nullptr)
        : TestControl(0.0f, 0.0f, width, height), engine(engine) {
        TestControl::setView(this);
    }
    ~TestView() override {
        manager.stopAllAnimations();
        destroyChildren();
    }

    Component* getComponent() override { return this; }
    void onComponentRemoved(Component* component) override { removed.push_back(component); }
    AnimationManager* getAnimationManager() const override { return &manager; }
    int32_t getLayoutDirection() const override { return layoutDirection; }
    CacheSuppressor* getEngine() const override { return engine; }

    mutable AnimationManager manager;
    TestEngine* engine = nullptr;
    int32_t layoutDirection = 0;
    std::vector<Component*> removed;
};

// Counts the frames requested through the GL state.
class CountingRenderCallback : public Renderer::Callback {
public:
    void requestRender(int32_t count) override { requests += count; }
    double getRenderValue() override { return 0.0; }
    void setRenderValue(double) override {}
    int requests = 0;
};

// Records the notifications of one animation, in order.
class RecordingAnimationListener : public AnimationListener {
public:
    void onAnimationStarted(Animation*) override { events.push_back('S'); }
    void onAnimationEnding(Animation*) override { events.push_back('E'); }
    void onAnimationEnded(Animation*) override { events.push_back('D'); }
    std::string events;
};

}  // namespace brelo::test
