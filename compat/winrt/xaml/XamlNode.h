#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/win32/Types.h"
#include "compat/winrt/UIColor.h"
#include "compat/winrt/xaml/RuntimeObject.h"
#include "compat/winrt/xaml/IVector.h"
#include "compat/winrt/xaml/InputScope.h"
#include "compat/winrt/xaml/VisualStateGroup.h"
#include "compat/winrt/xaml/XamlTypes.h"

// The few Windows Runtime XAML objects the platform layer hosts in XAML islands, as a
// small retained object model: elements with their properties, panels, a progress ring,
// a text block, a progress bar, a border and the editable text box with its template
// (a grid holding its scroll viewer, visual states with colour animations), with a
// measure and layout pass of their own. An island (DesktopWindowXamlSource) is a child
// window of its host; a display back end shows its content natively
// (XamlIslandPresenter), headless the objects are a record that tests read and a text
// box that tests type into (compat::winrt::typeText and its neighbours). Objects are
// references: copies share one object, as projections do. Every call throws
// winrt::hresult_error while a test makes XAML fail (compat::winrt).
//
// Events: text, selection, key, composition and context-menu events are raised
// synchronously by the change that causes them; Loaded, SizeChanged, GotFocus and
// LostFocus are queued on the island and delivered from its window's message (pump the
// thread's queue, or compat::winrt::dispatchXamlEvents), as the runtime raises them
// after its layout pass.

// X11's headers define None as a macro; the runtime's enumerators of that name win here.
#pragma push_macro("None")
#undef None

namespace compat::winrt {

// PropertyValue: a boxed value (no element).
enum class XamlKind { StackPanel, ProgressRing, TextBlock, ProgressBar, Grid, Border, ScrollViewer, TextBox, PropertyValue };

enum class XamlEvent {
    Loaded,
    SizeChanged,
    GotFocus,
    LostFocus,
    KeyDown,
    KeyUp,
    SelectionChanging,
    SelectionChanged,
    ContextMenuOpening,
    BeforeTextChanging,
    TextChanging,
    TextChanged,
    TextCompositionStarted,
    TextCompositionChanged,
    TextCompositionEnded,
};

// One registered handler; args points to the event's argument object.
struct XamlHandler {
    int64_t token;
    XamlEvent event;
    std::function<void(const std::shared_ptr<XamlNode>& sender, const void* args)> call;
};

// Every property of the supported elements; each kind uses its own.
struct XamlNode : std::enable_shared_from_this<XamlNode> {
    XamlKind kind;
    ::winrt::Windows::UI::Xaml::Visibility visibility = ::winrt::Windows::UI::Xaml::Visibility::Visible;
    double width = 0.0;  // NaN: automatic
    double height = 0.0;
    double maxWidth = 0.0;  // infinity: none
    double maxHeight = 0.0;
    ::winrt::Windows::UI::Xaml::Thickness margin;
    ::winrt::Windows::UI::Xaml::Thickness padding;
    ::winrt::Windows::UI::Xaml::Thickness borderThickness;
    ::winrt::Windows::UI::Xaml::HorizontalAlignment horizontalAlignment =
        ::winrt::Windows::UI::Xaml::HorizontalAlignment::Stretch;
    ::winrt::Windows::UI::Xaml::VerticalAlignment verticalAlignment =
        ::winrt::Windows::UI::Xaml::VerticalAlignment::Stretch;
    ::winrt::Windows::UI::Xaml::Controls::Orientation orientation =
        ::winrt::Windows::UI::Xaml::Controls::Orientation::Vertical;
    ::winrt::Windows::UI::Color background;
    ::winrt::Windows::UI::Color foreground;
    double opacity = 1.0;
    ::winrt::Windows::Foundation::IInspectable tag;
    // A boxed value's value.
    uint64_t boxedValue = 0;
    std::vector<std::shared_ptr<XamlNode>> children;
    bool isActive = false;
    std::u16string text;
    int32_t maxLines = 0;
    ::winrt::Windows::UI::Xaml::TextTrimming trimming = ::winrt::Windows::UI::Xaml::TextTrimming::None;
    double fontSize = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    ::winrt::Windows::Foundation::Size desiredSize;
    // The island showing this tree (set on its root), or null.
    HWND island = nullptr;
    // The panel holding this element, or null for a root.
    XamlNode* parent = nullptr;

    // Text box.
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    ::winrt::Windows::UI::Xaml::TextAlignment textAlignment = ::winrt::Windows::UI::Xaml::TextAlignment::Left;
    bool acceptsReturn = false;
    ::winrt::Windows::UI::Xaml::TextWrapping textWrapping = ::winrt::Windows::UI::Xaml::TextWrapping::NoWrap;
    ::winrt::Windows::UI::Xaml::Input::InputScope inputScope{nullptr};
    bool isColorFontEnabled = true;
    bool isEnabled = true;
    std::u16string fontFamily;
    ::winrt::Windows::UI::Text::FontWeight fontWeight;
    ::winrt::Windows::UI::Text::FontStyle fontStyle = ::winrt::Windows::UI::Text::FontStyle::Normal;
    ::winrt::Windows::UI::Xaml::FocusState focusState = ::winrt::Windows::UI::Xaml::FocusState::Unfocused;
    bool pointerOver = false;
    // A running input-method composition: its range in the text.
    bool composing = false;
    int32_t compositionStart = 0;
    int32_t compositionLength = 0;
    // Bumped by every change of text or selection: a change made by a handler supersedes
    // the one whose event it handles.
    uint64_t editGeneration = 0;
    // The template (a grid holding the border element and the scroll viewer), applied at
    // the first layout pass, and its visual state groups.
    std::shared_ptr<XamlNode> templateRoot;
    bool templateHasScrollViewer = true;
    ::winrt::Windows::Foundation::Collections::IVector<::winrt::Windows::UI::Xaml::VisualStateGroup> visualStateGroups{
        nullptr};

    // Scroll viewer.
    double viewportWidth = 0.0;
    double viewportHeight = 0.0;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    double horizontalOffset = 0.0;
    double verticalOffset = 0.0;

    // Layout and events.
    bool loaded = false;
    bool arranged = false;
    ::winrt::Windows::Foundation::Size actualSize;
    std::vector<XamlHandler> handlers;

    explicit XamlNode(XamlKind kind);
    ~XamlNode();
    XamlNode(const XamlNode&) = delete;
    XamlNode& operator=(const XamlNode&) = delete;
};

}  // namespace compat::winrt

#pragma pop_macro("None")
