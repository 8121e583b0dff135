#include "brelo/engine/Backtrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace brelo {

namespace {

constexpr int kMaxFrames = 128;

struct LoadedModule {
    uintptr_t handle;
    uint64_t base;
    uint32_t size;
    std::string path;
};

struct BacktraceState {
    bool initialized = false;
    // Symbol look-ups and the module list are shared by every capturing thread. A plain
    // standard lock: the framework's own locks raise exceptions, which capture back-traces.
    std::unique_ptr<std::recursive_mutex> moduleLock;
    std::vector<uintptr_t> moduleHandles;
    std::vector<Backtrace::Module> modules;
    int rebuildCount = 0;
};

BacktraceState& state() {
    static BacktraceState instance;
    return instance;
}

std::mutex& lifecycleMutex() {
    static std::mutex mutex;
    return mutex;
}

int collectModule(struct dl_phdr_info* info, size_t, void* data) {
    auto* list = static_cast<std::vector<LoadedModule>*>(data);
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD) {
            continue;
        }
        uint64_t start = info->dlpi_addr + header.p_vaddr;
        low = std::min(low, start);
        high = std::max(high, start + header.p_memsz);
    }
    if (low < high) {
        list->push_back({static_cast<uintptr_t>(info->dlpi_addr), low, static_cast<uint32_t>(high - low),
                         info->dlpi_name != nullptr ? info->dlpi_name : ""});
    }
    return 0;
}

std::string fileNamePart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (path.empty() || slash == std::string::npos) {
        return "(Unknown)";
    }
    return path.substr(slash + 1);
}

std::string symbolName(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) {
        return "(SymFromAddrW failed: 126)";
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

}  // namespace

void Backtrace::initialize() {
    std::lock_guard<std::mutex> guard(lifecycleMutex());
    BacktraceState& s = state();
    if (s.initialized) {
        return;
    }
    s.moduleLock = std::make_unique<std::recursive_mutex>();
    s.initialized = true;
}

void Backtrace::terminate() {
    std::lock_guard<std::mutex> guard(lifecycleMutex());
    BacktraceState& s = state();
    if (!s.initialized) {
        return;
    }
    s.initialized = false;
    s.moduleLock.reset();
    s.moduleHandles.clear();
    s.modules.clear();
}

bool Backtrace::isInitialized() {
    return state().initialized;
}

std::string Backtrace::formatFrame(int index, uint64_t address, const std::string& symbol) {
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "%3d: 0x%016" PRIx64 " ", index, address);
    return prefix + symbol;
}

std::string Backtrace::formatModule(const std::vector<Module>& modules, uint64_t address) {
    // The last module whose base is not above the address; both ends of its range count.
    auto after = std::upper_bound(modules.begin(), modules.end(), address,
                                  [](uint64_t value, const Module& module) { return value < module.base; });
    if (after == modules.begin()) {
        return std::string();
    }
    const Module& module = *(after - 1);
    if (address > module.base + module.size) {
        return std::string();
    }
    char offset[24];
    std::snprintf(offset, sizeof offset, "%" PRIx64, address - module.base);
    return " (" + module.name.toStdString() + "+0x" + offset + ")";
}

void Backtrace::refreshModules() {
    BacktraceState& s = state();
    std::vector<LoadedModule> loaded;
    dl_iterate_phdr(collectModule, &loaded);
    std::vector<uintptr_t> handles;
    handles.reserve(loaded.size());
    for (const LoadedModule& module : loaded) {
        handles.push_back(module.handle);
    }
    if (handles == s.moduleHandles && !s.modules.empty()) {
        return;
    }
    s.moduleHandles = std::move(handles);
    s.modules.clear();
    for (const LoadedModule& module : loaded) {
        std::string path = module.path;
        if (path.empty()) {
            char self[4096];
            ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
            if (length > 0) {
                path.assign(self, static_cast<size_t>(length));
            }
        }
        s.modules.push_back({module.base, module.size, String::fromUtf8Text(fileNamePart(path))});
    }
    std::sort(s.modules.begin(), s.modules.end(),
              [](const Module& a, const Module& b) { return a.base < b.base; });
    ++s.rebuildCount;
}

int Backtrace::getModuleRebuildCount() {
    return state().rebuildCount;
}

void Backtrace::capture(std::vector<std::string>* lines) {
    BacktraceState& s = state();
    if (lines == nullptr || !s.initialized || !s.moduleLock) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(*s.moduleLock);
    refreshModules();
    void* frames[kMaxFrames];
    int count = ::backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) {
        auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(frames[i]));
        lines->push_back(formatFrame(i, address, symbolName(frames[i])) + formatModule(s.modules, address));
    }
}

std::string Backtrace::getText() {
    if (!state().initialized) {
        return std::string();
    }
    std::vector<std::string> lines;
    capture(&lines);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace brelo
