#include <GLES2/gl2.h>

#include <stdexcept>
#include <vector>

#include "brelo/component/UiBlendScope.h"
#include "brelo/geometry/BezierCubic.h"
#include "brelo/sprite/GradationDrawer.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

constexpr Color kBlack(0, 0, 0, 255);
constexpr Color kWhite(255, 255, 255, 255);

GradationNode node(const Color& color, float position, int32_t id = -1, uint32_t flag = 0) {
    GradationNode n;
    n.color = color;
    n.position = position;
    n.id = id;
    n.flag = flag;
    return n;
}

std::vector<Color> texels(const GradationDrawer& drawer) {
    PlainImageInner<true> image(256, 1, PixelDataFormat::RGBA8bit);
    drawer.fillTextureImage(&image);
    std::vector<Color> out;
    for (int i = 0; i < 256; ++i) {
        out.emplace_back(image.pixels[i * 4], image.pixels[i * 4 + 1], image.pixels[i * 4 + 2],
                         image.pixels[i * 4 + 3]);
    }
    return out;
}

TEST(GradationDrawerTest, LinearAndStepTexelsBetweenTwoNodes) {
    GradationDrawer drawer;
    drawer.addNode(node(kBlack, 0.0f));
    drawer.addNode(node(kWhite, 1.0f));
    std::vector<Color> linear = texels(drawer);
    EXPECT_TRUE(linear[0] == kBlack);
    EXPECT_TRUE(linear[255] == kWhite);
    EXPECT_EQ(128, linear[128].r);
    EXPECT_EQ(255, linear[128].a);

    drawer.setFunctionType(GradationData::Step);
    std::vector<Color> step = texels(drawer);
    EXPECT_TRUE(step[127] == kBlack);
    EXPECT_TRUE(step[128] == kWhite);
}

TEST(GradationDrawerTest, BezierEasesInAndOutSymmetrically) {
    GradationDrawer drawer;
    drawer.addNode(node(kBlack, 0.0f));
    drawer.addNode(node(kWhite, 1.0f));
    const std::vector<Color> linear = texels(drawer);
    drawer.setFunctionType(GradationData::Bezier);
    const std::vector<Color> bezier = texels(drawer);
    // Slower than linear near the ends, faster around the middle.
    EXPECT_LT(bezier[20].r, linear[20].r);
    EXPECT_GT(bezier[235].r, linear[235].r);
    EXPECT_NEAR(127.5, bezier[127].r, 2.0);
    for (int x = 1; x < 255; ++x) {
        EXPECT_NEAR(255 - bezier[x].r, bezier[255 - x].r, 1) << x;
        EXPECT_LE(bezier[x - 1].r, bezier[x].r) << x;
    }
}

