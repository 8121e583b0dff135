#pragma once

#include <cstdint>
#include <unordered_map>

#include "brelo/engine/Color.h"

namespace brelo {

class ThemeView;

// The process-wide look-and-feel values: UI image ids, metrics and colours under integer
// keys whose range tells the kind. Main thread only.
class ThemeValueTable {
public:
    static constexpr int kLastIntegerKey = 99999;
    static constexpr int kFirstMetricKey = 100000;
    static constexpr int kLastMetricKey = 199999;
    static constexpr int kFirstColorKey = 200000;
    static constexpr int kLastColorKey = 299999;
    static constexpr int kDefaultInteger = 1;
    static constexpr float kDefaultMetric = 1.0f;
    // Opaque dark red: a colour asked for under a key of another kind stands out on screen.
    static constexpr uint32_t kDefaultColor = 0xC00000FF;

    ThemeValueTable(const ThemeValueTable&) = delete;
    ThemeValueTable& operator=(const ThemeValueTable&) = delete;

    // Created on first use, filled for variant 0 without a view.
    static ThemeValueTable* getInstance();
    static void destroyInstance();

    // Variants 0 and 1 replace the integers and colours; other variants keep them. The
    // metrics always follow the view's screen class. The view (may be null) is told last.
    void fill(int variant, ThemeView* view);

    // A key of its own kind that is missing throws std::out_of_range.
    int getInt(int key) const;
    float getFloat(int key) const;
    Color& getColor(Color& out, int key) const;
    int getVariant() const { return variant; }

private:
    ThemeValueTable();

    int variant = 0;
    std::unordered_map<int, int> integers;
    std::unordered_map<int, float> metrics;
    std::unordered_map<int, uint32_t> colors;
};

}  // namespace brelo
