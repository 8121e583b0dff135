#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {
class AbsWindow;
class Lock;
class Vector;
}  // namespace brelo

namespace veskpaint {

class BaseView;
class RemoteParameterSource;
class VeskPaintEngine;

// A small picture of what the user looks at (the screen in the foreground, its windows,
// size and insets) kept for diagnostics in a random sample of launches, on the platform
// types that allow it. Nothing reads it here; on this platform it is always disabled and
// every recording operation returns at once.
class TapLogger {
public:
    static constexpr char32_t kProbabilityKey[] = U"tap_logging_enable_probability";
    // No build of this platform records taps.
    static constexpr bool kBuildAllowsTapLogging = false;

    explicit TapLogger(VeskPaintEngine* engine);
    // The decision's inputs given: for builds and platforms other than this one.
    TapLogger(VeskPaintEngine* engine, bool buildAllows, int platformType);
    virtual ~TapLogger();
    TapLogger(const TapLogger&) = delete;
    TapLogger& operator=(const TapLogger&) = delete;

    // p <= 0 never enables, p >= 1 always does; draw lies in [0, 1).
    static bool decideEnabled(bool buildAllows, int platformType, float probability, float draw);
    // The dynamic type's name, without its namespaces unless asked for.
    static brelo::String getClassName(const std::type_info& type, bool withNamespace);
    static brelo::String stripNamespaces(const brelo::String& name);

    void setForegroundView(BaseView* view);
    void clearForegroundView(BaseView* view);
    void setWindowClassNames(const std::vector<brelo::AbsWindow*>& windows);
    void setFloatingWindowClassNames(const std::vector<brelo::AbsWindow*>& windows);
    void setViewInsets(float inset0, float inset1, float inset2, float inset3);
    void setViewInset(int index, float value);
    void setViewSize(const brelo::Vector& size);
    void setViewSize(float width, float height);

    VeskPaintEngine* getEngine() const { return engine; }
    bool getIsEnabled() const { return enabled; }
    bool getIsMainScreenShown() const;
    brelo::String getViewClassName() const;
    std::array<float, 2> getViewSize() const;
    std::array<float, 4> getViewInsets() const;
    std::vector<brelo::String> getWindowClassNames() const;
    std::vector<brelo::String> getFloatingWindowClassNames() const;
    int32_t getCanvasMode() const;

private:
    VeskPaintEngine* engine = nullptr;
    bool enabled = false;
    std::unique_ptr<brelo::Lock> lock;
    bool isMainScreenShown = false;
    brelo::String viewClassName;
    std::array<float, 2> viewSize{};
    std::array<float, 4> viewInsets{};
    std::vector<brelo::String> windowClassNames;
    std::vector<brelo::String> floatingWindowClassNames;
    int32_t canvasMode = 0;
};

}  // namespace veskpaint
