#include "compat/win32/MessageBoxPresenter.h"

#include <algorithm>
#include <atomic>

#include "compat/win32/Window.h"

namespace compat::win32 {

namespace {

std::atomic<MessageBoxPresenter*> installedPresenter{nullptr};

}  // namespace

std::vector<int> getMessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default: return {IDOK};
    }
}

int getMessageBoxDefaultButton(UINT type) {
    const std::vector<int> buttons = getMessageBoxButtons(type);
    size_t index = 0;
    switch (type & MB_DEFMASK) {
        case MB_DEFBUTTON2: index = 1; break;
        case MB_DEFBUTTON3: index = 2; break;
        default: break;
    }
    return buttons[index < buttons.size() ? index : 0];
}

int getMessageBoxEscapeAnswer(UINT type) {
    const std::vector<int> buttons = getMessageBoxButtons(type);
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) {
        return IDCANCEL;
    }
    return buttons.size() == 1 ? buttons.front() : 0;
}

void setMessageBoxPresenter(MessageBoxPresenter* presenter) {
    installedPresenter.store(presenter);
}

MessageBoxPresenter* getMessageBoxPresenter() {
    return installedPresenter.load();
}

}  // namespace compat::win32
