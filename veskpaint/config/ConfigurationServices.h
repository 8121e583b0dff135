#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace veskpaint {

class ConfigurationChunk;
class ConfigurationKeyBindings;

// Services of later subsystems that the configuration's start-up update and list upkeep call.
// Each is installed once, before the configuration is first asked for, by the subsystem that
// owns it; without one the step that needs it does nothing.
class ConfigurationServices {
public:
    // The brush pattern numbers the built-in brushes use.
    using BuiltInBrushPatternNos = std::function<std::set<int32_t>()>;
    // The texture memory a device of this kind starts with, in bytes.
    using TextureMemoryEstimate = std::function<int64_t()>;
    // Sorts the configuration's art lists in the art store's two orderings.
    using ArtInfoOrdering = std::function<void(ConfigurationChunk&)>;
    // Moves account data of the given earlier version into account records; true when it
    // saved the configuration.
    using AccountMigration = std::function<bool(ConfigurationChunk&, int32_t previousVersion)>;

    // The brush arrays' special-pen mode: read it, and switch to the other mode.
    using SpecialPenMode = std::function<bool()>;
    using SwitchSpecialPenMode = std::function<void()>;

    static void setBuiltInBrushPatternNos(BuiltInBrushPatternNos provider);
    static void setTextureMemoryEstimate(TextureMemoryEstimate estimate);
    static void setArtInfoOrdering(ArtInfoOrdering ordering);
    static void setAccountMigration(AccountMigration migration);
    static void setSpecialPenMode(SpecialPenMode mode, SwitchSpecialPenMode switchMode);
    static void setKeyBindings(std::shared_ptr<ConfigurationKeyBindings> bindings);

    // Empty without a provider.
    static std::set<int32_t> getBuiltInBrushPatternNos();
    // False without an estimate; the sizes then keep their values.
    static bool estimateTextureMemory(int64_t& baseSize);
    static void sortArtInfos(ConfigurationChunk& configuration);
    static bool migrateAccounts(ConfigurationChunk& configuration, int32_t previousVersion);
    // False without the brush arrays.
    static bool getSpecialPenMode();
    static void switchSpecialPenMode();
    // Null without the shortcut manager.
    static std::shared_ptr<ConfigurationKeyBindings> getKeyBindings();
};

}  // namespace veskpaint
