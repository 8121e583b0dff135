#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/ui/control/Control.h"
#include "brelo/ui/widget/GridControl.h"
#include "brelo/ui/widget/GridControlEventListener.h"
#include "brelo/ui/widget/GridControlItemListener.h"

namespace brelo::test {

// An item listener over a list of values: each item control carries its value as tag, so
// that the order on screen can be read back. Counts and logs what the grid asks.
class TestGridItems : public GridControlItemListener, public GridControlEventListener {
public:
    explicit TestGridItems(int count, Vector size = Vector(100.0f, 100.0f)) {
        for (int i = 0; i < count; ++i) {
            values.push_back(i);
            sizes.push_back(size);
        }
    }

    int getGridItemCount(GridControl* grid) override { return static_cast<int>(values.size()); }
    Vector getGridItemSize(GridControl* grid, int index) override {
        return index >= 0 && index < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(index)] : Vector();
    }
    std::unique_ptr<Component> createGridItem(GridControl* grid, int index, Component* reusable,
                                              bool placeholder) override {
        if (placeholder) {
            log.push_back("placeholder " + std::to_string(index));
            if (!givePlaceholders) {
                return nullptr;
            }
            auto made = std::make_unique<Control>(-1);
            return made;
        }
        ++requests;
        const int value = index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : -1;
        if (reusable != nullptr) {
            ++reused;
            reusable->setTag(value);
            return nullptr;
        }
        ++created;
        auto made = std::make_unique<Control>(value);
        made->setBackgroundColor(color);
        return made;
    }
    int getGridItemAlignment(GridControl* grid, int index, Component* item) override {
        return index < static_cast<int>(alignments.size()) ? alignments[static_cast<size_t>(index)] : 5;
    }
    void onGridItemRemoved(GridControl* grid, std::unique_ptr<Component>& item) override { ++removed; }
    void onGridItemDragStarted(GridControl* grid, Component* item) override {
        log.push_back("dragStarted " + std::to_string(item->getTag()));
    }
    void onGridItemDragEnded(GridControl* grid, Component* item, bool released) override {
        log.push_back(std::string("dragEnded ") + (released ? "released" : "discarded"));
    }
    void onGridItemMoved(GridControl* grid, int from, int to) override {
        log.push_back("moved " + std::to_string(from) + " " + std::to_string(to));
        const int value = values[static_cast<size_t>(from)];
        values.erase(values.begin() + from);
        values.insert(values.begin() + to, value);
    }
    void onGridItemDropped(GridControl* grid, int start, int end) override {
        log.push_back("dropped " + std::to_string(start) + " " + std::to_string(end));
    }
    void onGridItemHoverStarted(GridControl* grid, int target, int drag) override {
        log.push_back("hoverStarted " + std::to_string(target) + " " + std::to_string(drag));
    }
    void onGridItemHoverEnded(GridControl* grid, int target, int drag) override {
        log.push_back("hoverEnded " + std::to_string(target) + " " + std::to_string(drag));
    }
    void onGridAddRemoveAnimationStarted(GridControl* grid, const std::vector<int>* added,
                                         const std::vector<int>* removedList) override {
        log.push_back("addRemoveStarted");
    }
    void onGridAddRemoveAnimationFinished(GridControl* grid, const std::vector<int>& added,
                                          const std::vector<int>& removedList) override {
        std::string line = "addRemoveFinished +";
        for (int i : added) {
            line += std::to_string(i) + ",";
        }
        line += " -";
        for (int i : removedList) {
            line += std::to_string(i) + ",";
        }
        log.push_back(line);
        // The combined sequence gives way to the new data.
        if (!afterAnimation.empty() || clearAfterAnimation) {
            values = afterAnimation;
            sizes.assign(values.size(), sizes.empty() ? Vector(100.0f, 100.0f) : sizes.front());
        }
    }
    void onGridDropAnimationEnded(GridControl* grid) override { log.push_back("dropAnimationEnded"); }
    void onGridMoveAnimationEnded(GridControl* grid) override { log.push_back("moveAnimationEnded"); }

    // The values the grid shows, read from the item controls in index order.
    static std::vector<int> shownValues(GridControl& grid) {
        std::vector<std::pair<int, int>> shown;
        grid.forEachItem([&](int index, GridControl::ItemInfo*, Component* item) {
            shown.emplace_back(index, item->getTag());
        });
        std::sort(shown.begin(), shown.end());
        std::vector<int> result;
        for (const auto& entry : shown) {
            result.push_back(entry.second);
        }
        return result;
    }
    static std::vector<int> shownIndices(GridControl& grid) {
        std::vector<int> result;
        grid.forEachItem([&](int index, GridControl::ItemInfo*, Component*) { result.push_back(index); });
        std::sort(result.begin(), result.end());
        return result;
    }

    std::vector<int> values;
    std::vector<Vector> sizes;
    std::vector<int> alignments;
    std::vector<int> afterAnimation;
    bool clearAfterAnimation = false;
    bool givePlaceholders = true;
    Color color{255, 255, 255, 255};
    std::vector<std::string> log;
    int requests = 0;
    int created = 0;
    int reused = 0;
    int removed = 0;
};

}  // namespace brelo::test
