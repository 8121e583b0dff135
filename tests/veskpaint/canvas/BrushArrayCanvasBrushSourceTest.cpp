#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "brelo/io/File.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/canvas/BrushArrayCanvasBrushSource.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

// The brush model's current brush of each kind is the one the screen's tools draw with, and a
// change of it reaches the next stroke.
TEST(BrushArrayCanvasBrushSourceTest, TheChosenBrushIsTheBrushModelsCurrentOne) {
    char pattern[] = "/tmp/canvas-brush-source-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    brelo::File folder(brelo::String::fromUtf8Text(pattern));
    {
        BrushArrayManager brushes(folder);
        brushes.initialize();
        BrushArrayCanvasBrushSource source(&brushes);
        for (int16_t kind : {BrushTool::kKindBrush, BrushTool::kKindEraser, BrushTool::kKindSmudge,
                             BrushTool::kKindBlur}) {
            const BrushParameterSubChunk* chosen = source.getChosenBrush(kind);
            ASSERT_NE(chosen, nullptr) << kind;
            EXPECT_EQ(chosen->BrushId, brushes.getCurrentBrushId(kind)) << kind;
        }
        const int32_t other = brushes.getBrushList(BrushArrayManager::kListBuiltIn, BrushTool::kKindBrush)[5]->BrushId;
        brushes.setCurrentBrushId(BrushTool::kKindBrush, other);
        ASSERT_NE(source.getChosenBrush(BrushTool::kKindBrush), nullptr);
        EXPECT_EQ(source.getChosenBrush(BrushTool::kKindBrush)->BrushId, other);
    }
    BrushArrayCanvasBrushSource none(nullptr);
    EXPECT_EQ(none.getChosenBrush(BrushTool::kKindBrush), nullptr);
    folder.remove();
}

}  // namespace
}  // namespace veskpaint
