#include "compat/winrt/xaml/XamlCall.h"

#include <atomic>
#include <map>
#include <mutex>

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"

namespace {

std::atomic<int32_t> xamlFailure{0};
std::mutex memberFailureMutex;
std::map<std::string, int32_t> memberFailures;

}  // namespace

namespace compat::winrt {

void checkXamlCall(const char* member) {
    if (int32_t code = xamlFailure.load(); code != 0) {
        throw ::winrt::hresult_error(code);
    }
    if (member == nullptr) {
        return;
    }
    int32_t code = 0;
    {
        std::lock_guard<std::mutex> guard(memberFailureMutex);
        if (memberFailures.empty()) {
            return;
        }
        auto found = memberFailures.find(member);
        code = found != memberFailures.end() ? found->second : 0;
    }
    if (code != 0) {
        throw ::winrt::hresult_error(code);
    }
}

void setXamlFailure(int32_t code) {
    xamlFailure = code;
}

void setXamlMemberFailure(const std::string& member, int32_t code) {
    std::lock_guard<std::mutex> guard(memberFailureMutex);
    if (code == 0) {
        memberFailures.erase(member);
    } else {
        memberFailures[member] = code;
    }
}

}  // namespace compat::winrt
