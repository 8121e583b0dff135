// Registering the interface's textures and sprite table, against the same number of bare
// texture and sprite registrations read from a flat table: what the picture table's rules
// and cutting cost over writing the entries themselves.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/String.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/texture/BrushTextureSizeSource.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace {

constexpr int32_t kIdCount = veskpaint::UiTextureLoader::kTextureIdCount;

// The brush tables know every tip, as they do in the program.
class AllTipSizes : public veskpaint::BrushTextureSizeSource {
public:
    bool findBrushTextureSize(int32_t textureId, int32_t* size, bool* premultiplied) const override {
        *size = 128 + textureId % 3;
        *premultiplied = textureId % 2 == 0;
        return true;
    }
};

struct TextureRow {
    int32_t id;
    brelo::String name;
    bool unmanaged;
    int32_t treatment;
    bool mipmaps;
    int32_t kind;
    uint64_t seed;
};

struct SpriteRow {
    int32_t id;
    int32_t textureId;
    brelo::SpriteInfo info;
};

struct Context {
    BenchEglContext egl;
    brelo::GlState* state = nullptr;
    brelo::TextureManager* manager = nullptr;
    AllTipSizes sizes;
    std::vector<TextureRow> textures;
    std::vector<SpriteRow> sprites;

    Context() {
        brelo::DeviceInformation::initialize();
        state = brelo::GlState::getInstance();
        manager = state->getTextureManager();
        manager->reserveTextureIds(kIdCount);
        registerWithLoader();
        // The flat table: what the loader wrote, entry by entry.
        for (int32_t id = 0; id < kIdCount; ++id) {
            if (brelo::Texture* t = manager->getTexture(id)) {
                textures.push_back({id, t->getName(), t->hasFlag(brelo::Texture::Unmanaged), t->getColorTreatment(),
                                    t->hasFlag(brelo::Texture::UseMipmap), t->getKind(), t->getScrambleSeed()});
            }
        }
        for (int32_t id = 0; id < brelo::SpriteManager::kInitialSlots; ++id) {
            if (const brelo::SpriteInfo* info = brelo::SpriteManager::getInstance()->getSpriteInfo(id)) {
                sprites.push_back({id, info->texture != nullptr ? info->texture->getId() : -1, *info});
            }
        }
        clear();
    }

    void registerWithLoader() {
        veskpaint::UiTextureLoader* loader = veskpaint::UiTextureLoader::getInstance();
        loader->setBrushTextureSizeSource(&sizes);
        loader->registerTextures(true, true);
        loader->registerSprites(true);
    }

    void clear() {
        veskpaint::UiTextureLoader::destroyInstance();
        brelo::SpriteManager::destroyInstance();
        for (int32_t id = 0; id < kIdCount; ++id) {
            manager->removeResourceTexture(id);
        }
    }
};

Context& context() {
    static Context instance;
    return instance;
}

void BM_RegisterTexturesAndSprites(benchmark::State& run) {
    Context& c = context();
    for (auto _ : run) {
        c.registerWithLoader();
        run.PauseTiming();
        c.clear();
        run.ResumeTiming();
    }
    run.counters["textures"] = static_cast<double>(c.textures.size());
    run.counters["sprites"] = static_cast<double>(c.sprites.size());
}
BENCHMARK(BM_RegisterTexturesAndSprites)->Unit(benchmark::kMicrosecond);

void BM_BareRegistrationsFromFlatTable(benchmark::State& run) {
    Context& c = context();
    for (auto _ : run) {
        for (const TextureRow& row : c.textures) {
            c.manager->createTextureFromResource(row.id, row.name, row.unmanaged, row.treatment, row.mipmaps, row.kind,
                                                 row.seed);
        }
        brelo::SpriteManager* table = brelo::SpriteManager::getInstance();
        for (const SpriteRow& row : c.sprites) {
            const brelo::SpriteInfo& s = row.info;
            table->registerSprite(row.id, c.manager->getTexture(row.textureId), s.x, s.y, s.width, s.height,
                                  s.blendType, s.magFilter, s.minFilter, s.scale);
        }
        run.PauseTiming();
        c.clear();
        run.ResumeTiming();
    }
}
BENCHMARK(BM_BareRegistrationsFromFlatTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
