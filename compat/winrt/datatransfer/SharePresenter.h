#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compat/win32/Types.h"

// Sharing a file through the desktop's share sheet. The sheet here is the stand-in's own:
// a window of class "Windows.UI.Core.CoreWindow" that is in the foreground while it shows,
// offering the application's share providers and, with a desktop, opening the file's folder
// with the desktop's file manager. What the user does with it comes from a SharePresenter
// (the toolkit with a display) or, without one, from the outcome tests script.

namespace compat::winrt {

inline constexpr const char16_t* kShareSheetClassName = u"Windows.UI.Core.CoreWindow";
// The desktop target that opens the shared file's folder.
inline constexpr const char16_t* kOpenFolderTarget = u"org.freedesktop.FileManager";

// What the user does with an open sheet.
struct ShareOutcome {
    enum class Kind { ChooseProvider, ChooseDesktopTarget, Cancel, NeverShow };
    Kind kind = Kind::Cancel;
    // The provider's tag, or the desktop target's id.
    std::u16string choice;
};

// One open sheet as the presenter sees it.
struct ShareSheetRequest {
    HWND owner = nullptr;
    std::u16string title;
    std::u16string description;
    std::vector<std::u16string> files;
    // (tag, title) of the application's providers, in order.
    std::vector<std::pair<std::u16string, std::u16string>> providers;
};

class SharePresenter {
public:
    virtual ~SharePresenter() = default;
    // Shows the sheet and calls answer exactly once, later, on the calling thread.
    virtual void present(const ShareSheetRequest& request, std::function<void(const ShareOutcome&)> answer) = 0;
};

// Null returns to the scripted outcomes. Borrowed.
void setSharePresenter(SharePresenter* presenter);
// Outcomes of the next sheets without a presenter, in order; with none left a sheet is
// cancelled.
void scriptShareOutcome(const ShareOutcome& outcome);
void clearShareOutcomes();
// The request of the last sheet, for tests.
ShareSheetRequest getLastShareSheetRequest();

}  // namespace compat::winrt
