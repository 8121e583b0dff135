#pragma once

#include <string>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint {

// The process's entry: one instance per user, the hand-over of a second start's
// arguments, the start-up and shut-down of the process-wide services, the main window's
// message loop and the error box of every failure that reaches it.
class ProcessEntry {
public:
    static constexpr char32_t kWindowClassName[] = U"VeskPaintWindow";
    static constexpr char32_t kViewClassName[] = U"VeskPaintView";
    // The user model identifier that groups the application's windows (their X class).
    static constexpr char16_t kAppUserModelId[] = u"VeskPaint";
    static constexpr int kExitOutOfMemory = 65539;
    static constexpr int kExitLockFailed = 1;

    // The entry proper: the command line holds the arguments without the program's name.
    // Returns the exit code.
    static int run(const char16_t* commandLine);
    static void startUpProcess();
    static void shutDownProcess() noexcept;
    // The modal error box; the text is also written to standard error.
    static void showFatalErrorMessage(const brelo::String& detail);

    // A command line that CommandLineToArgvW splits back into exactly these arguments.
    static std::u16string quoteArguments(const std::vector<std::u16string>& arguments);
    // The exit status the process can report: a code whose low byte is 0 would read as
    // success, so it becomes 1.
    static int toProcessExitStatus(int code);
};

}  // namespace veskpaint
