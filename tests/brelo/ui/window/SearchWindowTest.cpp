#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/ui/control/EditField.h"
#include "brelo/ui/window/SearchWindow.h"
#include "brelo/ui/window/SearchWindowListener.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// Ids 1 to 6 with fixed texts; id 7 has none (a broken subclass).
class BrushSearch : public SearchWindow {
public:
    BrushSearch(View* view, WindowLog* log) : SearchWindow(view, nullptr, 240.0f, 200.0f), log(log) {}

    void showResults(std::vector<int> ids) override { shown.push_back(ids); }
    std::vector<int> getAllItemIds() override { return {1, 2, 3, 4, 5, 6, 7}; }
    std::unordered_map<int, String> getSearchTexts() override {
        return {{1, String(U"pen")},          {2, String(U"pencil")},       {3, String(U"soft pencil")},
                {4, String(U"ink pen brush")}, {5, String(U"airbrush")},     {6, String(U"\u6C34\u5F69")}};
    }

    std::vector<std::vector<int>> shown;
    WindowLog* log;
};

class RecordingSearchListener : public SearchWindowListener {
public:
    explicit RecordingSearchListener(WindowLog* log) : log(log) {}
    void onSearchWindowClose(SearchWindow*) override { log->push_back("close"); }
    void onSearchWindowOpen(SearchWindow*) override { log->push_back("open"); }
    void onSearchWindowItemTap(SearchWindow*, TableItem*, const Vector&) override { log->push_back("tap"); }
    WindowLog* log;
};

using SearchWindowTest = WindowTest;

TEST_F(SearchWindowTest, QueriesAreSplitAtBothSpacesAndLowerCased) {
    struct Case {
        std::u32string query;
        std::vector<std::u32string> words;
    };
    const Case cases[] = {
        {U"", {}},
        {U"   ", {}},
        {U"\u3000 \u3000", {}},
        {U"Pen  Brush", {U"pen", U"brush"}},
        {U"pen\u3000ink", {U"pen", U"ink"}},
        {U" pen \u3000 pen ", {U"pen", U"pen"}},
        {U"PENCIL", {U"pencil"}},
    };
    for (const Case& c : cases) {
        std::vector<String> expected;
        for (const std::u32string& word : c.words) {
            expected.push_back(String(word));
        }
        EXPECT_EQ(SearchWindow::splitQuery(String(c.query)), expected) << String(c.query).toUtf8();
    }
}

TEST_F(SearchWindowTest, ResultsAreOrderedByExactnessCountAndPrefix) {
    BrushSearch window(screen.get(), &log);
    window.reload();
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0], (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    struct Case {
        std::u32string query;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {U"", {1, 2, 3, 4, 5, 6, 7}},
        {U" \u3000", {1, 2, 3, 4, 5, 6, 7}},
        // Exact texts first (pencil with two words before pen), then soft pencil with two.
        {U"pen pencil", {2, 1, 3, 4}},
        // An exact text beats one with more words.
        {U"pen ink", {1, 4, 2, 3}},
        // Same count: beginning with a word first, otherwise the default order.
        {U"brush", {4, 5}},
        {U"pencil", {2, 3}},
        {U"PEN", {1, 2, 3, 4}},
        {U"\u6C34", {6}},
        {U"charcoal", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window.search(String(c.query)), c.ids) << String(c.query).toUtf8();
    }
}

TEST_F(SearchWindowTest, OnlyTheSearchFieldFiltersAndTheListenerHearsTheWindow) {
    RecordingSearchListener listener(&log);
    auto made = std::make_unique<BrushSearch>(screen.get(), &log);
    made->setSearchWindowListener(&listener);
    BrushSearch* window = made.get();
    screen->openWindow(std::move(made), 0);
    EXPECT_EQ(log, WindowLog{"open"});
    ASSERT_EQ(window->shown.size(), 1u);
    EditField* field = window->getBottomEditField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getTag(), TableModalBar::kIdBottomEditField);
    EXPECT_TRUE(window->isClosedByOutsideTap());
    EXPECT_EQ(window->getKeyboardAvoidance(), TableModalBar::kAvoidanceMove);

    window->onEditableTextChanged(field, String(U"charcoal"));
    ASSERT_EQ(window->shown.size(), 2u);
    EXPECT_TRUE(window->shown[1].empty());
    EditField other;
    window->onEditableTextChanged(&other, String(U"pen"));
    EXPECT_EQ(window->shown.size(), 2u);
    window->onTableItemTap(nullptr, Vector());
    window->close(false);
    EXPECT_EQ(log, (WindowLog{"open", "tap", "close"}));
}

}  // namespace
}  // namespace brelo::test
