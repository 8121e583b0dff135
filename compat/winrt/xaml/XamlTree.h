#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/Types.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTypes.h"

// The XAML stand-in's own machinery, shared by its classes and nobody else: the islands'
// records and messages, events, the layout pass, the text box's template, focus and
// editing.

namespace compat::winrt {

class XamlIslandPresenter;

namespace xamltree {

using namespace ::winrt::Windows::UI::Xaml;
using compat::winrt::XamlEvent;
using compat::winrt::XamlKind;
using compat::winrt::XamlNode;
using ::winrt::Windows::Foundation::Size;
using ::winrt::Windows::System::VirtualKey;

inline constexpr const char16_t* kIslandClassName = u"DesktopWindowXamlSource";

extern std::atomic<compat::winrt::XamlIslandPresenter*> islandPresenter;
extern std::atomic<bool> templateHasScrollViewer;
extern std::atomic<int64_t> nextEventToken;

// What an island knows besides its window: its content, the events its next message
// delivers, and which of its elements has the focus.
struct QueuedEvent {
    std::shared_ptr<XamlNode> node;
    XamlEvent event;
    Size previous;
    Size current;
};

struct IslandRecord {
    std::shared_ptr<XamlNode> content;
    std::vector<QueuedEvent> queue;
    bool layoutDirty = false;
    bool posted = false;
    std::weak_ptr<XamlNode> focused;
    std::weak_ptr<XamlNode> lastFocused;
};

// Islands live on their host's thread, as the runtime's do; the map itself may be read
// from any thread.
extern std::mutex islandMutex;
extern std::map<HWND, IslandRecord> islandRecords;

XamlNode& nodeOf(const std::shared_ptr<XamlNode>& node, const char* member);
IslandRecord* findIsland(HWND island);
void changed(XamlNode& node);
void removeHandler(const std::shared_ptr<XamlNode>& node, const ::winrt::event_token& token) noexcept;
void clampScrollOffsets(XamlNode& viewer);
Size measureNode(XamlNode& node, Size available);
std::shared_ptr<XamlNode> makeNode(XamlKind kind, const char* member);
void adopt(XamlNode& parent, const std::shared_ptr<XamlNode>& child);
void dispatchIsland(HWND island);
void registerIslandClass();
void dropFocus(const std::shared_ptr<XamlNode>& node);
bool focusNode(const std::shared_ptr<XamlNode>& node, FocusState state);
int32_t clampIndex(int32_t value, size_t length);
void changeSelection(const std::shared_ptr<XamlNode>& node, int32_t start, int32_t length);
bool changeText(const std::shared_ptr<XamlNode>& node, std::u16string text, int32_t start, int32_t length,
                bool fromCode);
std::u16string boxLineBreaks(std::u16string_view text);

template <class Args>
void raise(const std::shared_ptr<XamlNode>& node, XamlEvent event, const Args& args) {
    // A copy: handlers may add and remove handlers while they run.
    std::vector<compat::winrt::XamlHandler> matching;
    for (const compat::winrt::XamlHandler& handler : node->handlers) {
        if (handler.event == event) {
            matching.push_back(handler);
        }
    }
    for (const compat::winrt::XamlHandler& handler : matching) {
        handler.call(node, &args);
    }
}

template <class Sender, class Args, class Handler>
::winrt::event_token addHandler(const std::shared_ptr<XamlNode>& node, const char* member, XamlEvent event,
                              const Handler& handler) {
    XamlNode& target = nodeOf(node, member);
    if (!handler) {
        throw ::winrt::hresult_error(E_INVALIDARG);
    }
    int64_t token = ++nextEventToken;
    target.handlers.push_back(compat::winrt::XamlHandler{
        token, event, [handler](const std::shared_ptr<XamlNode>& sender, const void* args) {
            handler(::winrt::Windows::Foundation::IInspectable(sender).try_as<Sender>(), *static_cast<const Args*>(args));
        }});
    return ::winrt::event_token{token};
}

}  // namespace xamltree

}  // namespace compat::winrt
