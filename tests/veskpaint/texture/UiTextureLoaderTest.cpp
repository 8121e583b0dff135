#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Texture.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/veskpaint/texture/UiTextureTestFixture.h"
#include "veskpaint/texture/UiTextureSeeds.h"

namespace veskpaint::test {
namespace {

using brelo::Texture;

TEST(UiTextureTierTest, TierFollowsDeviceGroupScreenScaleAndTextureLimit) {
    const struct {
        bool tabletGroup;
        float scale;
        int32_t maxTextureSize;
        float textureScale;
        const char* suffix;
    } cases[] = {
        {false, 3.0f, 4096, 3.0f, "_super"},  {false, 2.01f, 2049, 3.0f, "_super"},
        {false, 2.0f, 4096, 2.0f, "_high"},   {false, 3.0f, 2048, 2.0f, "_high"},
        {true, 3.0f, 4096, 2.0f, "_high"},    {true, 4.0f, 16384, 2.0f, "_high"},
        {false, 1.0f, 4096, 1.0f, "_normal"}, {true, 1.0f, 4096, 1.0f, "_normal"},
        {false, 1.5f, 1024, 1.0f, "_normal"}, {true, 1.25f, 1025, 2.0f, "_high"},
        {false, 2.5f, 1024, 1.0f, "_normal"}, {true, 0.5f, 8192, 1.0f, "_normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tabletGroup << " " << c.scale << " " << c.maxTextureSize);
        const UiTextureLoader::Tier tier = UiTextureLoader::chooseTier(c.tabletGroup, c.scale, c.maxTextureSize);
        EXPECT_EQ(c.textureScale, tier.textureScale);
        EXPECT_EQ(c.suffix, brelo::String(tier.suffix).toUtf8());
        EXPECT_EQ(c.textureScale == 3.0f, tier.isSuper);
    }
}

struct Expected {
    std::string name;
    bool resident;
    int32_t mode;
    bool mipmaps;
    bool cpuMipmaps;
    int32_t kind;
};

std::string numbered(const char* pattern, int number) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// The registrations, typed from the table of pictures: runs of numbered names, single
// names, and the two irregular tip lists checked by their modes and a few telling names.
std::map<int32_t, Expected> expectedRegistrations() {
    std::map<int32_t, Expected> rows;
    auto add = [&](int32_t id, const std::string& name, bool resident, int32_t mode, bool mipmaps, bool cpu = false,
                   int32_t kind = 0) { rows[id] = Expected{name, resident, mode, mipmaps, cpu, kind}; };
    auto run = [&](int32_t firstId, const char* pattern, int first, int last, int32_t mode) {
        for (int n = first; n <= last; ++n) {
            add(firstId + n - first, numbered(pattern, n), false, mode, true);
        }
    };
    const char* tier[] = {"parts_tablet", "character", "bg_gray", "bg_gray_dark", "bg_pink"};
    const int32_t tierIds[] = {1, 0, 2, 3, 4};
    for (int k = 0; k < 5; ++k) {
        add(tierIds[k], std::string(tier[k]) + "_normal.png", k != 0, 0, false);
    }
    add(6, "facebook_color_icon_normal.png", false, 0, false);
    add(7, "facebook_white_icon_normal.png", false, 0, false);
    add(8, "twitter_color_icon_normal.png", false, 0, false);
    add(9, "twitter_white_icon_normal.png", false, 0, false);
    add(19, "title_logo_normal.png", false, 0, false);
    add(20, "parts2_normal.png", false, 0, false);
    add(25, "large_view_tutorial_arrow_normal.png", false, 0, false);
    add(26, "large_view_tutorial_flick_normal.png", false, 0, false);
    add(12, "vesk_paint_icon.png", false, 0, false);
    add(13, "brush_qr_icon.png", false, 0, false);
    add(14, "palette_qr_icon.png", false, 0, false);
    add(15, "thumbnail_auto_painter.png", false, 0, false);
    add(16, "thumbnail_qr_code_filter.png", false, 0, false);
    add(17, "thumbnail_background_removal.png", false, 0, false);
    add(18, "thumbnail_watercolor_filter.png", false, 0, false);

    run(203, "brush_pen%02d.png", 1, 2, 1);
    run(205, "brush_air%02d.png", 1, 6, 1);
    run(211, "brush_circle%02d.png", 1, 5, 1);
    run(216, "brush_flat%02d.png", 1, 5, 1);
    for (int32_t id = 221; id <= 251; ++id) {
        add(id, "", false, 2, true);
    }
    rows[221].name = "brush_pen_bleed.png";
    rows[235].name = "brush_stamp_splash.png";
    rows[251].name = "brush_stamp_ppoly5_o.png";
    for (int32_t id = 252; id <= 342; ++id) {
        add(id, "", false, 1, true);
    }
    rows[252].name = "brush_pencil_charcoal.png";
    rows[253].name = "brush_pencil_charcoal.png";
    rows[254].name = "brush_pencil_graphite.png";
    rows[301].name = "brush_pen_fade.png";
    rows[342].name = "brush_stamp_grass7.png";
    for (int32_t id = 343; id <= 436; ++id) {
        add(id, "", false, 3, true, true);
    }
    const int32_t inverted[] = {344, 345, 346, 347, 365};
    for (int32_t id : inverted) {
        rows[id] = Expected{"", false, 2, true, false, 0};
    }
    const int32_t whitened[] = {374, 375, 376, 377, 378, 379, 380, 383, 384, 387, 388, 389,
                                391, 394, 400, 401, 402, 417, 418};
    for (int32_t id : whitened) {
        rows[id] = Expected{"", false, 1, true, false, 0};
    }
    rows[343].name = "brush_color_one_stroke_dragon.dat";
    rows[348].name = "brush_color_pasta01.dat";
    rows[365].name = "one_dot.png";
    rows[374].name = "brush_fur01.png";
    rows[386].name = "brush_color_glitter_heart.dat";
    rows[416].name = "brush_color_grass7.dat";
    rows[436].name = "brush_color_chain08o.dat";

    add(84, "one_dot.png", false, 2, true);
    run(85, "paper_texture_%02d.png", 1, 21, 2);
    run(106, "paper_digital_04_%02d.png", 1, 21, 2);
    run(127, "paper_digital_05_%02d.png", 1, 1, 2);
    run(128, "paper_digital_06_%02d.png", 1, 14, 2);
    run(142, "paper_digital_07_%02d.png", 1, 1, 2);
    run(143, "paper_digital_08_%02d.png", 1, 20, 2);
    run(163, "paper_digital_special_%02d.png", 1, 2, 2);
    run(165, "paper_texture_%02d.png", 22, 25, 2);
    add(170, "one_dot.png", false, 2, true);
    run(171, "blurring_brush_%02d.png", 1, 18, 1);
    run(189, "blurring_circle_%02d.png", 1, 5, 1);
    run(194, "blurring_wave_%02d.png", 1, 3, 1);
    run(197, "blurring_cross_%02d.png", 1, 2, 1);
    run(199, "blurring_radial_%02d.png", 1, 3, 1);

    const char* kinds[] = {"dot", "hori", "vert", "slashr", "slashl", "cross", "crossx", "square", "squarex"};
    const int sizes[] = {4, 6, 8, 12, 16};
    int32_t id = 27;
    for (const char* kind : kinds) {
        for (int size : sizes) {
            add(id++, "pattern_" + std::string(kind) + "_" + std::to_string(size) + ".png", false, 0, false);
        }
    }
    add(72, "pattern_noise_16.png", false, 0, false);
    add(73, "anime_day.dat", false, 0, false, false, 1);
    add(74, "anime_evening.dat", false, 0, false, false, 1);
    add(75, "anime_night.dat", false, 0, false, false, 1);
    run(76, "anime_sparkling%02d.png", 0, 2, 1);
    add(79, "sheer_circle.png", false, 1, true);
    add(80, "sheer_square.png", false, 1, true);
    add(81, "sheer_hex.png", false, 1, true);
    add(82, "sheer_line_thick.png", false, 1, true);
    add(83, "animation_sample.png", false, 0, false);
    return rows;
}

TEST_F(UiTextureTest, RegistrationsMatchThePictureTable) {
    loader->registerTextures(true, true);
    EXPECT_EQ(1.0f, loader->getTextureScale());
    const std::map<int32_t, Expected> expected = expectedRegistrations();
    ASSERT_EQ(428u, expected.size());
    for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
        SCOPED_TRACE(id);
        Texture* texture = manager->getTexture(id);
        const auto row = expected.find(id);
        if (row == expected.end()) {
            EXPECT_EQ(nullptr, texture) << "an id the table leaves empty";
            continue;
        }
        ASSERT_NE(nullptr, texture);
        const Expected& e = row->second;
        if (!e.name.empty()) {
            EXPECT_EQ(e.name, texture->getName().toUtf8());
        }
        EXPECT_EQ(e.resident, texture->hasFlag(Texture::Unmanaged));
        EXPECT_EQ(e.mode, texture->getColorTreatment());
        EXPECT_EQ(e.mipmaps, texture->hasFlag(Texture::UseMipmap));
        EXPECT_EQ(e.cpuMipmaps, texture->hasFlag(Texture::SoftwareMipmap));
        EXPECT_EQ(e.kind, texture->getKind());
    }
    const uint64_t seeds[] = {manager->getTexture(73)->getScrambleSeed(), manager->getTexture(74)->getScrambleSeed(),
                              manager->getTexture(75)->getScrambleSeed()};
    EXPECT_EQ((std::vector<uint64_t>{kAnimeDaySeed, kAnimeEveningSeed, kAnimeNightSeed}),
              std::vector<uint64_t>(seeds, seeds + 3));
    EXPECT_EQ(3u, std::set<uint64_t>(seeds, seeds + 3).size());
    EXPECT_EQ(0u, manager->getTexture(72)->getScrambleSeed());
}

TEST_F(UiTextureTest, OnlyTheRequestedGroupsAreRegistered) {
    loader->registerTextures(false, false);
    EXPECT_EQ(0.0f, loader->getTextureScale());
    for (int32_t id : {0, 1, 12, 18, 26, 84, 203, 436}) {
        EXPECT_EQ(nullptr, manager->getTexture(id)) << id;
    }
    for (int32_t id : {27, 72, 73, 83}) {
        EXPECT_NE(nullptr, manager->getTexture(id)) << id;
    }
    loader->registerTextures(false, true);
    EXPECT_NE(nullptr, manager->getTexture(84));
    EXPECT_NE(nullptr, manager->getTexture(436));
    EXPECT_EQ(nullptr, manager->getTexture(1));
}

TEST_F(UiTextureTest, RegisteringAgainChangesOnlyTheTextureScale) {
    state->setScreenScale(2.0f);
    loader->registerTextures(true, true);
    EXPECT_EQ(2.0f, loader->getTextureScale());
    std::vector<Texture*> before;
    for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
        before.push_back(manager->getTexture(id));
    }
    EXPECT_EQ("parts_tablet_high.png", before[1]->getName().toUtf8());
    EXPECT_EQ("character_high.png", before[0]->getName().toUtf8());

