#include "brelo/engine/FinallyScope.h"

#include <cinttypes>
#include <cstdio>

namespace brelo {

String FinallyScopeBase::describeAddress(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%016" PRIx64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)));
    return String(buffer);
}

String FinallyScopeBase::describeScope(const FinallyScopeBase* scope) {
    return scope != nullptr ? scope->toString() : String(U"nullptr");
}

}  // namespace brelo
