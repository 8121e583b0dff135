#pragma once

#include <cstdint>

namespace brelo {

// The GL state's link to whoever draws the screen: redraw requests go to the installed
// callback, and the view records how long each frame took.
class Renderer {
public:
    static constexpr uint64_t kCallbackNotSetCode = 0x0001000200000000ULL;

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void requestRender(int32_t count) = 0;
        virtual double getRenderValue() = 0;
        virtual void setRenderValue(double value) = 0;
    };

    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer() = default;

    void setCallback(Callback* value) { callback = value; }
    Callback* getCallback() const { return callback; }
    double getFrameTime() const { return frameTime; }
    void setFrameTime(double value) { frameTime = value; }

    // A count of 0 asks for nothing and reaches no callback.
    void requestRender(int32_t count);
    double getRenderValue();
    void setRenderValue(double value);

private:
    Callback* callback = nullptr;
    double frameTime = 0.0;

    Callback* requireCallback() const;
};

}  // namespace brelo
