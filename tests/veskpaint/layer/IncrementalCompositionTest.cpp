#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/layer/LayerFolderListener.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::Rectangle;

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 24;
constexpr int32_t kSteps = 40;

std::string firstDifference(const Pixels& a, const Pixels& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            const size_t pixel = i / 4;
            return "pixel (" + std::to_string(pixel % kWidth) + ", " + std::to_string(pixel / kWidth) + ") channel " +
                   std::to_string(i % 4) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        }
    }
    return a.size() == b.size() ? "" : "sizes differ";
}

class RegroupVeto : public LayerFolderListener, public brelo::WeakProvider {
public:
    bool getCanRegroupImplicitFolders(LayerFolder*) override { return false; }
};

// After every random edit the canvas composed incrementally equals the same tree composed
// from scratch, with implicit folders and without them.
class IncrementalCompositionTest : public LayerGlTest {
protected:
    void TearDown() override {
        rebuilt.reset();
        vetoed.reset();
        LayerGlTest::TearDown();
    }

    // Fresh copies of the tree: the records and pixels of every layer, and the current layer.
    std::unique_ptr<LayerManager> copyOf(bool veto) {
        auto copy = std::make_unique<LayerManager>();
        copy->initialize(kWidth, kHeight);
        copy->setCanvasBackgroundColor(manager->getCanvasLayer()->getBackgroundColor());
        if (veto) {
            copy->getCanvasLayer()->addLayerFolderListener(vetoListener.getWeak<LayerFolderListener>());
        }
        Layer* current = nullptr;
        copyChildren(manager->getCanvasLayer(), copy->getCanvasLayer(), copy.get(), veto, &current);
        if (current != nullptr) {
            copy->setCurrentLayer(current, false);
        }
        return copy;
    }

    void copyChildren(LayerFolder* from, LayerFolder* to, LayerManager* owner, bool veto, Layer** current) {
        const brelo::Vector size(kWidth, kHeight);
        for (Layer* child : from->getChildren()) {
            std::unique_ptr<Layer> made;
            if (child->isFolder()) {
                auto folder = std::make_unique<LayerFolder>(owner, child->getLayerSubChunk(), size, 1.0f, true);
                if (veto) {
                    folder->addLayerFolderListener(vetoListener.getWeak<LayerFolderListener>());
                }
                copyChildren(static_cast<LayerFolder*>(child), folder.get(), owner, veto, current);
                made = std::move(folder);
            } else {
                made = std::make_unique<Layer>(owner, child->getLayerSubChunk(), kWidth, kHeight, 1.0f, true);
                const Pixels pixels = child->readPixelsTopDown();
                made->writePixelsTopDown(pixels.data());
            }
            if (child == manager->getCurrentLayer()) {
                *current = made.get();
            }
            to->appendChild(std::move(made));
        }
    }

    std::vector<Layer*> plainLayers() {
        std::vector<Layer*> out;
        for (Layer* l : manager->getCanvasLayer()->getDescendants()) {
            if (!l->isFolder()) {
                out.push_back(l);
            }
        }
        return out;
    }

    std::vector<Layer*> allLayers() { return manager->getCanvasLayer()->getDescendants(); }

    std::string edit(std::mt19937& random) {
        const std::vector<Layer*> layers = plainLayers();
        const std::vector<Layer*> nodes = allLayers();
        auto pick = [&random](const std::vector<Layer*>& from) {
            return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
        };
        auto number = [&random](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(random);
        };
        switch (number(0, 6)) {
            case 0: {
                const float x = static_cast<float>(number(-4, kWidth - 2));
                const float y = static_cast<float>(number(-4, kHeight - 2));
                const Rectangle area(x, y, static_cast<float>(number(1, 14)), static_cast<float>(number(1, 12)));
                const Color color(static_cast<uint8_t>(number(0, 255)), static_cast<uint8_t>(number(0, 255)),
                                  static_cast<uint8_t>(number(0, 255)), number(0, 3) == 0 ? 0 : 255);
                Layer* l = pick(layers);
                l->fillColor(area, color);
                return "fill layer " + std::to_string(l->getLayerId()) + " alpha " + std::to_string(color.a);
            }
            case 1: {
                static const float kOpacities[] = {0.0f, 0.5f, 1.0f};
                Layer* l = pick(nodes);
                l->setAlpha(kOpacities[number(0, 2)]);
                return "opacity of " + std::to_string(l->getLayerId()) + " " + std::to_string(l->getAlpha());
            }
            case 2: {
                Layer* l = pick(nodes);
                l->setIsVisible(!l->getIsVisible());
                return "visibility of " + std::to_string(l->getLayerId());
            }
            case 3: {
                static const LayerOperator kOperators[] = {0, 0, 1, 2, 9, 13, 27, 5, 8};
                Layer* l = pick(nodes);
                l->setOperator(kOperators[number(0, 8)]);
                return "operator of " + std::to_string(l->getLayerId()) + " " + std::to_string(l->getOperator());
            }
            case 4: {
                Layer* l = pick(nodes);
                l->setIsClipping(!l->getIsClipping());
                return "clipping of " + std::to_string(l->getLayerId());
            }
            case 5: {
                Layer* l = pick(nodes);
                LayerFolder* parent = l->getParentFolder();
                const int32_t count = static_cast<int32_t>(parent->getChildren().size());
                const int32_t to = number(0, count - 1);
                parent->moveChild(l, to);
                return "move " + std::to_string(l->getLayerId()) + " to " + std::to_string(to);
            }
            default: {
                Layer* l = pick(layers);
                manager->setCurrentLayer(l, false);
                return "current " + std::to_string(l->getLayerId());
            }
        }
    }

    RegroupVeto vetoListener;
    std::unique_ptr<LayerManager> rebuilt;
    std::unique_ptr<LayerManager> vetoed;
};

TEST_F(IncrementalCompositionTest, EveryStepEqualsAFullRecomposition) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        makeManager(kWidth, kHeight);
        manager->setCanvasBackgroundColor(seed == 2 ? Color(255, 255, 255, 0) : Color(230, 240, 250, 255));
        LayerFolder* root = manager->getCanvasLayer();
        for (int i = 0; i < 5; ++i) {
            addLayer(root, {});
        }
        LayerFolder* folder = addFolder(root);
        for (int i = 0; i < 3; ++i) {
            addLayer(folder, {});
        }
        addLayer(root, {});
        for (Layer* l : plainLayers()) {
            l->fillColor(Rectangle(static_cast<float>(l->getLayerId() * 3 % kWidth), 2.0f, 9.0f, 11.0f),
                         Color(static_cast<uint8_t>(l->getLayerId() * 40), 90, 200, 255));
        }
        manager->setCurrentLayer(plainLayers()[2], false);
        for (int32_t step = 0; step < kSteps; ++step) {
            SCOPED_TRACE(step);
            SCOPED_TRACE(edit(random));
            manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
            const Pixels incremental = readCanvas();
            rebuilt = copyOf(false);
            rebuilt->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
            ASSERT_EQ(firstDifference(incremental, rebuilt->getCanvasLayer()->readPixelsTopDown()), "");
            vetoed = copyOf(true);
            vetoed->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
            ASSERT_EQ(firstDifference(incremental, vetoed->getCanvasLayer()->readPixelsTopDown()), "");
        }
    }
}

}  // namespace
}  // namespace veskpaint::test
