#pragma once

namespace brelo {

class SearchWindow;
class TableItem;
class Vector;

// Hears a search window open, close and have one of its results tapped.
class SearchWindowListener {
public:
    virtual ~SearchWindowListener() = default;

    virtual void onSearchWindowClose(SearchWindow* window) {}
    virtual void onSearchWindowOpen(SearchWindow* window) {}
    virtual void onSearchWindowItemTap(SearchWindow* window, TableItem* item, const Vector& position) {}
};

}  // namespace brelo
