#include "veskpaint/texture/UiTextureLoader.h"

#include <memory>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ImageDecoder.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/texture/UiTextureSeeds.h"

namespace veskpaint {

using brelo::String;
using brelo::Texture;
using brelo::TextureManager;

namespace {

std::unique_ptr<UiTextureLoader> loaderInstance;

constexpr float kSuperScreenScale = 2.0f;
constexpr int32_t kSuperMaxTextureSize = 2048;
constexpr float kHighScreenScale = 1.0f;
constexpr int32_t kHighMaxTextureSize = 1024;

constexpr const char32_t* kPatternKinds[UiTextureLoader::kPatternKindCount] = {
    U"dot", U"hori", U"vert", U"slashr", U"slashl", U"cross", U"crossx", U"square", U"squarex", U"noise"};
constexpr int32_t kPatternSizes[UiTextureLoader::kPatternSizeCount] = {4, 6, 8, 12, 16};
constexpr int32_t kNoisePatternSize = 16;

constexpr int32_t kPlain = Texture::Resource;
constexpr int32_t kScrambled = Texture::ScrambledResource;

struct TierTexture {
    int32_t id;
    const char32_t* base;
    bool resident;
};

// Id 1's base is the atlas of the device group.
constexpr TierTexture kTierTextures[] = {
    {1, nullptr, false},
    {0, U"character", true},
    {2, U"bg_gray", true},
    {3, U"bg_gray_dark", true},
    {4, U"bg_pink", true},
    {6, U"facebook_color_icon", false},
    {7, U"facebook_white_icon", false},
    {8, U"twitter_color_icon", false},
    {9, U"twitter_white_icon", false},
    {19, U"title_logo", false},
    {20, U"parts2", false},
    {25, U"large_view_tutorial_arrow", false},
    {26, U"large_view_tutorial_flick", false},
};

struct NamedTexture {
    int32_t id;
    const char32_t* name;
};

constexpr NamedTexture kFixedUiTextures[] = {
    {12, U"vesk_paint_icon.png"},           {13, U"brush_qr_icon.png"},
    {14, U"palette_qr_icon.png"},           {15, U"thumbnail_auto_painter.png"},
    {16, U"thumbnail_qr_code_filter.png"},  {17, U"thumbnail_background_removal.png"},
    {18, U"thumbnail_watercolor_filter.png"},
};

// 203..251: tips drawn white with their alpha (mode 1), then tips whose red channel is
// the inverse of their coverage (mode 2).
constexpr const char32_t* kFirstTipNames[] = {
    U"brush_pen01.png",       U"brush_pen02.png",       U"brush_air01.png",       U"brush_air02.png",
    U"brush_air03.png",       U"brush_air04.png",       U"brush_air05.png",       U"brush_air06.png",
    U"brush_circle01.png",    U"brush_circle02.png",    U"brush_circle03.png",    U"brush_circle04.png",
    U"brush_circle05.png",    U"brush_flat01.png",      U"brush_flat02.png",      U"brush_flat03.png",
    U"brush_flat04.png",      U"brush_flat05.png",      U"brush_pen_bleed.png",   U"brush_air_particle.png",
    U"brush_water_bleed.png", U"brush_water_point.png", U"brush_water_real.png",  U"brush_circle_particle.png",
    U"brush_circle_real.png", U"brush_circle_rough.png", U"brush_flat_line.png",  U"brush_flat_real.png",
    U"brush_net1.png",        U"brush_net2.png",        U"brush_air_particle2.png", U"brush_flat_rect.png",
    U"brush_stamp_splash.png", U"brush_stamp_circle.png", U"brush_stamp_flare.png", U"brush_stamp_kira4.png",
    U"brush_stamp_kira6.png", U"brush_stamp_kira8.png", U"brush_stamp_heart.png", U"brush_stamp_star.png",
    U"brush_stamp_star_r.png", U"brush_stamp_poly3.png", U"brush_stamp_poly3b.png", U"brush_stamp_poly5.png",
    U"brush_stamp_poly6.png", U"brush_stamp_pcir_i.png", U"brush_stamp_pcir_o.png", U"brush_stamp_ppoly5_i.png",
    U"brush_stamp_ppoly5_o.png",
};
constexpr int32_t kFirstTipId = 203;
constexpr int32_t kFirstInvertedRedTipId = 221;
static_assert(sizeof(kFirstTipNames) / sizeof(kFirstTipNames[0]) == 252 - kFirstTipId);

// 252..342, mode 1. The charcoal pencil appears twice: ids 252 and 253 carry one picture.
constexpr const char32_t* kSecondTipNames[] = {
    U"brush_pencil_charcoal.png", U"brush_pencil_charcoal.png", U"brush_pencil_graphite.png",
    U"brush_oil_rough.png", U"brush_oil_hair.png", U"brush_oriental_shan_shui.png", U"brush_flat_five_lines.png",
    U"brush_chalk_charcoal.png", U"brush_chalk_pastel_soft.png", U"brush_chalk_pastel_hard.png",
    U"brush_chalk_crayon.png", U"brush_chalk_hard.png", U"brush_net3.png", U"brush_net4.png",
    U"brush_net_rope.png", U"brush_net_flash.png", U"brush_net_wedge.png", U"brush_net_pile.png",
    U"brush_net_speed.png", U"brush_stamp_eighth_note.png", U"brush_stamp_doublet_note.png",
    U"brush_stamp_snow1.png", U"brush_stamp_snow2.png", U"brush_stamp_flower1.png", U"brush_stamp_flower1o.png",
    U"brush_stamp_flower2.png", U"brush_stamp_flower2o.png", U"brush_stamp_flower3.png",
    U"brush_stamp_flower3o.png", U"brush_stamp_flower4.png", U"brush_stamp_flower4o.png",
    U"brush_stamp_flower5.png", U"brush_stamp_flower5o.png", U"brush_stamp_flower6.png",
    U"brush_stamp_flower6o.png", U"brush_stamp_flower7.png", U"brush_stamp_flower7o.png",
    U"brush_stamp_flower8.png", U"brush_stamp_flower8o.png", U"brush_stamp_leaf1.png", U"brush_stamp_leaf1o.png",
    U"brush_stamp_leaf2.png", U"brush_stamp_leaf2o.png", U"brush_stamp_leaf3.png", U"brush_stamp_leaf3o.png",
    U"brush_stamp_leaf4.png", U"brush_stamp_leaf4o.png", U"brush_stamp_leaf5.png", U"brush_stamp_leaf5o.png",
    U"brush_pen_fade.png", U"brush_net_chain.png", U"brush_net_lace.png", U"brush_stamp_feather.png",
    U"brush_stamp_swallowtail.png", U"brush_stamp_spider_net.png", U"brush_stamp_waterwheel.png",
    U"brush_stamp_waterwheel_o.png", U"brush_stamp_gear_wheel01.png", U"brush_stamp_gear_wheel01o.png",
    U"brush_stamp_gear_wheel02.png", U"brush_stamp_gear_wheel02o.png", U"brush_stamp_pinwheel.png",
    U"brush_stamp_pinwheel_o.png", U"brush_stamp_square.png", U"brush_stamp_pentagram1.png",
    U"brush_stamp_pentagram2.png", U"brush_stamp_pentagram3.png", U"brush_stamp_hexagram1.png",
    U"brush_stamp_hexagram2.png", U"brush_stamp_hexagram3.png", U"brush_flat_calligraphy.png",
    U"brush_stamp_kira_diamond.png", U"brush_stamp_kira_diamond_o.png", U"brush_stamp_diamond_real_top.png",
    U"brush_stamp_diamond_real_side.png", U"brush_stamp_diamond_icon.png", U"brush_stamp_queen_crown.png",
    U"brush_stamp_queen_crown_o.png", U"brush_stamp_king_crown.png", U"brush_stamp_king_crown_o.png",
    U"brush_stamp_drop.png", U"brush_stamp_drop_o.png", U"brush_stamp_dragonfly.png",
    U"brush_stamp_dragonfly_o.png", U"brush_stamp_grass1.png", U"brush_stamp_grass2.png",
    U"brush_stamp_grass3.png", U"brush_stamp_grass4.png", U"brush_stamp_grass5.png", U"brush_stamp_grass6.png",
    U"brush_stamp_grass7.png",
};
constexpr int32_t kSecondTipId = 252;
static_assert(sizeof(kSecondTipNames) / sizeof(kSecondTipNames[0]) == 91);

struct ModedTexture {
    const char32_t* name;
    int32_t mode;
};

// 343..436.
constexpr ModedTexture kColorTips[] = {
    {U"brush_color_one_stroke_dragon.dat", 3},
    {U"brush_stamp_cat_footprint_one.png", 2},
    {U"brush_stamp_cat_footprint_one_o.png", 2},
    {U"brush_stamp_cat_footprints_both.png", 2},
    {U"brush_stamp_cat_footprints_both_o.png", 2},
    {U"brush_color_pasta01.dat", 3},
    {U"brush_color_pasta02.dat", 3},
    {U"brush_color_pasta03.dat", 3},
    {U"brush_color_pasta04.dat", 3},
    {U"brush_color_beads.dat", 3},
    {U"brush_color_hose_shading.dat", 3},
    {U"brush_color_rainbow.dat", 3},
    {U"brush_color_glitter01.dat", 3},
    {U"brush_color_glitter02.dat", 3},
    {U"brush_color_glitter03.dat", 3},
    {U"brush_color_glitter04.dat", 3},
    {U"brush_color_glitter05.dat", 3},
    {U"brush_color_glitter06.dat", 3},
    {U"brush_color_bone.dat", 3},
    {U"brush_color_net_rope1.dat", 3},
    {U"brush_color_net_rope2.dat", 3},
    {U"brush_color_ripple_marks.dat", 3},
    {U"one_dot.png", 2},
    {U"brush_color_outline01.dat", 3},
    {U"brush_color_outline02.dat", 3},
    {U"brush_color_outline03.dat", 3},
    {U"brush_color_stitch01.dat", 3},
    {U"brush_color_stitch02.dat", 3},
    {U"brush_color_stitch03.dat", 3},
    {U"brush_color_stitch04.dat", 3},
    {U"brush_color_stitch05.dat", 3},
    {U"brush_fur01.png", 1},
    {U"brush_points01.png", 1},
    {U"brush_points02.png", 1},
    {U"brush_points03.png", 1},
    {U"brush_points04.png", 1},
    {U"brush_chalk01.png", 1},
    {U"brush_chalk02.png", 1},
    {U"brush_color_impressionism01.dat", 3},
    {U"brush_color_impressionism02.dat", 3},
    {U"brush_oil_line_soft.png", 1},
    {U"brush_oil_line_hard.png", 1},
    {U"brush_color_knitting01.dat", 3},
    {U"brush_color_glitter_heart.dat", 3},
    {U"brush_sputtering01.png", 1},
    {U"brush_sputtering02.png", 1},
    {U"brush_gauze01.png", 1},
    {U"brush_color_light01.dat", 3},
    {U"brush_light02.png", 1},
    {U"brush_color_hair_light.dat", 3},
    {U"brush_color_hair_dark.dat", 3},
    {U"brush_pierced.png", 1},
    {U"brush_color_braid_white.dat", 3},
    {U"brush_color_braid_pale.dat", 3},
    {U"brush_color_braid_light.dat", 3},
    {U"brush_color_braid_vivid.dat", 3},
    {U"brush_color_braid_dark.dat", 3},
    {U"brush_clouds01.png", 1},
    {U"brush_clouds02.png", 1},
    {U"brush_clouds03.png", 1},
    {U"brush_color_cube.dat", 3},
    {U"brush_color_fastener.dat", 3},
    {U"brush_color_prism.dat", 3},
    {U"brush_color_three_strand_braid.dat", 3},
    {U"brush_color_three_strand_braid_o.dat", 3},
    {U"brush_color_four_strand_braid.dat", 3},
    {U"brush_color_four_strand_braid_o.dat", 3},
    {U"brush_color_grass1.dat", 3},
    {U"brush_color_grass2.dat", 3},
    {U"brush_color_grass3.dat", 3},
    {U"brush_color_grass4.dat", 3},
    {U"brush_color_grass5.dat", 3},
    {U"brush_color_grass6.dat", 3},
    {U"brush_color_grass7.dat", 3},
    {U"brush_stamp_leaves1.png", 1},
    {U"brush_stamp_leaves2.png", 1},
    {U"brush_color_leaf1.dat", 3},
    {U"brush_color_tree1.dat", 3},
    {U"brush_color_tree2.dat", 3},
    {U"brush_color_trunk1.dat", 3},
    {U"brush_color_chain02.dat", 3},
    {U"brush_color_chain02o.dat", 3},
    {U"brush_color_chain03.dat", 3},
    {U"brush_color_chain03o.dat", 3},
    {U"brush_color_chain04.dat", 3},
    {U"brush_color_chain04o.dat", 3},
    {U"brush_color_chain05.dat", 3},
    {U"brush_color_chain05o.dat", 3},
    {U"brush_color_chain06.dat", 3},
    {U"brush_color_chain06o.dat", 3},
    {U"brush_color_chain07.dat", 3},
    {U"brush_color_chain07o.dat", 3},
    {U"brush_color_chain08.dat", 3},
    {U"brush_color_chain08o.dat", 3},
};
constexpr int32_t kColorTipId = 343;
static_assert(sizeof(kColorTips) / sizeof(kColorTips[0]) == 437 - kColorTipId);

// A numbered run of file names, "<prefix><nn><suffix>" for nn from first to last.
struct NumberedRun {
    int32_t firstId;
    const char* prefix;
    int32_t first;
    int32_t last;
    int32_t mode;
};

constexpr int32_t kFirstPaperId = 85;
constexpr int32_t kFirstBlurId = 171;

// 85..168 (papers, mode 2) and 171..201 (blurs, mode 1); 84 and 170 are the single dot.
constexpr NumberedRun kPaperAndBlurRuns[] = {
    {85, "paper_texture_", 1, 21, 2},
    {106, "paper_digital_04_", 1, 21, 2},
    {127, "paper_digital_05_", 1, 1, 2},
    {128, "paper_digital_06_", 1, 14, 2},
    {142, "paper_digital_07_", 1, 1, 2},
    {143, "paper_digital_08_", 1, 20, 2},
    {163, "paper_digital_special_", 1, 2, 2},
    {165, "paper_texture_", 22, 25, 2},
    {171, "blurring_brush_", 1, 18, 1},
    {189, "blurring_circle_", 1, 5, 1},
    {194, "blurring_wave_", 1, 3, 1},
    {197, "blurring_cross_", 1, 2, 1},
    {199, "blurring_radial_", 1, 3, 1},
};

struct ScrambledSample {
    int32_t id;
    const char32_t* name;
    uint64_t seed;
};

constexpr ScrambledSample kScrambledSamples[] = {
    {73, U"anime_day.dat", kAnimeDaySeed},
    {74, U"anime_evening.dat", kAnimeEveningSeed},
    {75, U"anime_night.dat", kAnimeNightSeed},
};

constexpr NamedTexture kWhitenedSamples[] = {
    {76, U"anime_sparkling00.png"}, {77, U"anime_sparkling01.png"}, {78, U"anime_sparkling02.png"},
    {79, U"sheer_circle.png"},      {80, U"sheer_square.png"},      {81, U"sheer_hex.png"},
    {82, U"sheer_line_thick.png"},
};

void addTexture(TextureManager* manager, int32_t id, const String& name, bool resident, int32_t mode, bool mipmaps,
                int32_t kind, uint64_t seed) {
    manager->createTextureFromResource(id, name, resident, mode, mipmaps, kind, seed);
}

String twoDigits(int32_t number) {
    String text = String::fromInt(number);
    return number < 10 ? String(U"0") + text : text;
}

String patternName(int32_t kindIndex, int32_t size) {
    return String(U"pattern_") + String(kPatternKinds[kindIndex]) + U"_" + String::fromInt(size) + U".png";
}

}  // namespace

UiTextureLoader::~UiTextureLoader() = default;

UiTextureLoader* UiTextureLoader::getInstance() {
    if (!loaderInstance) {
        loaderInstance.reset(new UiTextureLoader());
    }
    return loaderInstance.get();
}

void UiTextureLoader::destroyInstance() { loaderInstance.reset(); }

UiTextureLoader::Tier UiTextureLoader::chooseTier(bool tabletGroup, float screenScale, int32_t maxTextureSize) {
    if (!tabletGroup && screenScale > kSuperScreenScale && maxTextureSize > kSuperMaxTextureSize) {
        return {3.0f, U"_super", true};
    }
    if (screenScale > kHighScreenScale && maxTextureSize > kHighMaxTextureSize) {
        return {2.0f, U"_high", false};
    }
    return {1.0f, U"_normal", false};
}

void UiTextureLoader::registerTextures(bool uiTextures, bool brushTextures) {
    TextureManager* manager = brelo::GlState::getInstance()->getTextureManager();
    if (uiTextures) {
        registerTierTextures(manager);
        for (const NamedTexture& texture : kFixedUiTextures) {
            addTexture(manager, texture.id, texture.name, false, Texture::None, false, kPlain, 0);
        }
    }
    if (brushTextures) {
        registerBrushTextures(manager);
    }
    std::map<int32_t, String> patterns;
    collectPatternTextureNames(&patterns);
    for (const auto& [id, name] : patterns) {
        addTexture(manager, id, name, false, Texture::None, false, kPlain, 0);
    }
    for (const ScrambledSample& sample : kScrambledSamples) {
        addTexture(manager, sample.id, sample.name, false, Texture::None, false, kScrambled, sample.seed);
    }
    for (const NamedTexture& sample : kWhitenedSamples) {
        addTexture(manager, sample.id, sample.name, false, Texture::WhiteWithAlpha, true, kPlain, 0);
    }
    addTexture(manager, 83, U"animation_sample.png", false, Texture::None, false, kPlain, 0);
}

void UiTextureLoader::registerTierTextures(TextureManager* manager) {
    const bool tabletGroup = (brelo::DeviceInformation::getDeviceTypeGroup() & 1) != 0;
    brelo::GlState* state = brelo::GlState::getInstance();
    const Tier tier = chooseTier(tabletGroup, state->getScreenScale(), state->getMaxTextureSize());
    textureScale = tier.textureScale;
    for (const TierTexture& texture : kTierTextures) {
        String name;
        if (texture.base != nullptr) {
            name = String(texture.base) + tier.suffix + U".png";
        } else if (tier.isSuper) {
            // Only the phone atlas has a super tier.
            name = U"parts_phone_super.png";
        } else {
            name = String(tabletGroup ? U"parts_tablet" : U"parts_phone") + tier.suffix + U".png";
        }
        addTexture(manager, texture.id, name, texture.resident, Texture::None, false, kPlain, 0);
    }
}

void UiTextureLoader::registerBrushTextures(TextureManager* manager) {
    int32_t id = kFirstTipId;
    for (const char32_t* name : kFirstTipNames) {
        const int32_t mode = id < kFirstInvertedRedTipId ? Texture::WhiteWithAlpha : Texture::WhiteWithInvertedRedAlpha;
        addTexture(manager, id++, name, false, mode, true, kPlain, 0);
    }
    id = kSecondTipId;
    for (const char32_t* name : kSecondTipNames) {
        addTexture(manager, id++, name, false, Texture::WhiteWithAlpha, true, kPlain, 0);
    }
    id = kColorTipId;
    for (const ModedTexture& tip : kColorTips) {
        const bool cpuMipmaps = tip.mode == Texture::None || tip.mode == Texture::Premultiply;
        const bool isNew = manager->getTexture(id) == nullptr;
        addTexture(manager, id, tip.name, false, tip.mode, !cpuMipmaps, kPlain, 0);
        if (cpuMipmaps && isNew) {
            // Coloured tips keep their colours through the levels only when the levels are
            // averaged here, over the picture's own (possibly premultiplied) pixels.
            Texture* texture = manager->getTexture(id);
            texture->setFlag(Texture::SoftwareMipmap, true);
            texture->setUseMipmap(true);
        }
        ++id;
    }
    for (const NumberedRun& run : kPaperAndBlurRuns) {
        if (run.firstId == kFirstPaperId || run.firstId == kFirstBlurId) {
            // The papers and the blurs each begin with the single dot.
            addTexture(manager, run.firstId - 1, U"one_dot.png", false, Texture::WhiteWithInvertedRedAlpha, true,
                       kPlain, 0);
        }
        id = run.firstId;
        for (int32_t number = run.first; number <= run.last; ++number) {
            addTexture(manager, id++, String(run.prefix) + twoDigits(number) + U".png", false, run.mode, true, kPlain,
                       0);
        }
    }
}

void UiTextureLoader::collectPatternTextureNames(std::map<int32_t, String>* names) {
    int32_t id = kFirstPatternTextureId;
    for (int32_t kind = 0; kind < kPatternKindCount; ++kind) {
        if (kind == kNoisePatternKind) {
            names->emplace(id++, patternName(kind, kNoisePatternSize));
            continue;
        }
        for (int32_t size : kPatternSizes) {
            names->emplace(id++, patternName(kind, size));
        }
    }
}

void UiTextureLoader::loadPatternImage(int32_t sizeIndex, int32_t kindIndex, brelo::PlainImageInner<true>* out) {
    if (sizeIndex < 0 || sizeIndex >= kPatternSizeCount || kindIndex < 0 || kindIndex >= kPatternKindCount ||
        out == nullptr) {
        return;
    }
    int32_t length = 0;
    std::unique_ptr<uint8_t[]> bytes =
        brelo::ImageDecoder::readResourceBytes(patternName(kindIndex, kPatternSizes[sizeIndex]), &length);
    brelo::ImageDecoder::decodeImage(bytes.get(), length, out, true);
}

}  // namespace veskpaint
