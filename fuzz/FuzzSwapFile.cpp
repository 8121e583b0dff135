#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/Framebuffer.h"

using namespace brelo;

namespace {

constexpr float kSwapFuzzSize = 64.0f;

}  // namespace

// A framebuffer swap file as found on disk, read back without a GL context the way
// whole-texture and single-pixel reads of a swapped-out framebuffer read it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = "/tmp/brelo-fuzz-swap-" + std::to_string(getpid()) + ".swp";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    {
        const Rectangle whole(0.0f, 0.0f, kSwapFuzzSize, kSwapFuzzSize);
        Framebuffer framebuffer(nullptr, 0, String::fromUtf8Text(path), whole, whole,
                                Vector(kSwapFuzzSize, kSwapFuzzSize), 0, Color(255, 255, 255, 0), 0xFF000000U, false);
        std::vector<uint8_t> pixels(static_cast<size_t>(kSwapFuzzSize * kSwapFuzzSize) * 4);
        const Rectangle areas[] = {whole, Rectangle(0.0f, 0.0f, 1.0f, 1.0f), Rectangle(63.0f, 63.0f, 1.0f, 1.0f),
                                   Rectangle(5.0f, 7.0f, 20.0f, 9.0f)};
        for (const Rectangle& area : areas) {
            Rectangle bounds;
            try {
                framebuffer.readPixelsFromSwapFile(area, pixels.data(), &bounds);
            } catch (const Exception&) {
                // Damaged files end in the framework exception.
            }
        }
    }
    std::remove(path.c_str());
    return 0;
}
