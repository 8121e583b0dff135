#pragma once

namespace brelo {

class ThemeValueTable;

// What a theme refill needs of the screen it is made for; the screen view implements it.
class ThemeView {
public:
    virtual ~ThemeView() = default;
    // Whether the screen's own size counts as a large screen.
    virtual bool isLargeScreen() const = 0;
    // Passes the refilled table down to every control of the screen.
    virtual void onThemeChanged(ThemeValueTable* table) = 0;
};

}  // namespace brelo
