#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/brelo/ui/table/TableTestSupport.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

// A menu row drawn on headless GL: the selection shows as the check mark at the right edge
// instead of the fill, and as the fill again once the check-mark mode is off.
class TableCheckMarkDrawTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        bindTestGlState(true);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(4.0f, 4.0f));
        SpriteManager::getInstance()->registerSprite(DisplaySelectedIconTableItem::kCheckMarkSprite, texture.get(),
                                                     0.0f, 0.0f, 4.0f, 4.0f, 1, 0, 0, 1.0f);
        table = std::make_unique<TableControl>(1, 0.0f, 0.0f, 60.0f, 60.0f);
        table->setIsScrollEnabled(false);
    }

    void TearDown() override {
        table.reset();
        SpriteManager::destroyInstance();
        texture.reset();
        TextServicesTest::TearDown();
    }

    void draw() {
        GlState* gl = GlState::getInstance();
        gl->setClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl->clear(GlState::kClearColor);
        table->drawWithCache();
    }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        std::vector<uint8_t> pixel = readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
        pixel.resize(3);
        return pixel;
    }

    static std::vector<uint8_t> rgb(const Color& color) { return {color.r, color.g, color.b}; }

    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4 * 4, 255);
    std::unique_ptr<Texture> texture;
    std::unique_ptr<TableControl> table;
};

TEST_F(TableCheckMarkDrawTest, TheCheckMarkReplacesTheFillOfTheSelectedRow) {
    auto item = std::make_unique<MenuTableItem>(1, String(), 16.0f, Vector(10.0f, 0.0f), Vector(40.0f, 20.0f), 60.0f,
                                                20.0f, -1, false, true);
    MenuTableItem* menu = item.get();
    auto row = std::make_unique<TableRow>(1, 0.0f, 0.0f, 60.0f, 20.0f);
    row->addItem(std::move(item));
    table->addRow(std::move(row));
    table->setSelectedItem(menu, false, false);
    Color background;
    ThemeValueTable::getInstance()->getColor(background, TableItem::kThemeBackgroundColor);
    Color selection;
    ThemeValueTable::getInstance()->getColor(selection, TableItem::kThemeSelectionColor);

    draw();
    // The 4-wide mark sits at x 56, centred on the row's middle.
    EXPECT_EQ(rgb(background), pixelAt(20, 10));
    EXPECT_EQ(rgb(DisplaySelectedIconTableItem::kCheckMarkColor), pixelAt(58, 10));
    EXPECT_EQ(rgb(background), pixelAt(58, 2));

    table->setSelectedItem(nullptr, false, false);
    draw();
    EXPECT_EQ(rgb(background), pixelAt(58, 10));

    table->setSelectedItem(menu, false, false);
    menu->setIsDisplaySelectedIcon(false);
    menu->getSelectedIcon()->setVisible(false, true);
    draw();
    EXPECT_EQ(rgb(selection), pixelAt(20, 10));
    EXPECT_EQ(rgb(selection), pixelAt(58, 10));
}

}  // namespace
}  // namespace brelo::test
