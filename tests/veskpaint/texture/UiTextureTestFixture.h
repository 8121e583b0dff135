#pragma once

#include "brelo/engine/DeviceInformation.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/TextureManager.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"
#include "tests/veskpaint/texture/TextureTestData.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace veskpaint::test {

// A fresh loader and sprite table over the headless GL state, with the texture ids sized as
// the engine sizes them, on this platform's device (a large-screen group).
class UiTextureTest : public brelo::test::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        brelo::DeviceInformation::initialize();
        programDataFolder();
        manager = state->getTextureManager();
        manager->reserveTextureIds(UiTextureLoader::kTextureIdCount);
        state->setScreenScale(1.0f);
        loader = UiTextureLoader::getInstance();
    }

    void TearDown() override {
        UiTextureLoader::destroyInstance();
        // The texture manager outlives the GL state: the next test starts without these ids.
        for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
            manager->removeResourceTexture(id);
        }
        SpriteTest::TearDown();
    }

    brelo::TextureManager* manager = nullptr;
    UiTextureLoader* loader = nullptr;
};

}  // namespace veskpaint::test
