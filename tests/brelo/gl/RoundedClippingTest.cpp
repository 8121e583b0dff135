#include <vector>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/RoundedClippingScope.h"
#include "tests/brelo/gl/GlTestFixture.h"

namespace brelo::test {
namespace {

class RoundedClippingTest : public GlTest {};

void expectRoundedRectangle(const RoundedRectangle& r, float x, float y, float width, float height, float radius) {
    EXPECT_FLOAT_EQ(r.getPosition().x, x);
    EXPECT_FLOAT_EQ(r.getPosition().y, y);
    EXPECT_FLOAT_EQ(r.getSize().x, width);
    EXPECT_FLOAT_EQ(r.getSize().y, height);
    EXPECT_FLOAT_EQ(r.getRadius(), radius);
}

TEST_F(RoundedClippingTest, ScopesMapToWindowPixelsNestAndRestore) {
    const float viewportHeight = GlTestContext::kPbufferSize;
    state->setScreenScale(2.0f);
    MatrixStackScope matrixScope;
    state->getMatrixStack()->translate(5.0f, 7.0f);
    {
        RoundedClippingScope outer(RoundedRectangle(Vector(2.0f, 3.0f), Vector(10.0f, 4.0f), 2.0f));
        // Origin scaled by the screen and moved by the matrix, y from the bottom.
        expectRoundedRectangle(state->getRoundedClippingRectangles()[0], 9.0f, viewportHeight - 17.0f, 10.0f, 4.0f,
                               4.0f);
        expectRoundedRectangle(state->getRoundedClippingRectangles()[1], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        {
            RoundedClippingScope inner(RoundedRectangle(Vector(0.0f, 0.0f), Vector(6.0f, 6.0f), 1.0f));
            const std::vector<RoundedRectangle> both = state->getRoundedClippingRectangles();
            expectRoundedRectangle(both[0], 5.0f, viewportHeight - 13.0f, 6.0f, 6.0f, 2.0f);
            expectRoundedRectangle(both[1], 9.0f, viewportHeight - 17.0f, 10.0f, 4.0f, 4.0f);
            state->setRoundedClippingRadius(-3.0f);
            EXPECT_FLOAT_EQ(state->getRoundedClippingRadius(), 3.0f);
            {
                // Refused under rotation: the scope must not pop the clip of the block around it.
                MatrixStackScope rotated;
                state->getMatrixStack()->rotate(30.0f);
                RoundedClippingScope refused(RoundedRectangle(Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 0.5f));
                EXPECT_EQ(state->getRoundedClipDepth(), 2u);
            }
            EXPECT_EQ(state->getRoundedClipDepth(), 2u);
        }
        EXPECT_FLOAT_EQ(state->getRoundedClippingRadius(), 4.0f);
    }
    EXPECT_EQ(state->getRoundedClipDepth(), 0u);
    EXPECT_EQ(state->getRoundedClippingRadius(), 0.0f);
    state->setRoundedClippingRadius(5.0f);
    state->popRoundedClipping();
    EXPECT_EQ(state->getRoundedClipDepth(), 0u);
    state->setScreenScale(1.0f);
}

}  // namespace
}  // namespace brelo::test
