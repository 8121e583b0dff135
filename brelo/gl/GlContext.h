#pragma once

#include <cstdint>

namespace brelo {

class GlState;

// A worker thread's own OpenGL ES 2.0 context on a 1 x 1 pbuffer, optionally sharing
// objects with the window's context. At most one exists at a time; while it is current,
// its thread uses the GL state of the other threads.
class GlContext {
public:
    static constexpr uint64_t kInitializeErrorCode = 0x0001001000000000ULL;
    static constexpr uint64_t kStateErrorCode = 0x0001000200000000ULL;

    GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual ~GlContext();

    // Nothing when the context exists already.
    void create(bool shareWithMainContext);
    GlState* setCurrent();
    static void* getProcAddress(const char* name);

private:
    void* display = nullptr;
    void* config = nullptr;
    void* surface = nullptr;
    void* context = nullptr;
};

}  // namespace brelo
