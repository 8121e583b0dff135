#pragma once

namespace brelo {

class TableModalBar;

// Decides whether a settings sheet may close on done or cancel, and hears its extra button.
class TableModalBarEventListener {
public:
    virtual ~TableModalBarEventListener() = default;

    // True lets the sheet close.
    virtual bool onTableModalBarDone(TableModalBar* bar) { return true; }
    virtual bool onTableModalBarCancel(TableModalBar* bar) { return true; }
    virtual void onTableModalBarExtraButtonTap(TableModalBar* bar) {}
};

}  // namespace brelo
