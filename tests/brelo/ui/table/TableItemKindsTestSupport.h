#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/table/TableItemControlFactory.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

namespace brelo::test {

// Sprite ids and sizes the item kinds read: the check mark, the switch, icons and the pressed
// overlay of image rows.
constexpr int32_t kCheckMarkSprite = 951;
constexpr float kCheckMarkSide = 20.0f;
constexpr int32_t kSwitchSizeSprite = 270;
constexpr float kSwitchWidth = 51.0f;
constexpr float kSwitchHeight = 31.0f;
constexpr int32_t kIconSprite = 1500;
constexpr float kIconSide = 20.0f;
constexpr int32_t kTallSprite = 1501;
constexpr int32_t kPressedOverlaySprite = 25;

// Stands in for the layer that makes link buttons and graphs: plain controls of the asked
// sizes, remembering what it was given.
class RecordingControlFactory : public TableItemControlFactory {
public:
    std::unique_ptr<Button> createLinkButton(int32_t id) override { return std::make_unique<Button>(id); }
    std::unique_ptr<Control> createBezierGraph(const BezierGraphSetup& setup) override {
        lastBezier = setup;
        auto graph = std::make_unique<Control>(setup.id, 0.0f, 0.0f, setup.width, setup.height);
        return graph;
    }
    std::unique_ptr<Control> createHistogramGraph(int32_t id, float width, float height, Control* frame) override {
        lastFrame = frame;
        return std::make_unique<Control>(id, 0.0f, 0.0f, width, height);
    }

    BezierGraphSetup lastBezier;
    Control* lastFrame = nullptr;
};

// Items with real labels (text services on the installed fonts), real sprites at the ids
// above, and a table on a screen for the rows that ask their table. Every test leaves the
// factory, the sprite table and the text services as it found them.
class TableItemKindsTest : public TableOnScreenTest {
protected:
    void SetUp() override {
        text.SetUp();
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->registerSprite(kCheckMarkSprite, nullptr, 0.0f, 0.0f, kCheckMarkSide, kCheckMarkSide, 1, 0, 0, 1.0f);
        sprites->registerSprite(kSwitchSizeSprite, nullptr, 0.0f, 0.0f, kSwitchWidth, kSwitchHeight, 1, 0, 0, 1.0f);
        sprites->registerSprite(kIconSprite, nullptr, 0.0f, 0.0f, kIconSide, kIconSide, 1, 0, 0, 1.0f);
        sprites->registerSprite(kTallSprite, nullptr, 0.0f, 0.0f, 40.0f, 64.0f, 1, 0, 0, 1.0f);
        sprites->registerSprite(kPressedOverlaySprite, nullptr, 0.0f, 0.0f, 8.0f, 8.0f, 1, 0, 0, 1.0f);
        table = makeTable(0.0f, 0.0f, 300.0f, 400.0f);
    }

    void TearDown() override {
        TableItemControlFactory::install(nullptr);
        screen.removeChild(table);
        table = nullptr;
        SpriteManager::destroyInstance();
        text.TearDown();
    }

    // The text services fixture, driven by hand inside this one.
    class TextServices : public TextServicesTest {
    public:
        void SetUp() override { TextServicesTest::SetUp(); }
        void TearDown() override { TextServicesTest::TearDown(); }
        void TestBody() override {}
    };

    TextServices text;
    TableControl* table = nullptr;
};

}  // namespace brelo::test
