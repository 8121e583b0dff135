#include "compat/win32/Theme.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "compat/win32/Time.h"

namespace {

struct ThemeData {
    std::u16string classList;
};

struct AnimationBuffer {
    HWND window;
    HDC target;
    HDC from;
    HDC to;
    DWORD duration;
};

// A transition in progress: the two frames it fades between.
struct RunningAnimation {
    HDC from;
    HDC to;
    ULONGLONG start;
    DWORD duration;
};

std::atomic<DWORD> transitionDuration{0};
std::atomic<bool> themesEnabled{true};

struct AnimationTable {
    std::mutex mutex;
    std::map<HWND, RunningAnimation> running;
};

AnimationTable& animationTable() {
    static auto* table = new AnimationTable();
    return *table;
}

void freeAnimation(const RunningAnimation& animation) {
    compat::win32::deleteMemoryContext(animation.from);
    compat::win32::deleteMemoryContext(animation.to);
}

}  // namespace

HTHEME OpenThemeData(HWND hwnd, const WCHAR* classList) {
    if (classList == nullptr || classList[0] == 0 || !themesEnabled.load()) {
        return nullptr;
    }
    return new ThemeData{classList};
}

HRESULT CloseThemeData(HTHEME theme) {
    delete static_cast<ThemeData*>(theme);
    return S_OK;
}

HRESULT GetThemeTransitionDuration(HTHEME theme, int, int, int, int propertyId, DWORD* duration) {
    if (theme == nullptr) {
        return E_HANDLE;
    }
    if (duration == nullptr || propertyId != TMT_TRANSITIONDURATIONS) {
        return E_INVALIDARG;
    }
    *duration = transitionDuration.load();
    return S_OK;
}

HANIMATIONBUFFER BeginBufferedAnimation(HWND hwnd, HDC target, const RECT* rect, BP_BUFFERFORMAT,
                                        const BP_PAINTPARAMS*, const BP_ANIMATIONPARAMS* animationParams, HDC* from,
                                        HDC* to) {
    if (hwnd == nullptr || target == nullptr || rect == nullptr || animationParams == nullptr || from == nullptr ||
        to == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    POINT origin{rect->left, rect->top};
    auto* buffer = new AnimationBuffer{hwnd, target, nullptr, nullptr, animationParams->dwDuration};
    // Without a duration there is nothing to fade from: only the new state is asked for.
    if (buffer->duration != 0 && animationParams->style != BPAS_NONE) {
        buffer->from = compat::win32::createMemoryContext(width, height, origin);
    } else {
        buffer->duration = 0;
    }
    buffer->to = compat::win32::createMemoryContext(width, height, origin);
    *from = buffer->from;
    *to = buffer->to;
    return buffer;
}

HRESULT EndBufferedAnimation(HANIMATIONBUFFER handle, BOOL updateTarget) {
    auto* buffer = static_cast<AnimationBuffer*>(handle);
    if (buffer == nullptr) {
        return E_INVALIDARG;
    }
    if (buffer->from == nullptr) {
        if (updateTarget) {
            compat::win32::paintMemoryContext(buffer->target, buffer->to, 1.0);
        }
        compat::win32::deleteMemoryContext(buffer->to);
        delete buffer;
        return S_OK;
    }
    if (updateTarget) {
        compat::win32::paintMemoryContext(buffer->target, buffer->from, 1.0);
    }
    BufferedPaintStopAllAnimations(buffer->window);
    {
        AnimationTable& table = animationTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        table.running[buffer->window] = RunningAnimation{buffer->from, buffer->to, GetTickCount64(), buffer->duration};
    }
    InvalidateRect(buffer->window, nullptr, FALSE);
    delete buffer;
    return S_OK;
}

BOOL BufferedPaintRenderAnimation(HWND hwnd, HDC target) {
    RunningAnimation animation{};
    bool finished;
    {
        AnimationTable& table = animationTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.running.find(hwnd);
        if (found == table.running.end() || target == nullptr) {
            return FALSE;
        }
        animation = found->second;
        finished = GetTickCount64() - animation.start >= animation.duration;
        if (finished) {
            table.running.erase(found);
        }
    }
    double progress = finished ? 1.0
                               : static_cast<double>(GetTickCount64() - animation.start) /
                                     static_cast<double>(animation.duration);
    compat::win32::paintMemoryContext(target, animation.from, 1.0);
    compat::win32::paintMemoryContext(target, animation.to, progress);
    if (finished) {
        freeAnimation(animation);
    } else {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return TRUE;
}

HRESULT BufferedPaintStopAllAnimations(HWND hwnd) {
    RunningAnimation animation{};
    {
        AnimationTable& table = animationTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.running.find(hwnd);
        if (found == table.running.end()) {
            return S_OK;
        }
        animation = found->second;
        table.running.erase(found);
    }
    freeAnimation(animation);
    return S_OK;
}

namespace compat::win32 {

void setThemeTransitionDuration(DWORD milliseconds) {
    transitionDuration = milliseconds;
}

void setThemesEnabled(bool enabled) {
    themesEnabled = enabled;
}

bool isBufferedAnimationRunning(HWND hwnd) {
    AnimationTable& table = animationTable();
    std::lock_guard<std::mutex> guard(table.mutex);
    return table.running.count(hwnd) != 0;
}

}  // namespace compat::win32
