#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItemEventListener.h"
#include "brelo/ui/window/TableModalBar.h"

namespace brelo {

class SearchWindowListener;

// A settings sheet with a search field under its table: every change of the field's text
// filters and orders the subclass's item ids by the words they match, and the subclass
// redraws its table from the result. Main thread only.
class SearchWindow : public TableModalBar, public TableItemEventListener {
public:
    SearchWindow(View* view, TableModalBarEventListener* listener, float width, float maxTableHeight);
    ~SearchWindow() override;

    void setSearchWindowListener(SearchWindowListener* value) { searchWindowListener = value; }
    SearchWindowListener* getSearchWindowListener() const { return searchWindowListener; }

    // Rebuilds the table from these ids, in this order; the list may be empty.
    virtual void showResults(std::vector<int> itemIds) = 0;
    // Every searchable id in its default order.
    virtual std::vector<int> getAllItemIds() = 0;
    // The search text of each id, in lower case.
    virtual std::unordered_map<int, String> getSearchTexts() = 0;

    // Loads ids and texts from the subclass and shows every id.
    void reload();
    // The ids matching the query's words: exact texts first, then by the number of words
    // found, then texts that begin with a word; ties keep the default order.
    std::vector<int> search(const String& text) const;
    // The query lower-cased and cut at spaces and ideographic spaces, without empty words.
    static std::vector<String> splitQuery(const String& text);
    const std::vector<int>& getShownItemIds() const { return shownItemIds; }

    // Window, control and listener operations.
    void clearEventListeners() override;
    void notifyClose() override;
    void showWindow(int animationType) override;
    void onEditableTextChanged(EditableText* text, const String& value) override;
    void onTableItemTap(TableItem* item, const Vector& position) override;

private:
    SearchWindowListener* searchWindowListener = nullptr;
    std::unordered_map<int, String> searchTexts;
    std::vector<int> shownItemIds;
    std::vector<int> allItemIds;
    // Each id of the default order with its search text (null when it has none), resolved
    // once per reload so that a keystroke reads the texts in order.
    std::vector<std::pair<int, const String*>> searchOrder;
};

}  // namespace brelo
