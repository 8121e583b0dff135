#include "brelo/platform/win32/ComStringScope.h"

#include "compat/win32/Shell.h"

namespace brelo {

ComStringScope::~ComStringScope() {
    if (string != nullptr) {
        CoTaskMemFree(string);
        string = nullptr;
    }
}

}  // namespace brelo