// Every Bezier weight follows the framework's curve (0, 0), (0.3, 0), (0.7, 1), (1, 1): x solved by
// its cubic solver, y read off the same curve. A second solver of its own drifted by one weight
// unit at 69 of these 32,895 places.
TEST(GradationDrawerTest, BezierWeightsFollowTheFrameworkCurve) {
    const BezierCubic curve(Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), Vector(0.3f, 0.0f), Vector(0.7f, 1.0f));
    GradationData data;
    data.functionType = GradationData::Bezier;
    int differing = 0;
    for (int32_t b = 1; b <= 255; ++b) {
        for (int32_t x = 0; x <= b; ++x) {
            Vector point;
            curve.evaluate(static_cast<float>(BezierCubic::findParameterForX(
                               static_cast<double>(x) / static_cast<double>(b), static_cast<double>(0.3f))),
                           &point);
            const auto expected = static_cast<uint32_t>(point.y * 65025.0f);
            if (data.getInterpolationWeight(x, 0, b) != expected) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(0, differing);
    // The colour follows the weight.
    const GradationNode from = node(Color(0, 0, 0, 255), 0.0f);
    const GradationNode to = node(Color(255, 255, 255, 55), 1.0f);
    const uint32_t weight = data.getInterpolationWeight(100, 0, 255);
    EXPECT_TRUE(data.interpolateColor(100, from, to) ==
                Color(static_cast<uint8_t>(255 * weight / 65025), static_cast<uint8_t>(255 * weight / 65025),
                      static_cast<uint8_t>(255 * weight / 65025),
                      static_cast<uint8_t>((55 * weight + 255 * (65025 - weight)) / 65025)));
}

TEST(GradationDrawerTest, SingleNodeAndLateFirstNodeFillTheRest) {
    GradationDrawer single;
    single.addNode(node(Color(9, 8, 7, 6), 0.4f));
    for (const Color& c : texels(single)) {
        ASSERT_TRUE(c == Color(9, 8, 7, 6));
    }
    EXPECT_TRUE(single.getColorAt(0.9f) == Color(9, 8, 7, 6));

    GradationDrawer late;
    late.addNode(node(kWhite, 0.5f));
    late.addNode(node(kBlack, 1.0f));
    const std::vector<Color> t = texels(late);
    EXPECT_TRUE(t[126] == kWhite);
    EXPECT_TRUE(t[127] == kWhite);
    EXPECT_LT(t[200].r, 255);
    EXPECT_TRUE(GradationDrawer().getColorAt(0.5f) == Color());
}

TEST(GradationDrawerTest, NodesOutOfOrderGiveTheSortedResultAndStayInOrder) {
    GradationDrawer sorted;
    sorted.addNode(node(kBlack, 0.0f));
    sorted.addNode(node(Color(255, 0, 0, 255), 0.5f));
    sorted.addNode(node(kWhite, 1.0f));
    GradationDrawer shuffled;
    shuffled.addNode(node(kWhite, 1.0f, 3));
    shuffled.addNode(node(kBlack, 0.0f, 1));
    shuffled.addNode(node(Color(255, 0, 0, 255), 0.5f, 2));
    EXPECT_EQ(texels(sorted).size(), texels(shuffled).size());
    const std::vector<Color> a = texels(sorted);
    const std::vector<Color> b = texels(shuffled);
    for (int i = 0; i < 256; ++i) {
        ASSERT_TRUE(a[i] == b[i]) << i;
    }
    for (float p : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
        EXPECT_TRUE(sorted.getColorAt(p) == shuffled.getColorAt(p)) << p;
    }
    EXPECT_EQ(3, shuffled.getNode(0)->id);
    EXPECT_EQ(2, shuffled.getNodeIndexById(2));
    EXPECT_EQ(nullptr, shuffled.findNodeById(9));
}

TEST(GradationDrawerTest, ColourLookupAtNodePositions) {
    GradationDrawer drawer;
    drawer.addNode(node(kBlack, 0.2f));
    drawer.addNode(node(kWhite, 0.6f));
    EXPECT_TRUE(drawer.getColorAt(0.0f) == kBlack);
    EXPECT_TRUE(drawer.getColorAt(0.6f) == kWhite);
    EXPECT_TRUE(drawer.getColorAt(0.99f) == kWhite);
    GradationDrawer close;
    close.addNode(node(kBlack, 0.5f));
    close.addNode(node(kWhite, 0.501f));
    // Both truncate to texel 127: the earlier node wins.
    EXPECT_TRUE(close.getColorAt(0.501f) == kBlack);
}

TEST(GradationDrawerTest, DataComparesColoursPositionsAndFlagsOnly) {
    GradationData a;
    a.nodes = {node(kBlack, 0.0f, 1), node(kWhite, 1.0f, 2, 4)};
    GradationData b = a;
    b.nodes[0].id = 7;
    b.functionType = GradationData::Step;
    EXPECT_TRUE(a == b);
    b.nodes[1].flag = 5;
    EXPECT_FALSE(a == b);
    GradationData mirrored = a;
    mirrored.reverse();
    EXPECT_TRUE(mirrored.nodes[0].color == kWhite);
    EXPECT_EQ(0.0f, mirrored.nodes[0].position);
    mirrored.reverse();
    EXPECT_TRUE(mirrored == a);
    EXPECT_TRUE(a.isSorted());
    GradationData negative;
    negative.nodes = {node(kBlack, -0.1f)};
    EXPECT_FALSE(negative.isSorted());
}

TEST(GradationDrawerTest, IndexesAreCheckedAndMarksCleared) {
    GradationDrawer drawer;
    drawer.addNode(node(kBlack, 0.0f, -1, 0x13));
    EXPECT_THROW(drawer.setNodeColor(1, kWhite), std::out_of_range);
    EXPECT_THROW(drawer.getNodeFlag(-1), std::out_of_range);
    drawer.clearNodeMarks();
    EXPECT_EQ(0x10u, drawer.getNodeFlag(0));
}

using GradationTextureTest = GlTest;

TEST_F(GradationTextureTest, TextureFollowsTheGradientAndIsReplacedOnlyByChanges) {
    GradationDrawer drawer;
    drawer.addNode(node(kBlack, 0.0f));
    drawer.addNode(node(kWhite, 1.0f));
    Texture* texture = drawer.getTexture();
    {
        TextureScope scope(texture, Texture::Sample);
    }
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getGlName(), 0);
    const std::vector<uint8_t> row = readBoundPixels(0, 0, 256, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(0, row[0]);
    EXPECT_EQ(128, row[128 * 4]);
    EXPECT_EQ(255, row[255 * 4]);

    // A released texture leaves its id's slot empty until the next getTexture; an address or an id
    // compared after that call could belong to the texture made again in the same place.
    TextureManager* manager = state->getTextureManager();
    const int32_t id = texture->getId();
    drawer.setFunctionType(GradationData::Linear);
    drawer.setNodeFlag(0, 0);
    drawer.setNodeId(0, 4);
    EXPECT_NE(nullptr, manager->getTexture(id));
    drawer.setNodeColor(0, Color(1, 1, 1, 255));
    EXPECT_EQ(nullptr, manager->getTexture(id));
    Texture* replaced = drawer.getTexture();
    EXPECT_EQ(replaced, manager->getTexture(replaced->getId()));
}

// The preview bar over the interface's light tile (texture 2 of the manager): a checker of
// two greys, one texel per unit.
class GradationPreviewTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        tilePixels = {200, 200, 200, 255, 100, 100, 100, 255, 100, 100, 100, 255, 200, 200, 200, 255};
        tile = std::make_unique<Texture>(state->getTextureManager(), GradationDrawer::kBackdropTextureIndex,
                                         tilePixels.data(), Vector(2.0f, 2.0f));
        state->getTextureManager()->registerTexture(tile.get());
        // Step: transparent on the left half, opaque blue on the right.
        drawer.setFunctionType(GradationData::Step);
        drawer.addNode(node(Color(0, 0, 0, 0), 0.0f));
        drawer.addNode(node(Color(0, 0, 255, 255), 1.0f));
        drawer.area = Rectangle(8.0f, 8.0f, 40.0f, 16.0f);
        drawer.borderColor = Color(0, 255, 0, 255);
    }

    void TearDown() override {
        state->getTextureManager()->unregisterTexture(GradationDrawer::kBackdropTextureIndex);
        tile.reset();
        SpriteTest::TearDown();
    }

    static uint8_t greyAt(int x, int y) { return ((x - 8) % 2) == ((y - 8) % 2) ? 200 : 100; }

    std::vector<uint8_t> tilePixels;
    std::unique_ptr<Texture> tile;
    GradationDrawer drawer;
};

