#include "brelo/ui/window/SearchWindow.h"

#include <algorithm>
#include <utility>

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
    if (words.empty()) {
        return allItemIds;
    }
    // Scores are computed once per query, in the default order, before the sort compares
    // them; ids without a matching word end up cut from the end, so they are left out first.
    std::vector<std::pair<Score, int>> matched;
    for (const auto& [id, searchText] : searchOrder) {
        // An id the subclass gave no search text matches nothing.
        if (searchText == nullptr) {
            continue;
        }
        Score score;
        for (const String& word : words) {
            // The first occurrence tells all three: found, at the start, the whole text.
            const size_t at = searchText->find(word);
            if (at == String::npos) {
                continue;
            }
            ++score.count;
            if (at == 0) {
                score.prefix = true;
                score.exact = score.exact || searchText->size() == word.size();
            }
        }
        if (score.count > 0) {
            matched.emplace_back(score, id);
        }
    }
    std::stable_sort(matched.begin(), matched.end(), [](const auto& a, const auto& b) {
        if (a.first.exact != b.first.exact) {
            return a.first.exact;
        }
        if (a.first.count != b.first.count) {
            return a.first.count > b.first.count;
        }
        return a.first.prefix && !b.first.prefix;
    });
    std::vector<int> result;
    result.reserve(matched.size());
    for (const auto& entry : matched) {
        result.push_back(entry.second);
    }
    return result;
}

void SearchWindow::reload() {
    updateLayout();
    allItemIds = getAllItemIds();
    shownItemIds = allItemIds;
    searchTexts = getSearchTexts();
    searchOrder.clear();
    searchOrder.reserve(allItemIds.size());
    for (int id : allItemIds) {
        auto it = searchTexts.find(id);
        searchOrder.emplace_back(id, it != searchTexts.end() ? &it->second : nullptr);
    }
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
