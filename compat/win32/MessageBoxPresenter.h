#pragma once

#include <string>
#include <vector>

#include "compat/win32/Types.h"

// What shows MessageBoxW's modal box: the display back end installs one (compat/gtk);
// without one the box is only recorded and answered as tests set it (WindowManager.h).

namespace compat::win32 {

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    // Shows the box modally and returns the button chosen (IDOK, IDCANCEL, IDYES...). 0 when
    // it cannot be shown from this thread: the caller then answers as a headless box does.
    virtual int show(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) = 0;
};

// The buttons of a box of this type (MB_OK...MB_CANCELTRYCONTINUE), left to right, as the
// answers they give; an unknown type has the OK button alone, as Windows shows it.
std::vector<int> getMessageBoxButtons(UINT type);
// The button that has the focus when the box opens (MB_DEFBUTTON2, 3); the first when the
// type has fewer buttons.
int getMessageBoxDefaultButton(UINT type);
// What Escape or the close button answer: Cancel where the box has one, OK on a box with
// OK alone, otherwise 0: the box stays open until a button is chosen.
int getMessageBoxEscapeAnswer(UINT type);

// Null goes back to recorded boxes. The presenter is borrowed and must outlive its use.
void setMessageBoxPresenter(MessageBoxPresenter* presenter);
MessageBoxPresenter* getMessageBoxPresenter();

}  // namespace compat::win32
