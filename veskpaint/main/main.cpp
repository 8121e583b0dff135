// The program: turns the POSIX arguments into the Windows command line the entry splits
// again, runs the entry and reports its exit code as the process's status.

#include <string>
#include <vector>

#include "brelo/ui/window/KeypadPopupWindowFactory.h"
#include "compat/win32/Utf.h"
#include "veskpaint/shell/ProcessEntry.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/title/TitleViewFactory.h"

int main(int argc, char** argv) {
    veskpaint::TitleViewFactory titleViewFactory;
    veskpaint::VeskPaintEngine::installInitialViewFactory(&titleViewFactory);
    // Numeric fields open the framework's keypad when they gain focus.
    brelo::KeypadPopupWindowFactory::install();
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(compat::win32::fromUtf8(argv[i]));
    }
    const std::u16string commandLine = veskpaint::ProcessEntry::quoteArguments(arguments);
    return veskpaint::ProcessEntry::toProcessExitStatus(veskpaint::ProcessEntry::run(commandLine.c_str()));
}