    state->setScreenScale(1.0f);
    loader->registerTextures(true, true);
    EXPECT_EQ(1.0f, loader->getTextureScale());
    for (int32_t id = 0; id < UiTextureLoader::kTextureIdCount; ++id) {
        EXPECT_EQ(before[static_cast<size_t>(id)], manager->getTexture(id)) << id;
    }
    EXPECT_EQ("parts_tablet_high.png", manager->getTexture(1)->getName().toUtf8());
}

TEST_F(UiTextureTest, PatternNamesRunFromTwentySevenAndKeepTakenIds) {
    std::map<int32_t, brelo::String> names;
    names[72] = U"taken";
    UiTextureLoader::collectPatternTextureNames(&names);
    EXPECT_EQ(46u, names.size());
    const std::map<int32_t, std::string> telling = {{27, "pattern_dot_4.png"},     {31, "pattern_dot_16.png"},
                                                    {32, "pattern_hori_4.png"},    {66, "pattern_square_16.png"},
                                                    {71, "pattern_squarex_16.png"}, {72, "taken"}};
    for (const auto& [id, name] : telling) {
        EXPECT_EQ(name, names[id].toUtf8()) << id;
    }
    EXPECT_EQ(27, names.begin()->first);
    EXPECT_EQ(72, names.rbegin()->first);
}

TEST_F(UiTextureTest, PatternImagesLoadByIndexAndBadIndicesLeaveTheImage) {
    brelo::PlainImageInner<true> noise;
    UiTextureLoader::loadPatternImage(4, 9, &noise);
    EXPECT_EQ(48, noise.width);
    EXPECT_EQ(48, noise.height);
    ASSERT_NE(nullptr, noise.pixels);

    // The dot pattern of period 4: rows are kept bottom-up, and the tile repeats every 4.
    brelo::PlainImageInner<true> dots;
    UiTextureLoader::loadPatternImage(0, 0, &dots);
    ASSERT_EQ(48, dots.width);
    for (int y : {0, 4, 44}) {
        for (int x : {1, 5, 45}) {
            EXPECT_EQ(255, dots.pixels[(y * 48 + x) * 4 + 3] | dots.pixels[((y + 1) * 48 + x) * 4 + 3]) << x << "," << y;
        }
    }

    // Only size 16 of the noise pattern exists.
    brelo::PlainImageInner<true> smallNoise;
    try {
        UiTextureLoader::loadPatternImage(0, 9, &smallNoise);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ("Can't load image resource: pattern_noise_4.png", e.getMessage().toUtf8());
    }

    const struct {
        int32_t sizeIndex, kindIndex;
    } bad[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 10}, {100, 100}};
    for (const auto& b : bad) {
        brelo::PlainImageInner<true> untouched;
        UiTextureLoader::loadPatternImage(b.sizeIndex, b.kindIndex, &untouched);
        EXPECT_EQ(nullptr, untouched.pixels) << b.sizeIndex << "," << b.kindIndex;
        EXPECT_EQ(0, untouched.width);
    }
    UiTextureLoader::loadPatternImage(0, 0, nullptr);
}

TEST_F(UiTextureTest, RegisteringReadsNoPicture) {
    DataFolderOpenCounter opens;
    loader->registerTextures(true, true);
    EXPECT_EQ(0, opens.count());
    // The counter sees a real load.
    EXPECT_EQ(48u, manager->getTexture(27)->getWidth());
    EXPECT_GT(opens.count(), 0);
}

}  // namespace
}  // namespace veskpaint::test
