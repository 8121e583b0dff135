#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/GradationData.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/sprite/GradationDrawer.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/BezierGraphTableItem.h"
#include "brelo/ui/table/HistogramGraphTableItem.h"
#include "brelo/ui/table/ImageBoxTableItem.h"
#include "brelo/ui/table/MenuTableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "tests/brelo/ui/table/TableItemKindsTestSupport.h"
#include "tests/support/GlStateTestSupport.h"

namespace brelo::test {
namespace {

Color themeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

// The builder's menu row: label at (10, 0), 280 × 35, in a 300 × 35 item.
std::unique_ptr<MenuTableItem> menuRow(int32_t iconSpriteId, bool tint, bool checkMark) {
    return std::make_unique<MenuTableItem>(1, String(U"Brush"), 16.0f, Vector(10.0f, 0.0f), Vector(280.0f, 35.0f),
                                           300.0f, 35.0f, iconSpriteId, tint, checkMark);
}

class MenuTableItemTest : public TableItemKindsTest {
protected:
    void SetUp() override {
        TableItemKindsTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        bindTestGlState(true);
    }
};

TEST_F(MenuTableItemTest, TheCheckMarkShowsTheSelectionInsteadOfTheFillUntilADetailTextArrives) {
    auto item = menuRow(-1, false, false);
    EXPECT_EQ(themeColor(TableItem::kThemeSelectionColor), item->getSelectionColor());
    item->setIsSelected(true);
    item->drawOverBackground();
    EXPECT_FALSE(item->getSelectedIcon()->isVisible());

    item->setIsDisplaySelectedIcon(true);
    EXPECT_EQ(Color(255, 255, 255, 0), item->getSelectionColor());
    item->layoutSubComponents();
    EXPECT_EQ(Vector(280.0f, 7.5f), item->getSelectedIcon()->getPosition());
    EXPECT_EQ(Vector(260.0f, 35.0f), item->getLabel()->getSize());
    EXPECT_EQ(Vector(10.0f, 0.0f), item->getLabel()->getPosition());
    item->drawOverBackground();
    EXPECT_TRUE(item->getSelectedIcon()->isVisible());
    item->setIsSelected(false);
    item->drawOverBackground();
    EXPECT_FALSE(item->getSelectedIcon()->isVisible());

    // Switched off while selected: the fill returns and the mark stays until something hides it.
    item->setIsSelected(true);
    item->drawOverBackground();
    item->setIsDisplaySelectedIcon(false);
    item->drawOverBackground();
    EXPECT_TRUE(item->getSelectedIcon()->isVisible());
    EXPECT_EQ(themeColor(TableItem::kThemeSelectionColor), item->getSelectionColor());

    item->setIsDisplaySelectedIcon(true);
    item->addDetailLabel(String(U"12 px"), 16.0f);
    item->layoutSubComponents();
    EXPECT_FALSE(item->getIsDisplaySelectedIcon());
    Label* detail = item->getDetailLabel();
    EXPECT_FLOAT_EQ(300.0f - detail->getWidth() - 10.0f, detail->getX());
    EXPECT_FLOAT_EQ((35.0f - detail->getHeight()) * 0.5f, detail->getY());
}

TEST_F(MenuTableItemTest, IconAndAccessoryButtonBoundTheLabel) {
    auto withButton = menuRow(-1, false, false);
    Weak<Button> button = withButton->addAccessoryButton(7, kIconSprite, Color(0, 0, 0, 255), nullptr);
    ASSERT_NE(nullptr, button.get());
    EXPECT_EQ(nullptr, withButton->addAccessoryButton(8, kIconSprite, Color(0, 0, 0, 255), nullptr).get());
    withButton->layoutSubComponents();
    EXPECT_EQ(Vector(260.0f, 0.0f), button.get()->getPosition());
    EXPECT_EQ(Vector(35.0f, 35.0f), button.get()->getSize());
    Label* label = withButton->getLabel();
    EXPECT_FLOAT_EQ(10.0f, label->getX());
    EXPECT_FLOAT_EQ(245.0f, label->getWidth());
    EXPECT_FLOAT_EQ((35.0f - label->getHeight()) * 0.5f, label->getY());
    withButton->removeAccessoryButton();
    EXPECT_EQ(nullptr, button.get());
    withButton->removeAccessoryButton();

    auto withIcon = menuRow(kIconSprite, true, false);
    ASSERT_NE(nullptr, withIcon->getIcon());
    withIcon->layoutSubComponents();
    EXPECT_EQ(Vector(5.0f, 7.5f), withIcon->getIcon()->getPosition());
    EXPECT_FLOAT_EQ(30.0f, withIcon->getLabel()->getX());
    EXPECT_FLOAT_EQ(260.0f, withIcon->getLabel()->getWidth());

    EXPECT_EQ(nullptr, withIcon->setIconSpriteId(-1).get());
    EXPECT_EQ(nullptr, withIcon->getIcon());
    withIcon->layoutSubComponents();
    EXPECT_EQ(Vector(280.0f, 35.0f), withIcon->getLabel()->getSize());
}

TEST_F(MenuTableItemTest, TextVisibilityAndIconColoursFollowEnabling) {
    auto tinted = menuRow(kIconSprite, true, false);
    auto* sprite = dynamic_cast<Sprite*>(tinted->getIcon());
    ASSERT_NE(nullptr, sprite);
    EXPECT_TRUE(sprite->isIgnoringHits());
    EXPECT_EQ(themeColor(MenuTableItem::kThemeTextColor), sprite->getBaseColors()[0]);
    tinted->setIsEnabled(false);
    EXPECT_FALSE(tinted->getLabel()->isEnabled());
    EXPECT_EQ(Color(128, 128, 128, 255), sprite->getBaseColors()[3]);
    tinted->setIsEnabled(true);
    EXPECT_EQ(themeColor(MenuTableItem::kThemeTextColor), sprite->getBaseColors()[0]);

    auto plain = menuRow(kIconSprite, false, false);
    auto* plainSprite = dynamic_cast<Sprite*>(plain->getIcon());
    plain->setIsEnabled(false);
    plain->setIsEnabled(true);
    EXPECT_EQ(nullptr, plainSprite->getBaseColors());

    plain->setLabelText(String());
    EXPECT_FALSE(plain->getLabel()->isVisible());
    plain->setLabelText(String(U"Back"));
    EXPECT_TRUE(plain->getLabel()->isVisible());
    EXPECT_TRUE(plain->needsLayout());
}

TEST_F(MenuTableItemTest, AGradationPreviewCoversTheRowWithItsNameInTheCorner) {
    auto item = menuRow(-1, false, false);
    // Gradation calls on a plain menu row do nothing.
    EXPECT_EQ(-1, item->addGradationNode(GradationNode{Color(255, 0, 0, 255), 0.0f}));
    item->setGradationType(1);

    auto unnamed = std::make_unique<MenuTableItem>(2, String(), 16.0f, Vector(10.0f, 0.0f), Vector(280.0f, 35.0f),
                                                   300.0f, 35.0f, -1, false, false);
    unnamed->createGradationDrawer();
    EXPECT_FALSE(unnamed->getLabel()->isVisible());

    item->createGradationDrawer();
    EXPECT_EQ(0, item->addGradationNode(GradationNode{Color(255, 0, 0, 255), 0.0f}));
    EXPECT_EQ(1, item->addGradationNode(GradationNode{Color(0, 0, 255, 255), 1.0f}));
    item->setGradationType(1);
    EXPECT_EQ(1, item->getGradationDrawer()->getFunctionType());
    EXPECT_EQ(Color(0, 0, 0, 0), item->getBackgroundColor());
    EXPECT_TRUE(item->getLabel()->isVisible());
    item->layoutSubComponents();
    Label* label = item->getLabel();
    EXPECT_FLOAT_EQ(13.0f, label->getFontSize());
    EXPECT_EQ(Vector(1.0f, 35.0f - label->getHeight() - 1.0f), label->getPosition());
    const Rectangle& area = item->getGradationDrawer()->area;
    EXPECT_EQ(Vector(300.0f, 35.0f), Vector(area.width, area.height));
    item->setIsSelected(true);
    item->drawOverBackground();
    EXPECT_EQ(themeColor(TableItem::kThemeSelectionColor), label->getBackgroundColor());
    item->setIsSelected(false);
    item->drawOverBackground();
    EXPECT_EQ(MenuTableItem::kGradationLabelBackground, label->getBackgroundColor());
}

using ImageBoxTableItemTest = TableItemKindsTest;

std::unique_ptr<ImageBoxTableItem> imageRow(int32_t position, bool selectable, float height) {
    return std::make_unique<ImageBoxTableItem>(position, selectable, 1, nullptr, nullptr, Vector(24.0f, 24.0f), true,
                                               String(U"Pattern"), ImageBoxTableItem::kTextShrink, 16.0f, 300.0f,
                                               height, 10.0f);
}

TEST_F(ImageBoxTableItemTest, TitleAndSecondLineStackInTheMiddleAndShrinkToFit) {
    struct Case {
        float height;
        float titleHeight;
        float subHeight;
        float top;
    };
    const Case cases[] = {{35.0f, 18.0f, 12.0f, 2.0f}, {28.0f, 18.0f, 10.0f, 0.0f}, {12.0f, 10.0f, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        auto item = imageRow(ImageBoxTableItem::kImageLeft, true, c.height);
        item->setSubText(String(U"Brush tip"), 10.0f);
        item->layoutSubComponents();
        EXPECT_EQ(Vector(44.0f, c.top), item->getLabel()->getPosition());
        EXPECT_EQ(Vector(256.0f, c.titleHeight), item->getLabel()->getSize());
        EXPECT_EQ(2, item->getLabel()->getVerticalAlignment());
        EXPECT_EQ(Vector(44.0f, c.top + c.titleHeight), item->getSubLabel()->getPosition());
        EXPECT_FLOAT_EQ(c.subHeight, item->getSubLabel()->getHeight());
        EXPECT_FLOAT_EQ(std::floor((c.height - 24.0f) * 0.5f), item->getImageBox()->getY());
        EXPECT_FLOAT_EQ(10.0f, item->getImageBox()->getX());
    }
    auto item = imageRow(ImageBoxTableItem::kImageLeft, true, 35.0f);
    item->setSubText(String(U"Brush tip"), 10.0f);
    item->setIsSubTextVisible(false);
    EXPECT_TRUE(item->needsLayout());
    item->layoutSubComponents();
    EXPECT_EQ(Vector(44.0f, 0.0f), item->getLabel()->getPosition());
    EXPECT_EQ(Vector(256.0f, 35.0f), item->getLabel()->getSize());
    EXPECT_EQ(1, item->getLabel()->getVerticalAlignment());
}

TEST_F(ImageBoxTableItemTest, PicturePlacementCheckMarkAndTheUnselectableLook) {
    auto right = imageRow(ImageBoxTableItem::kImageRight, true, 35.0f);
    right->layoutSubComponents();
    EXPECT_FLOAT_EQ(256.0f, right->getImageBox()->getX());
    EXPECT_FLOAT_EQ(0.0f, right->getLabel()->getX());
    EXPECT_TRUE(right->getImageBox()->isIgnoringHits());
    EXPECT_EQ(nullptr, right->getInnerImageItem());

    auto checked = imageRow(ImageBoxTableItem::kImageLeft, true, 35.0f);
    checked->setIsDisplaySelectedIcon(true);
    checked->layoutSubComponents();
    EXPECT_FLOAT_EQ(236.0f, checked->getLabel()->getWidth());
    EXPECT_EQ(Vector(280.0f, 7.5f), checked->getSelectedIcon()->getPosition());

    auto unselectable = imageRow(ImageBoxTableItem::kImageLeft, false, 35.0f);
    EXPECT_FALSE(unselectable->getIsSelectable());
    EXPECT_EQ(Color(0, 0, 0, 255), unselectable->getImageBox()->imageColor);
    EXPECT_EQ(Color(255, 255, 255, 255), unselectable->getImageBox()->getBackgroundColor());
    EXPECT_EQ(Color(0, 0, 0, 255), unselectable->getLabel()->getTextColor());
    ASSERT_NE(nullptr, unselectable->getImageBox()->getPressedOverlaySprite());
    EXPECT_EQ(ImageBoxTableItem::kPressedOverlaySprite,
              unselectable->getImageBox()->getPressedOverlaySprite()->getSpriteId());
    EXPECT_EQ(nullptr, right->getImageBox()->getPressedOverlaySprite());

    unselectable->setIsEnabled(false);
    EXPECT_FALSE(unselectable->getImageBox()->isEnabled());
    EXPECT_FALSE(unselectable->getLabel()->isEnabled());
}

TEST_F(ImageBoxTableItemTest, TheIntegerGivenForThePictureIsKeptInItsTexture) {
    const std::vector<uint8_t> pixel = {0, 0, 0, 255};
    std::unique_ptr<Texture> texture =
        GlState::getInstance()->getTextureManager()->createPixelTexture(pixel.data(), Vector(1.0f, 1.0f));
    TableLayout builder(table, 300.0f, &listener);
    Weak<ImageBoxTableItem> item = builder.addImageBoxItem(3, String(U"Paper"), 0, texture.get(), Vector(24.0f, 24.0f),
                                                           35.0f);
    ASSERT_NE(nullptr, item.get());
    EXPECT_EQ(texture.get(), item.get()->getImageBox()->getTexture());
    item.get()->setImageTextureValue(42);
    EXPECT_EQ(42, texture->getValue());
    table->removeAllRows();
    // A row without a picture has nowhere to keep it.
    ImageBoxTableItem empty(ImageBoxTableItem::kImageLeft, true, 1, nullptr, nullptr, Vector(24.0f, 24.0f), true,
                            String(), ImageBoxTableItem::kTextShrink, 16.0f, 300.0f, 35.0f, 10.0f);
    empty.setImageTextureValue(7);
}

TEST_F(ImageBoxTableItemTest, AnInnerItemEndsOnTheRightEdgeWithoutMargin) {
    auto inner = std::make_unique<ImageBoxTableItem>(ImageBoxTableItem::kImageLeft, true, 5, nullptr, nullptr,
                                                     Vector(20.0f, 20.0f), true, String(U"In"),
                                                     ImageBoxTableItem::kTextShrink, 16.0f, 60.0f, 30.0f, 10.0f);
    ImageBoxTableItem* innerRaw = inner.get();
    ImageBox* box = inner->getImageBox();
    ImageBoxTableItem outer(ImageBoxTableItem::kImageRight, false, 5, std::move(inner), false, String(U"Out"),
                            ImageBoxTableItem::kTextShrink, 16.0f, 300.0f, 35.0f);
    EXPECT_EQ(innerRaw, outer.getInnerImageItem());
    EXPECT_EQ(box, outer.getImageBox());
    EXPECT_FALSE(outer.getIsImageOwner());
    outer.layoutSubComponents();
    EXPECT_EQ(Vector(240.0f, 2.0f), innerRaw->getPosition());
    EXPECT_FLOAT_EQ(240.0f, outer.getLabel()->getWidth());
    EXPECT_EQ(themeColor(ImageBoxTableItem::kThemeTextColor), outer.getLabel()->getTextColor());
    outer.setIsEnabled(false);
    EXPECT_FALSE(innerRaw->isEnabled());
}

TEST_F(ImageBoxTableItemTest, TwoLinesThatCannotFitLeaveTheTitleTopAligned) {
    auto item = std::make_unique<ImageBoxTableItem>(
        ImageBoxTableItem::kImageLeft, true, 1, nullptr, nullptr, Vector(24.0f, 24.0f), true,
        String(U"A very long preset name that cannot possibly fit in two lines here"),
        ImageBoxTableItem::kTextTwoLines, 16.0f, 120.0f, 20.0f, 10.0f);
    item->layoutSubComponents();
    EXPECT_EQ(TextControlBase::kLabelTypeLineBreak, item->getLabel()->getLabelType());
    EXPECT_EQ(0, item->getLabel()->getVerticalAlignment());
    EXPECT_FLOAT_EQ(1.0f, item->getLabel()->getLineSpacing());
    // The next layout starts again from the stored font size and line spacing.
    item->setSize(300.0f, 80.0f, true);
    item->setText(String(U"Short"), ImageBoxTableItem::kTextTwoLines, 16.0f);
    item->layoutSubComponents();
    EXPECT_EQ(1, item->getLabel()->getVerticalAlignment());
}

using GraphTableItemTest = TableItemKindsTest;

TEST_F(GraphTableItemTest, TheHistogramIsCentredNeverCloserThanTwentyAndFramedHalfAUnitOutside) {
    RecordingControlFactory factory;
    TableItemControlFactory::install(&factory);
    struct Case {
        float width;
        float graphX;
    };
    for (const Case& c : {Case{300.0f, 22.0f}, Case{280.0f, 20.0f}, Case{301.0f, 22.0f}}) {
        SCOPED_TRACE(c.width);
        HistogramGraphTableItem item(3, String(U"Levels"), c.width, 256.0f, 100.0f, String(U"Input"),
                                     String(U"Count"));
        EXPECT_FLOAT_EQ(150.0f, item.getHeight());
        ASSERT_NE(nullptr, item.getGraph());
        EXPECT_EQ(item.getFrameControl(), factory.lastFrame);
        item.layoutSubComponents();
        EXPECT_EQ(Vector(c.graphX, 30.0f), item.getGraph()->getPosition());
        EXPECT_EQ(Vector(c.graphX - 0.5f, 29.5f), item.getFrameControl()->getPosition());
        EXPECT_EQ(Vector(257.0f, 101.0f), item.getFrameControl()->getSize());
        EXPECT_EQ(Vector(c.graphX - 20.0f, 130.0f), item.getSideLabel()->getPosition());
        EXPECT_EQ(Vector(101.0f, c.width), item.getSideLabel()->getSize());
        EXPECT_FLOAT_EQ(-90.0f, item.getSideLabel()->getRotation());
        EXPECT_EQ(Vector(c.width, 150.0f), item.getBottomLabel()->getSize());
        EXPECT_EQ(Vector(c.width, 20.0f), item.getTitleLabel()->getSize());
    }
    TableItemControlFactory::install(nullptr);
    HistogramGraphTableItem without(3, String(U"Levels"), 300.0f, 256.0f, 100.0f, String(), String());
    EXPECT_EQ(nullptr, without.getGraph());
    without.layoutSubComponents();
}

TEST_F(GraphTableItemTest, TheCurveGraphFillsItsFrameBetweenTheCaptions) {
    RecordingControlFactory factory;
    TableItemControlFactory::install(&factory);
    struct Case {
        const char32_t* title;
        float frameY;
        float frameHeight;
    };
    for (const Case& c : {Case{U"Pressure", 30.0f, 270.0f}, Case{U"", 10.0f, 290.0f}}) {
        BezierGraphTableItem item(4, 40, String(c.title), 320.0f, 320.0f, String(U"In"), String(U"Out"),
                                  Vector(-1.0f, -1.0f), Vector(255.0f, -1.0f), 0.5f, 6.0f, table, nullptr);
        ASSERT_NE(nullptr, item.getGraph());
        EXPECT_EQ(item.getGraphFrame(), factory.lastBezier.area.get());
        EXPECT_EQ(40, factory.lastBezier.id);
        EXPECT_EQ(0x8000, factory.lastBezier.options);
        EXPECT_EQ(table, factory.lastBezier.scrollLockTarget);
        EXPECT_EQ(Vector(255.0f, -1.0f), factory.lastBezier.secondPair);
        item.layoutSubComponents();
        EXPECT_EQ(Vector(20.0f, c.frameY), item.getGraphFrame()->getPosition());
        EXPECT_EQ(Vector(290.0f, c.frameHeight), item.getGraphFrame()->getSize());
        EXPECT_EQ(Vector(0.0f, 0.0f), item.getGraph()->getPosition());
        EXPECT_EQ(item.getGraphFrame()->getSize(), item.getGraph()->getSize());
        EXPECT_EQ(Vector(0.0f, 320.0f), item.getVerticalCaption()->getPosition());
        EXPECT_EQ(Vector(320.0f, 320.0f), item.getVerticalCaption()->getSize());
        EXPECT_FLOAT_EQ(-90.0f, item.getVerticalCaption()->getRotation());
        EXPECT_EQ(Vector(320.0f, 320.0f), item.getHorizontalCaption()->getSize());
    }
}

}  // namespace
}  // namespace brelo::test
