#pragma once

namespace brelo {

class Framebuffer;

// Told when a framebuffer's content changes.
class FramebufferListener {
public:
    virtual ~FramebufferListener() = default;
    // A Draw or Create scope on the framebuffer ended.
    virtual void onFramebufferDrawn(Framebuffer* framebuffer) {}
    virtual void onFramebufferPixelsWritten(Framebuffer* framebuffer) {}
    // Every call, not only changes.
    virtual void onFramebufferSetIsAllClear(Framebuffer* framebuffer, bool isAllClear) {}
};

}  // namespace brelo
