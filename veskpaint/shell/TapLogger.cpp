#include "veskpaint/shell/TapLogger.h"

#include <cxxabi.h>

#include <cstdlib>

#include "brelo/engine/Random.h"
#include "brelo/geometry/Vector.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/ui/window/AbsWindow.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteParameterSource.h"
#include "veskpaint/shell/BaseView.h"

namespace veskpaint {

using brelo::String;

namespace {

constexpr char32_t kGalleryViewName[] = U"ArtListView";
constexpr char32_t kCanvasViewName[] = U"CanvasView";

std::vector<String> classNamesOf(const std::vector<brelo::AbsWindow*>& windows) {
    std::vector<String> names;
    for (brelo::AbsWindow* window : windows) {
        if (window != nullptr) {
            names.push_back(TapLogger::getClassName(typeid(*window), false));
        }
    }
    return names;
}

}  // namespace

TapLogger::TapLogger(VeskPaintEngine* engine)
    : TapLogger(engine, kBuildAllowsTapLogging, ApplicationUtil::getPlatformType()) {}

TapLogger::TapLogger(VeskPaintEngine* engine, bool buildAllows, int platformType)
    : engine(engine), lock(std::make_unique<brelo::Lock>(true, String(U"TapLoggerLock"))) {
    // The configuration is asked only where the answer can matter.
    if (!buildAllows || (platformType != 1 && platformType != 2)) {
        return;
    }
    float probability = 0.0f;
    if (RemoteParameterSource* parameters = RemoteParameterSource::getInstance()) {
        probability = parameters->getFloat(String(kProbabilityKey), 0.0f, nullptr);
    }
    brelo::Random random;
    const float draw = static_cast<float>(random.next(24)) * (1.0f / 16777216.0f);
    enabled = decideEnabled(buildAllows, platformType, probability, draw);
}

TapLogger::~TapLogger() = default;

bool TapLogger::decideEnabled(bool buildAllows, int platformType, float probability, float draw) {
    return buildAllows && (platformType == 1 || platformType == 2) && probability > draw;
}

String TapLogger::stripNamespaces(const String& name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const char32_t c = name[i];
        if (c == U'<' || c == U'(') {
            ++depth;
        } else if ((c == U'>' || c == U')') && depth > 0) {
            --depth;
        } else if (depth == 0 && c == U':' && name[i + 1] == U':') {
            start = i + 2;
        }
    }
    return name.substr(start);
}

String TapLogger::getClassName(const std::type_info& type, bool withNamespace) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const String name = String::fromUtf8Text(status == 0 && demangled != nullptr ? demangled : type.name());
    std::free(demangled);
    return withNamespace ? name : stripNamespaces(name);
}

void TapLogger::setForegroundView(BaseView* view) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    const String name = view != nullptr ? getClassName(typeid(*view), false) : String();
    if (name == kGalleryViewName || name == kCanvasViewName) {
        isMainScreenShown = true;
    }
    viewClassName = name;
}

void TapLogger::clearForegroundView(BaseView*) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    isMainScreenShown = false;
    viewClassName.clear();
    canvasMode = 0;
}

void TapLogger::setWindowClassNames(const std::vector<brelo::AbsWindow*>& windows) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    windowClassNames = classNamesOf(windows);
}

void TapLogger::setFloatingWindowClassNames(const std::vector<brelo::AbsWindow*>& windows) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    floatingWindowClassNames = classNamesOf(windows);
}

void TapLogger::setViewInsets(float inset0, float inset1, float inset2, float inset3) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    viewInsets = {inset0, inset1, inset2, inset3};
}

void TapLogger::setViewInset(int index, float value) {
    if (!enabled || index < 0 || index > 3) {
        return;
    }
    brelo::LockScope scope(lock.get());
    viewInsets[static_cast<size_t>(index)] = value;
}

void TapLogger::setViewSize(const brelo::Vector& size) { setViewSize(size.x, size.y); }

void TapLogger::setViewSize(float width, float height) {
    if (!enabled) {
        return;
    }
    brelo::LockScope scope(lock.get());
    viewSize = {width, height};
}

bool TapLogger::getIsMainScreenShown() const {
    brelo::LockScope scope(lock.get());
    return isMainScreenShown;
}

String TapLogger::getViewClassName() const {
    brelo::LockScope scope(lock.get());
    return viewClassName;
}

std::array<float, 2> TapLogger::getViewSize() const {
    brelo::LockScope scope(lock.get());
    return viewSize;
}

std::array<float, 4> TapLogger::getViewInsets() const {
    brelo::LockScope scope(lock.get());
    return viewInsets;
}

std::vector<String> TapLogger::getWindowClassNames() const {
    brelo::LockScope scope(lock.get());
    return windowClassNames;
}

std::vector<String> TapLogger::getFloatingWindowClassNames() const {
    brelo::LockScope scope(lock.get());
    return floatingWindowClassNames;
}

int32_t TapLogger::getCanvasMode() const {
    brelo::LockScope scope(lock.get());
    return canvasMode;
}

}  // namespace veskpaint
