#include "brelo/engine/ThemeValueTable.h"

#include <array>
#include <memory>

#include "brelo/engine/ThemeView.h"

namespace brelo {

namespace {

constexpr size_t kThemeMapCapacity = 50;

struct ThemeMetric {
    int key;
    float small;
    float large;
};

struct ThemeEntry {
    int key;
    uint32_t variant0;
    uint32_t variant1;
};

constexpr std::array<ThemeMetric, 10> kThemeMetrics{{
    {100001, 44.0f, 56.0f},
    {100002, 32.0f, 56.0f},
    {100003, 10.0f, 10.0f},
    {100004, 2.0f, 2.0f},
    {100005, 32.0f, 32.0f},
    {100006, 12.0f, 12.0f},
    {100007, 32.0f, 32.0f},
    {100008, 3.0f, 3.0f},
    {100009, 8.0f, 8.0f},
    {100010, 4.0f, 4.0f},
}};

// UI image ids; keys 13 and 19 are flags (0, 1 or -1) stored in the same bits.
constexpr std::array<ThemeEntry, 19> kThemeIntegers{{
    {1, 3, 2},
    {2, 482, 473},
    {3, 509, 500},
    {4, 881, 880},
    {5, 226, 215},
    {6, 237, 215},
    {7, 109, 108},
    {8, 111, 110},
    {9, 80, 71},
    {10, 89, 71},
    {11, 862, 861},
    {12, 1059, 1060},
    {13, 1, 0},
    {14, 1882, 1873},
    {15, 1120, 1121},
    {16, 1127, 1128},
    {17, 1972, 1963},
    {18, 1999, 1990},
    {19, static_cast<uint32_t>(-1), 0},
}};

constexpr std::array<ThemeEntry, 33> kThemeColors{{
    {200001, 0xFFFFFFFF, 0x262626FF},
    {200002, 0xC0C0C0FF, 0x858585FF},
    {200003, 0xFF0000FF, 0xFF0000FF},
    {200004, 0x000000FF, 0x000000FF},
    {200005, 0x000000FF, 0x000000FF},
    {200006, 0x808080FF, 0xB0B0B0FF},
    {200007, 0xFFFFFFFF, 0xFFFFFFFF},
    {200008, 0xB0B0B0FF, 0xB0B0B0FF},
    {200009, 0xB2B2B2FF, 0xB2B2B2FF},
    {200010, 0x6EA9F7FF, 0x2268C3FF},
    {200011, 0xA0A0A0FF, 0xA0A0A0FF},
    {200012, 0xA0A0A0FF, 0xD0D0D0FF},
    {200013, 0xFFFFFFFF, 0x2268C3FF},
    {200014, 0x000000FF, 0xFFFFFFFF},
    {200015, 0xFFFFFFFF, 0x808080FF},
    {200016, 0xFFFFFFFF, 0xFFFFFFFF},
    {200017, 0xE8E8E8FF, 0xF8F8F8FF},
    {200018, 0xD5E2F5FF, 0xD5E2F5FF},
    {200019, 0x505050FF, 0x808080FF},
    {200020, 0xFFFFFFFF, 0x396BACFF},
    {200021, 0x26262698, 0xF1F1F1E5},
    {200022, 0x000000CC, 0xFFFFFFE5},
    {200023, 0x000000FF, 0xFFFFFFFF},
    {200024, 0x0000007F, 0xFFFFFF7F},
    {200025, 0x0000004D, 0x00000012},
    {200026, 0xFFFFFF1A, 0x0000000D},
    {200027, 0x000000FF, 0xCCCCCCFF},
    {200028, 0x262626FF, 0xA6A6A6FF},
    {200029, 0x464646FF, 0xE6E6E6FF},
    {200030, 0xB2B2B2FF, 0x808080FF},
    {200031, 0xB2B2B2FF, 0x808080FF},
    {200032, 0x396BACFF, 0x396BACFF},
    {200033, 0xA6A6A6FF, 0xA6A6A6FF},
}};

std::unique_ptr<ThemeValueTable> themeInstance;

}  // namespace

ThemeValueTable::ThemeValueTable()
    : integers(kThemeMapCapacity), metrics(kThemeMapCapacity), colors(kThemeMapCapacity) {}

ThemeValueTable* ThemeValueTable::getInstance() {
    if (!themeInstance) {
        themeInstance.reset(new ThemeValueTable());
        themeInstance->fill(0, nullptr);
    }
    return themeInstance.get();
}

void ThemeValueTable::destroyInstance() {
    themeInstance.reset();
}

void ThemeValueTable::fill(int newVariant, ThemeView* view) {
    variant = newVariant;
    const bool large = view != nullptr && view->isLargeScreen();
    for (const ThemeMetric& metric : kThemeMetrics) {
        metrics[metric.key] = large ? metric.large : metric.small;
    }
    if (newVariant == 0 || newVariant == 1) {
        for (const ThemeEntry& entry : kThemeIntegers) {
            integers[entry.key] = static_cast<int>(newVariant == 0 ? entry.variant0 : entry.variant1);
        }
        for (const ThemeEntry& entry : kThemeColors) {
            colors[entry.key] = newVariant == 0 ? entry.variant0 : entry.variant1;
        }
    }
    if (view != nullptr) {
        view->onThemeChanged(this);
    }
}

int ThemeValueTable::getInt(int key) const {
    if (key > kLastIntegerKey) {
        return kDefaultInteger;
    }
    return integers.at(key);
}

float ThemeValueTable::getFloat(int key) const {
    if (key < kFirstMetricKey || key > kLastMetricKey) {
        return kDefaultMetric;
    }
    return metrics.at(key);
}

Color& ThemeValueTable::getColor(Color& out, int key) const {
    out = Color::fromRgba(key < kFirstColorKey || key > kLastColorKey ? kDefaultColor : colors.at(key));
    return out;
}

}  // namespace brelo
