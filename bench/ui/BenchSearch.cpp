// Filtering 10,000 search texts on one keystroke through the search window against a plain
// loop of substring tests over the same texts (goal: at most 2 times slower).
#include <benchmark/benchmark.h>

#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/window/SearchWindow.h"

namespace {

constexpr int kItemCount = 10000;

const char32_t* const kWords[] = {U"soft", U"hard", U"pen", U"pencil", U"ink", U"brush", U"air", U"water",
                                  U"marker", U"crayon", U"round", U"flat", U"textured", U"dry", U"wet"};

brelo::String textOf(int id) {
    const int count = static_cast<int>(std::size(kWords));
    std::u32string text = kWords[id % count];
    text += U' ';
    text += kWords[(id / count) % count];
    text += U' ';
    text += std::u32string(U"no.") + brelo::String::fromInt(id);
    return brelo::String(text);
}

class BenchSearchWindow : public brelo::SearchWindow {
public:
    BenchSearchWindow() : SearchWindow(nullptr, nullptr, 300.0f, std::numeric_limits<float>::infinity()) {}

    void showResults(std::vector<int> ids) override { shown = ids.size(); }
    std::vector<int> getAllItemIds() override {
        std::vector<int> ids(kItemCount);
        for (int i = 0; i < kItemCount; ++i) {
            ids[static_cast<size_t>(i)] = i;
        }
        return ids;
    }
    std::unordered_map<int, brelo::String> getSearchTexts() override {
        std::unordered_map<int, brelo::String> texts;
        for (int i = 0; i < kItemCount; ++i) {
            texts.emplace(i, textOf(i));
        }
        return texts;
    }

    size_t shown = 0;
};

const brelo::String kQuery(U"Soft pen");

void BM_SearchWindowFilter(benchmark::State& state) {
    BenchSearchWindow window;
    window.reload();
    for (auto _ : state) {
        std::vector<int> ids = window.search(kQuery);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_SearchWindowFilter)->Unit(benchmark::kMicrosecond);

void BM_PlainSubstringLoop(benchmark::State& state) {
    std::vector<brelo::String> texts;
    for (int i = 0; i < kItemCount; ++i) {
        texts.push_back(textOf(i));
    }
    const std::vector<brelo::String> words = brelo::SearchWindow::splitQuery(kQuery);
    for (auto _ : state) {
        std::vector<int> ids;
        for (int i = 0; i < kItemCount; ++i) {
            for (const brelo::String& word : words) {
                if (texts[static_cast<size_t>(i)].find(word) != brelo::String::npos) {
                    ids.push_back(i);
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_PlainSubstringLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
