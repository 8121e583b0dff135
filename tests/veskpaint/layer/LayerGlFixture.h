#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint::test {

using Pixels = std::vector<uint8_t>;

// A layer manager on the real GL renderer of the tests, with helpers that fill layers with
// pixels made in the test and read the composed canvas back, top row first.
class LayerGlTest : public brelo::test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        // A fresh GL state takes GL's defaults for granted; an earlier test may have left blending on.
        glDisable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ZERO);
        textures = state->getTextureManager();
        savedMemoryLimit = textures->getMemoryLimit();
        textures->setMemoryLimit(1ULL << 32);
        // The texture manager takes the swap place once per process and keeps it.
        if (!textures->hasSwapFilePathInfo()) {
            const std::string directory = ::testing::TempDir() + "veskpaint-layer-swap-" + std::to_string(getpid());
            textures->setSwapFilePathInfo(std::make_unique<brelo::SwapFilePathInfo>(
                brelo::String::fromUtf8Text(directory), brelo::String(U"layer"), brelo::String(U".swp")));
        }
    }

    void TearDown() override {
        manager.reset();
        textures->setMemoryLimit(savedMemoryLimit);
        GlTest::TearDown();
    }

    LayerManager* makeManager(int32_t width, int32_t height) {
        manager = std::make_unique<LayerManager>();
        manager->initialize(static_cast<float>(width), static_cast<float>(height));
        canvasWidth = width;
        canvasHeight = height;
        return manager.get();
    }

    Layer* addLayer(LayerFolder* parent, const Pixels& pixels) {
        auto layer = std::make_unique<Layer>(manager.get(), manager->takeNextLayerId(),
                                             static_cast<float>(canvasWidth), static_cast<float>(canvasHeight), 1.0f,
                                             true);
        Layer* raw = layer.get();
        if (!pixels.empty()) {
            raw->writePixelsTopDown(pixels.data());
        }
        parent->appendChild(std::move(layer));
        return raw;
    }

    LayerFolder* addFolder(LayerFolder* parent) {
        auto folder = LayerFolder::create(manager.get(), manager->takeNextLayerId(),
                                          brelo::Vector(static_cast<float>(canvasWidth), static_cast<float>(canvasHeight)),
                                          1.0f, true);
        LayerFolder* raw = folder.get();
        parent->appendChild(std::move(folder));
        return raw;
    }

    // The composed canvas layer, top row first.
    Pixels readCanvas() { return manager->getCanvasLayer()->readPixelsTopDown(); }

    brelo::TextureManager* textures = nullptr;
    uint64_t savedMemoryLimit = 0;
    std::unique_ptr<LayerManager> manager;
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
};

}  // namespace veskpaint::test
