#include "brelo/ui/window/SearchWindow.h"

#include <algorithm>

#include "brelo/gl/GlState.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/window/SearchWindowListener.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr char32_t kSpace = U'\u0020';
constexpr char32_t kIdeographicSpace = U'\u3000';

struct Score {
    int count = 0;
    bool exact = false;
    bool prefix = false;
};

}  // namespace

SearchWindow::SearchWindow(View* view, TableModalBarEventListener* listener, float width, float maxTableHeight)
    : TableModalBar(view, listener, width, maxTableHeight, kBottomEditField) {
    setTitle(String(U" "));
    setBarButtonMode(kButtonTitleRow);
    setFlag(kFlagOutsideTouch, true);
    setCloseAnimationType(kAnimationFade);
    setKeyboardAvoidance(kAvoidanceMove);
}

SearchWindow::~SearchWindow() = default;

std::vector<String> SearchWindow::splitQuery(const String& text) {
    String s = StringUtil::toLowerCaseForLocale(text, String(U"en-US"));
    std::vector<String> words;
    while (true) {
        const size_t space = s.find(kSpace);
        const size_t ideographic = s.find(kIdeographicSpace);
        if (space == String::npos && ideographic == String::npos) {
            if (!s.empty()) {
                words.push_back(s);
            }
            return words;
        }
        const size_t cut = std::min(space, ideographic);
        if (cut > 0) {
            words.push_back(String(s.substr(0, cut)));
        }
        s = String(s.substr(cut + 1));
    }
}

std::vector<int> SearchWindow::search(const String& text) const {
    const std::vector<String> words = splitQuery(text);
    std::vector<int> result = allItemIds;
    if (words.empty()) {
        return result;
    }
    std::unordered_map<int, Score> scores;
    scores.reserve(searchTexts.size());
    for (const auto& [id, searchText] : searchTexts) {
        Score score;
        for (const String& word : words) {
            if (searchText.find(word) != String::npos) {
                ++score.count;
            }
            if (searchText == word) {
                score.exact = true;
            }
            if (searchText.startsWith(word)) {
                score.prefix = true;
            }
        }
        scores.emplace(id, score);
    }
    // An id the subclass gave no search text matches nothing.
    auto scoreOf = [&scores](int id) {
        auto it = scores.find(id);
        return it != scores.end() ? it->second : Score();
    };
    std::stable_sort(result.begin(), result.end(), [&scoreOf](int a, int b) {
        const Score sa = scoreOf(a);
        const Score sb = scoreOf(b);
        if (sa.exact != sb.exact) {
            return sa.exact;
        }
        if (sa.count != sb.count) {
            return sa.count > sb.count;
        }
        return sa.prefix && !sb.prefix;
    });
    auto firstMiss = std::find_if(result.begin(), result.end(), [&scoreOf](int id) { return scoreOf(id).count == 0; });
    result.erase(firstMiss, result.end());
    return result;
}

void SearchWindow::reload() {
    updateLayout();
    allItemIds = getAllItemIds();
    shownItemIds = allItemIds;
    searchTexts = getSearchTexts();
    showResults(shownItemIds);
}

void SearchWindow::clearEventListeners() {
    TableModalBar::clearEventListeners();
    searchWindowListener = nullptr;
}

void SearchWindow::notifyClose() {
    TableModalBar::notifyClose();
    if (searchWindowListener != nullptr) {
        searchWindowListener->onSearchWindowClose(this);
    }
}

void SearchWindow::showWindow(int animationType) {
    TableModalBar::showWindow(animationType);
    if (searchWindowListener != nullptr) {
        searchWindowListener->onSearchWindowOpen(this);
    }
    reload();
    if (EditField* field = getBottomEditField()) {
        field->startEditing();
    }
}

void SearchWindow::onEditableTextChanged(EditableText* text, const String& value) {
    if (text == nullptr || text != getBottomEditField()) {
        return;
    }
    shownItemIds = search(value);
    showResults(shownItemIds);
    if (GlState* gl = GlState::getInstance()) {
        gl->requestRender(1);
    }
}

void SearchWindow::onTableItemTap(TableItem* item, const Vector& position) {
    if (searchWindowListener != nullptr) {
        searchWindowListener->onSearchWindowItemTap(this, item, position);
    }
}

}  // namespace brelo
