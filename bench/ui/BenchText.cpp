// Measuring and wrapping label texts through the text services against HarfBuzz shaping
// the same texts directly, and first and repeated font look-ups over the system's fonts.
#include <benchmark/benchmark.h>
#include <hb.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/TextControlBase.h"
#include "compat/text/CanvasFontFace.h"

namespace {

constexpr int kLabelCount = 1000;
constexpr float kFontSize = 16.0f;
constexpr float kWrapWidth = 160.0f;

std::vector<brelo::String> labelTexts() {
    static const char* const kWords[] = {"Layer", "brush", "opacity", "Export", "canvas", "size", "the",
                                         "selection", "of", "colour", "Gallery", "pressure", "blend", "mode"};
    std::vector<brelo::String> texts;
    uint32_t state = 12345;
    for (int i = 0; i < kLabelCount; ++i) {
        state = state * 1103515245u + 12345u;
        const int words = 1 + static_cast<int>((state >> 16) % 12);
        std::string text;
        for (int w = 0; w < words; ++w) {
            state = state * 1103515245u + 12345u;
            if (w > 0) {
                text += ' ';
            }
            text += kWords[(state >> 16) % (sizeof(kWords) / sizeof(kWords[0]))];
        }
        texts.push_back(brelo::String::fromUtf8Text(text));
    }
    return texts;
}

void prepareServices() {
    brelo::ThreadManager::setMainThread();
    brelo::TextControlBase::initializeTextServices();
}

void BM_MeasureAndWrapLabels(benchmark::State& state) {
    prepareServices();
    const auto texts = labelTexts();
    const brelo::String font("DEFAULT");
    for (auto _ : state) {
        float total = 0;
        for (const auto& text : texts) {
            total += brelo::TextControlBase::getTextDrawingSize(text, font, kFontSize, 0.0f).x;
            std::unordered_map<brelo::String, brelo::Vector> measured;
            const brelo::TextControlBase::MeasureFunction measure = [&](const brelo::String& piece) {
                auto found = measured.find(piece);
                if (found != measured.end()) {
                    return found->second;
                }
                const auto size = brelo::TextControlBase::getTextDrawingSize(piece, font, kFontSize, 0.0f);
                measured.emplace(piece, size);
                return size;
            };
            total += static_cast<float>(brelo::TextControlBase::wrapSegments(text, kWrapWidth, measure).size());
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_MeasureAndWrapLabels)->Unit(benchmark::kMillisecond);

void BM_MeasureLabelsOnly(benchmark::State& state) {
    prepareServices();
    const auto texts = labelTexts();
    const brelo::String font("DEFAULT");
    for (auto _ : state) {
        float total = 0;
        for (const auto& text : texts) {
            total += brelo::TextControlBase::getTextDrawingSize(text, font, kFontSize, 0.0f).x;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}
BENCHMARK(BM_MeasureLabelsOnly)->Unit(benchmark::kMillisecond);

void BM_HarfBuzzShapeDirect(benchmark::State& state) {
    prepareServices();
    const auto texts = labelTexts();
    const auto face = brelo::TextControlBase::getFontFace(brelo::String("DEFAULT"));
    hb_blob_t* blob = hb_blob_create_from_file(face->FilePath().c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face->FileIndex()));
    hb_font_t* font = hb_font_create(hbFace);
    hb_font_set_scale(font, static_cast<int>(kFontSize * 64), static_cast<int>(kFontSize * 64));
    std::vector<std::u16string> units;
    for (const auto& text : texts) {
        units.push_back(text.toUtf16());
    }
    hb_buffer_t* buffer = hb_buffer_create();
    for (auto _ : state) {
        int64_t total = 0;
        for (const auto& text : units) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                                0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                total += positions[i].x_advance;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
}
BENCHMARK(BM_HarfBuzzShapeDirect)->Unit(benchmark::kMillisecond);

void BM_FontLookupFirst(benchmark::State& state) {
    prepareServices();
    for (auto _ : state) {
        brelo::TextControlBase::terminateTextServices();
        brelo::TextControlBase::initializeTextServices();
        benchmark::DoNotOptimize(brelo::TextControlBase::findFont(brelo::String("DEFAULT")));
        benchmark::DoNotOptimize(brelo::TextControlBase::findFont(brelo::String("DejaVuSerif-Bold")));
    }
}
BENCHMARK(BM_FontLookupFirst)->Unit(benchmark::kMicrosecond);

void BM_FontLookupRepeated(benchmark::State& state) {
    prepareServices();
    brelo::TextControlBase::findFont(brelo::String("DEFAULT"));
    brelo::TextControlBase::findFont(brelo::String("DejaVuSerif-Bold"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(brelo::TextControlBase::findFont(brelo::String("DEFAULT")));
        benchmark::DoNotOptimize(brelo::TextControlBase::findFont(brelo::String("DejaVuSerif-Bold")));
    }
}
BENCHMARK(BM_FontLookupRepeated)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