TEST_F(GradationPreviewTest, BackdropShowsThroughTheGradientInsideTheBorder) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawer.draw(1.0f);
    ASSERT_NE(nullptr, drawer.getBackdrop());
    EXPECT_EQ(Vector(40.0f, 16.0f), drawer.getBackdrop()->getSize());
    for (int x : {10, 11, 20, 25}) {
        for (int y : {12, 13}) {
            SCOPED_TRACE(testing::Message() << "backdrop " << x << "," << y);
            const uint8_t grey = greyAt(x, y);
            EXPECT_TRUE(pixelsNear(pixelAt(x, y), {grey, grey, grey, 255}, 1, 1));
        }
    }
    EXPECT_TRUE(pixelsNear(pixelAt(32, 12), {0, 0, 255, 255}, 1, 1));
    EXPECT_TRUE(pixelsNear(pixelAt(45, 20), {0, 0, 255, 255}, 1, 1));
    // The border runs along the area's edges; nothing lies outside.
    // Lines along pixel edges land on one side or the other of the edge.
    const std::vector<uint8_t> green{0, 255, 0, 255};
    auto onEdge = [&](int x0, int y0, int x1, int y1) { return pixelAt(x0, y0) == green || pixelAt(x1, y1) == green; };
    EXPECT_TRUE(onEdge(7, 16, 8, 16));
    EXPECT_TRUE(onEdge(47, 16, 48, 16));
    EXPECT_TRUE(onEdge(20, 7, 20, 8));
    EXPECT_TRUE(onEdge(20, 23, 20, 24));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 5), {0, 0, 0, 255}, 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(52, 16), {0, 0, 0, 255}, 1, 0));

    // The control's opacity fades backdrop and gradient alike.
    Texture* texture = drawer.getTexture();
    glClear(GL_COLOR_BUFFER_BIT);
    drawer.draw(0.5f);
    EXPECT_EQ(texture, drawer.getTexture());
    EXPECT_TRUE(pixelsNear(pixelAt(10, 12), {100, 100, 100, 255}, 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(32, 12), {50, 50, 177, 255}, 1, 2));
}

TEST_F(GradationPreviewTest, GradientKeepsTheTargetAlphaInsideAnOffscreenPass) {
    UiBlendScope offscreen(UiBlendScope::kModeOffscreen);
    clearWindow();
    drawer.draw(0.5f);
    // Left the gradient is transparent, right half-opaque blue: the alpha is the backdrop's on both.
    const uint8_t backdropAlpha = pixelAt(10, 12)[3];
    EXPECT_GT(backdropAlpha, 0);
    EXPECT_EQ(backdropAlpha, pixelAt(32, 12)[3]);
    EXPECT_EQ(backdropAlpha, pixelAt(45, 20)[3]);
    EXPECT_GT(pixelAt(32, 12)[2], pixelAt(10, 12)[2]);
}

}  // namespace
}  // namespace brelo::test
