#include "veskpaint/config/ConfigurationServices.h"

#include "veskpaint/config/ConfigurationKeyBindings.h"

#include <mutex>
#include <utility>

namespace veskpaint {

namespace {

struct Installed {
    std::mutex mutex;
    ConfigurationServices::BuiltInBrushPatternNos builtInBrushPatternNos;
    ConfigurationServices::TextureMemoryEstimate textureMemoryEstimate;
    ConfigurationServices::ArtInfoOrdering artInfoOrdering;
    ConfigurationServices::AccountMigration accountMigration;
    ConfigurationServices::SpecialPenMode specialPenMode;
    ConfigurationServices::SwitchSpecialPenMode switchSpecialPenMode;
    std::shared_ptr<ConfigurationKeyBindings> keyBindings;
};

Installed& installed() {
    static Installed services;
    return services;
}

// A copy taken under the mutex, called outside it: a service may call back into the
// configuration, which other threads may hold while asking for a service.
template <typename Function>
Function take(Function Installed::*member) {
    Installed& services = installed();
    std::lock_guard<std::mutex> guard(services.mutex);
    return services.*member;
}

template <typename Function>
void put(Function Installed::*member, Function function) {
    Installed& services = installed();
    std::lock_guard<std::mutex> guard(services.mutex);
    services.*member = std::move(function);
}

}  // namespace

void ConfigurationServices::setBuiltInBrushPatternNos(BuiltInBrushPatternNos provider) {
    put(&Installed::builtInBrushPatternNos, std::move(provider));
}

void ConfigurationServices::setTextureMemoryEstimate(TextureMemoryEstimate estimate) {
    put(&Installed::textureMemoryEstimate, std::move(estimate));
}

void ConfigurationServices::setArtInfoOrdering(ArtInfoOrdering ordering) {
    put(&Installed::artInfoOrdering, std::move(ordering));
}

void ConfigurationServices::setAccountMigration(AccountMigration migration) {
    put(&Installed::accountMigration, std::move(migration));
}

void ConfigurationServices::setSpecialPenMode(SpecialPenMode mode, SwitchSpecialPenMode switchMode) {
    put(&Installed::specialPenMode, std::move(mode));
    put(&Installed::switchSpecialPenMode, std::move(switchMode));
}

void ConfigurationServices::setKeyBindings(std::shared_ptr<ConfigurationKeyBindings> bindings) {
    put(&Installed::keyBindings, std::move(bindings));
}

bool ConfigurationServices::getSpecialPenMode() {
    const auto mode = take(&Installed::specialPenMode);
    return mode ? mode() : false;
}

void ConfigurationServices::switchSpecialPenMode() {
    if (const auto switchMode = take(&Installed::switchSpecialPenMode)) {
        switchMode();
    }
}

std::shared_ptr<ConfigurationKeyBindings> ConfigurationServices::getKeyBindings() {
    return take(&Installed::keyBindings);
}

std::set<int32_t> ConfigurationServices::getBuiltInBrushPatternNos() {
    const auto provider = take(&Installed::builtInBrushPatternNos);
    return provider ? provider() : std::set<int32_t>();
}

bool ConfigurationServices::estimateTextureMemory(int64_t& baseSize) {
    const auto estimate = take(&Installed::textureMemoryEstimate);
    if (!estimate) {
        return false;
    }
    baseSize = estimate();
    return true;
}

void ConfigurationServices::sortArtInfos(ConfigurationChunk& configuration) {
    if (const auto ordering = take(&Installed::artInfoOrdering)) {
        ordering(configuration);
    }
}

bool ConfigurationServices::migrateAccounts(ConfigurationChunk& configuration, int32_t previousVersion) {
    const auto migration = take(&Installed::accountMigration);
    return migration ? migration(configuration, previousVersion) : false;
}

}  // namespace veskpaint
