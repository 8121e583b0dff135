#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/Border.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"
#include "compat/winrt/xaml/Grid.h"
#include "compat/winrt/xaml/InputPane.h"
#include "compat/winrt/xaml/InputScope.h"
#include "compat/winrt/xaml/Panel.h"
#include "compat/winrt/xaml/PropertyValue.h"
#include "compat/winrt/xaml/ScrollViewer.h"
#include "compat/winrt/xaml/StackPanel.h"
#include "compat/winrt/xaml/Storyboard.h"
#include "compat/winrt/xaml/TextBlock.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"
#include "compat/winrt/xaml/VisualState.h"
#include "compat/winrt/xaml/VisualStateManager.h"
#include "compat/winrt/xaml/VisualTreeHelper.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"

namespace {

using namespace winrt::Windows::UI::Xaml;
using winrt::Windows::Foundation::IInspectable;
using winrt::Windows::System::VirtualKey;
using Controls::TextBox;

LRESULT textBoxHolderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Every event of a text box as one line: the event, what it carries, and the box's text
// and selection when it arrived.
class EventLog {
public:
    // The box outlives its handlers; a handler holding the box itself would keep it alive.
    void attach(const TextBox& box) {
        const TextBox* target = &box;
        auto state = [target] {
            return "[" + narrow(target->Text()) + " " + std::to_string(target->SelectionStart()) + "," +
                   std::to_string(target->SelectionLength()) + "]";
        };
        box.Loaded([this](const IInspectable&, const RoutedEventArgs&) { lines.push_back("Loaded"); });
        box.SizeChanged([this](const IInspectable&, const SizeChangedEventArgs& args) {
            lines.push_back("SizeChanged " + std::to_string(static_cast<int>(args.NewSize().Width)) + "x" +
                            std::to_string(static_cast<int>(args.NewSize().Height)));
        });
        box.GotFocus([this](const IInspectable&, const RoutedEventArgs&) { lines.push_back("GotFocus"); });
        box.LostFocus([this](const IInspectable&, const RoutedEventArgs&) { lines.push_back("LostFocus"); });
        box.KeyDown([this](const IInspectable&, const Input::KeyRoutedEventArgs& args) {
            lines.push_back("KeyDown " + std::to_string(static_cast<int>(args.Key())));
            if (args.Key() == handledKey) {
                args.Handled(true);
            }
        });
        box.KeyUp([this](const IInspectable&, const Input::KeyRoutedEventArgs& args) {
            lines.push_back("KeyUp " + std::to_string(static_cast<int>(args.Key())));
        });
        box.BeforeTextChanging([this, state](const TextBox&, const Controls::TextBoxBeforeTextChangingEventArgs& args) {
            lines.push_back("BeforeTextChanging " + narrow(args.NewText()) + " " + state());
            if (args.NewText() == refusedText) {
                args.Cancel(true);
            }
        });
        box.TextChanging([this, state](const TextBox&, const Controls::TextBoxTextChangingEventArgs&) {
            lines.push_back("TextChanging " + state());
        });
        box.TextChanged([this, state](const IInspectable&, const Controls::TextChangedEventArgs&) {
            lines.push_back("TextChanged " + state());
        });
        box.SelectionChanging([this, state](const TextBox&, const Controls::TextBoxSelectionChangingEventArgs& args) {
            lines.push_back("SelectionChanging " + std::to_string(args.SelectionStart()) + "," +
                            std::to_string(args.SelectionLength()) + " " + state());
        });
        box.SelectionChanged([this, state](const IInspectable&, const RoutedEventArgs&) {
            lines.push_back("SelectionChanged " + state());
        });
        box.TextCompositionStarted([this](const TextBox&, const Controls::TextCompositionStartedEventArgs& args) {
            lines.push_back("CompositionStarted " + std::to_string(args.StartIndex()) + "," +
                            std::to_string(args.Length()));
        });
        box.TextCompositionChanged([this](const TextBox&, const Controls::TextCompositionChangedEventArgs& args) {
            lines.push_back("CompositionChanged " + std::to_string(args.StartIndex()) + "," +
                            std::to_string(args.Length()));
        });
        box.TextCompositionEnded([this](const TextBox&, const Controls::TextCompositionEndedEventArgs& args) {
            lines.push_back("CompositionEnded " + std::to_string(args.StartIndex()) + "," +
                            std::to_string(args.Length()));
        });
    }
    std::vector<std::string> take() {
        std::vector<std::string> result;
        result.swap(lines);
        return result;
    }
    static std::string narrow(const std::u16string& text) {
        std::string result;
        for (char16_t unit : text) {
            result += unit == u'\r' ? '|' : unit < 0x80 ? static_cast<char>(unit) : '?';
        }
        return result;
    }

    std::vector<std::string> lines;
    VirtualKey handledKey = VirtualKey::None;
    std::u16string refusedText = u"\x1";
};

class XamlTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = textBoxHolderProcedure;
        windowClass.lpszClassName = u"XamlTextBoxHolder";
        RegisterClassExW(&windowClass);
        holder = CreateWindowExW(0, u"XamlTextBoxHolder", u"holder", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(holder, nullptr);
        border.Child(box);
    }
    void TearDown() override {
        compat::winrt::setXamlFailure(0);
        if (source) {
            source.Close();
        }
        DestroyWindow(holder);
        UnregisterClassW(u"XamlTextBoxHolder", nullptr);
    }
    // Hosts the border in an island of w x h and runs its first layout pass.
    HWND host(int width, int height) {
        source = Hosting::DesktopWindowXamlSource();
        source.AttachToWindow(holder);
        HWND island = source.WindowHandle();
        SetWindowPos(island, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        source.Content(border);
        compat::winrt::dispatchXamlEvents();
        return island;
    }
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }

    HWND holder = nullptr;
    Controls::Border border;
    TextBox box;
    Hosting::DesktopWindowXamlSource source{nullptr};
    EventLog log;
};

TEST_F(XamlTextBoxTest, LayoutEventsComeFromTheIslandsMessageAfterItsLayoutPass) {
    log.attach(box);
    source = Hosting::DesktopWindowXamlSource();
    source.AttachToWindow(holder);
    HWND island = source.WindowHandle();
    SetWindowPos(island, nullptr, 0, 0, 200, 40, SWP_NOZORDER | SWP_NOMOVE);
    source.Content(border);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(Media::VisualTreeHelper::GetChildrenCount(box), 0);
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"SizeChanged 200x40", "Loaded"}));
    EXPECT_EQ(box.ActualWidth(), 200.0);

    SetWindowPos(island, nullptr, 0, 0, 120, 50, SWP_NOZORDER | SWP_NOMOVE);
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"SizeChanged 120x50"}));
    // A one-line box keeps to its line when it does not stretch.
    box.VerticalAlignment(VerticalAlignment::Top);
    pump();
    double line = compat::winrt::kTextBoxDefaultFontSize * compat::winrt::kLineHeightFactor + 5.0 + 6.0 + 2.0;
    EXPECT_FLOAT_EQ(static_cast<float>(box.ActualHeight()), static_cast<float>(line));
    log.take();
    box.Height(8.0);
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"SizeChanged 120x8"}));
}

TEST_F(XamlTextBoxTest, TemplateHoldsTheScrollViewerAndTheColourAnimationsOfItsStates) {
    host(200, 40);
    ASSERT_EQ(Media::VisualTreeHelper::GetChildrenCount(box), 1);
    Controls::Panel root = Media::VisualTreeHelper::GetChild(box, 0).try_as<Controls::Panel>();
    ASSERT_TRUE(root);
    EXPECT_FALSE(Media::VisualTreeHelper::GetChild(box, 0).try_as<Controls::ScrollViewer>());
    Controls::ScrollViewer viewer{nullptr};
    for (uint32_t i = 0; i < root.Children().Size() && !viewer; ++i) {
        viewer = root.Children().GetAt(i).try_as<Controls::ScrollViewer>();
    }
    ASSERT_TRUE(viewer);
    EXPECT_DOUBLE_EQ(viewer.ViewportWidth(), 200.0 - 10.0 - 6.0 - 2.0);

    const winrt::Windows::UI::Color own{255, 10, 20, 30};
    box.Background(Media::SolidColorBrush(own));
    ASSERT_TRUE(box.Focus(FocusState::Programmatic));
    EXPECT_NE(compat::winrt::shownTextBoxBackground(box).B, own.B);

    // What the bridge does at Loaded: the colour timelines of PointerOver and Focused go.
    auto groups = VisualStateManager::GetVisualStateGroups(root);
    ASSERT_GT(groups.Size(), 0u);
    int removed = 0;
    for (uint32_t g = 0; g < groups.Size(); ++g) {
        auto states = groups.GetAt(g).States();
        for (uint32_t s = 0; s < states.Size(); ++s) {
            VisualState state = states.GetAt(s);
            if (state.Name() == u"Normal") {
                EXPECT_FALSE(state.Storyboard());
            }
            if (state.Name() != u"PointerOver" && state.Name() != u"Focused") {
                continue;
            }
            auto timelines = state.Storyboard().Children();
            for (uint32_t t = 0; t < timelines.Size();) {
                std::u16string property = Media::Animation::Storyboard::GetTargetProperty(timelines.GetAt(t));
                if (property == u"Background" || property == u"Foreground" || property == u"RequestedTheme") {
                    timelines.RemoveAt(t);
                    ++removed;
                } else {
                    ++t;
                }
            }
        }
    }
    EXPECT_EQ(removed, 5);
    EXPECT_EQ(compat::winrt::shownTextBoxBackground(box).B, own.B);
    compat::winrt::hoverTextBox(box, true);
    EXPECT_EQ(compat::winrt::shownTextBoxForeground(box).A, 255);
}

TEST_F(XamlTextBoxTest, TemplateWithoutScrollViewer) {
    compat::winrt::setTextBoxTemplateHasScrollViewer(false);
    TextBox bare;
    compat::winrt::setTextBoxTemplateHasScrollViewer(true);
    border.Child(bare);
    host(100, 30);
    Controls::Panel root = Media::VisualTreeHelper::GetChild(bare, 0).try_as<Controls::Panel>();
    ASSERT_TRUE(root);
    for (uint32_t i = 0; i < root.Children().Size(); ++i) {
        EXPECT_FALSE(root.Children().GetAt(i).try_as<Controls::ScrollViewer>());
    }
}

TEST_F(XamlTextBoxTest, TypingRaisesKeyTextAndSelectionEventsInOrder) {
    host(200, 40);
    log.attach(box);
    compat::winrt::typeText(box, u"a");
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "KeyDown 65", "BeforeTextChanging a [ 0,0]", "TextChanging [a 1,0]",
                              "SelectionChanging 1,0 [a 1,0]", "SelectionChanged [a 1,0]", "TextChanged [a 1,0]",
                              "KeyUp 65"}));
    // A refused change leaves text and caret; a handled key puts nothing in.
    log.refusedText = u"ab";
    compat::winrt::typeText(box, u"b");
    EXPECT_EQ(box.Text(), u"a");
    EXPECT_EQ(log.take(), (std::vector<std::string>{"KeyDown 66", "BeforeTextChanging ab [a 1,0]", "KeyUp 66"}));
    log.handledKey = VirtualKey::Tab;
    EXPECT_TRUE(compat::winrt::pressKey(box, VirtualKey::Tab, u'\t'));
    EXPECT_EQ(box.Text(), u"a");
    log.take();
}

TEST_F(XamlTextBoxTest, KeysEditAsThePlatformsBoxDoes) {
    host(200, 40);
    const std::u16string emoji = u"\U0001F600";
    compat::winrt::typeText(box, u"x" + emoji + u"y");
    EXPECT_EQ(box.Text(), u"x" + emoji + u"y");
    EXPECT_EQ(box.SelectionStart(), 4);
    compat::winrt::pressKey(box, VirtualKey::Left);
    compat::winrt::pressKey(box, VirtualKey::Back);
    EXPECT_EQ(box.Text(), u"xy");
    EXPECT_EQ(box.SelectionStart(), 1);
    compat::winrt::pressKey(box, VirtualKey::Enter);
    EXPECT_EQ(box.Text(), u"xy");
    box.AcceptsReturn(true);
    compat::winrt::pressKey(box, VirtualKey::Enter);
    EXPECT_EQ(box.Text(), u"x\ry");
    compat::winrt::pressKey(box, VirtualKey::Delete);
    compat::winrt::pressKey(box, VirtualKey::Home);
    compat::winrt::pressKey(box, VirtualKey::Delete);
    EXPECT_EQ(box.Text(), u"\r");
    compat::winrt::typeText(box, u"p\tq\nr\bs");
    EXPECT_EQ(box.Text(), u"pq\rs\r");
    box.IsEnabled(false);
    compat::winrt::typeText(box, u"z");
    EXPECT_EQ(box.Text(), u"pq\rs\r");
}

TEST_F(XamlTextBoxTest, TextFromCodeMovesTheCaretToTheStartAndAlwaysReportsTheSelection) {
    host(200, 40);
    compat::winrt::typeText(box, u"abc");
    log.attach(box);
    box.Text(u"abcd");
    EXPECT_EQ(log.take(), (std::vector<std::string>{
                              "BeforeTextChanging abcd [abc 3,0]", "TextChanging [abcd 0,0]",
                              "SelectionChanging 0,0 [abcd 0,0]", "SelectionChanged [abcd 0,0]",
                              "TextChanged [abcd 0,0]"}));
    box.Text(u"abcd");
    EXPECT_TRUE(log.take().empty());
    box.Text(u"a\nb\r\nc");
    EXPECT_EQ(box.Text(), u"a\rb\r\rc");
}

TEST_F(XamlTextBoxTest, AChangeMadeByAHandlerSupersedesTheRestOfTheEventsOfTheOneItHandles) {
    host(200, 40);
    compat::winrt::typeText(box, u"ab");
    // A listener puts the former text back while the new one is being reported, then asks
    // for the caret where it was.
    bool restoring = false;
    box.TextChanging([&](const TextBox& sender, const Controls::TextBoxTextChangingEventArgs&) {
        if (!restoring && sender.Text() == u"abc") {
            restoring = true;
            sender.Text(u"ab");
            sender.Select(2, 0);
            restoring = false;
        }
    });
    log.attach(box);
    compat::winrt::typeText(box, u"c");
    EXPECT_EQ(box.Text(), u"ab");
    EXPECT_EQ(box.SelectionStart(), 2);
    std::vector<std::string> lines = log.take();
    // The typed change reports no selection or text change of its own after the restore:
    // only the handlers of its TextChanging that had not run yet see the restored box.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"SelectionChanging 2,0 [ab 0,0]", "SelectionChanged [ab 2,0]",
                                        "TextChanging [ab 2,0]", "KeyUp 67"}));
}

TEST_F(XamlTextBoxTest, ASelectionSetFromASelectionHandlerComesBackThroughTheSameEvents) {
    host(200, 40);
    box.Text(u"hello");
    // As a listener that keeps a pending selection and puts it in when the box reports.
    int pendingStart = 3;
    int changedEvents = 0;
    box.SelectionChanged([&](const IInspectable& sender, const RoutedEventArgs&) {
        ++changedEvents;
        TextBox target = sender.as<TextBox>();
        if (pendingStart >= 0 && target.SelectionStart() != pendingStart) {
            int start = pendingStart;
            pendingStart = -1;
            target.Select(start, 1);
        }
    });
    box.Text(u"world");
    EXPECT_EQ(box.SelectionStart(), 3);
    EXPECT_EQ(box.SelectionLength(), 1);
    EXPECT_EQ(changedEvents, 2);
}

TEST_F(XamlTextBoxTest, AnIslandClosedByAHandlerEndsItsDelivery) {
    log.attach(box);
    int loaded = 0;
    box.Loaded([&](const IInspectable&, const RoutedEventArgs&) {
        ++loaded;
        source.Close();
    });
    host(100, 30);
    EXPECT_EQ(loaded, 1);
    box.Height(20.0);
    pump();
    compat::winrt::dispatchXamlEvents();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"SizeChanged 100x30", "Loaded"}));
    EXPECT_FALSE(box.Focus(FocusState::Programmatic));
}

TEST_F(XamlTextBoxTest, SelectClampsToTheTextAndRefusesNegativeValues) {
    host(200, 40);
    box.Text(u"a\U0001F600b");
    log.attach(box);
    box.Select(1, 2);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"SelectionChanging 1,2 [a?" "?b 0,0]",
                                                    "SelectionChanged [a?" "?b 1,2]"}));
    box.Select(3, 10);
    EXPECT_EQ(box.SelectionStart(), 3);
    EXPECT_EQ(box.SelectionLength(), 1);
    box.Select(3, 1);
    log.take();
    box.Select(3, 1);
    EXPECT_TRUE(log.take().empty());
    try {
        box.Select(-1, 0);
        FAIL() << "a negative start is refused";
    } catch (const winrt::hresult_error& error) {
        EXPECT_EQ(error.code(), E_INVALIDARG);
    }
    // A cancelled change keeps the selection and raises no SelectionChanged.
    box.SelectionChanging([](const TextBox&, const Controls::TextBoxSelectionChangingEventArgs& args) {
        args.Cancel(true);
    });
    compat::winrt::selectText(box, 0, 0);
    EXPECT_EQ(box.SelectionStart(), 3);
    EXPECT_EQ(log.take().back(), "SelectionChanging 0,0 [a?" "?b 3,1]");
}

TEST_F(XamlTextBoxTest, CompositionReplacesItsRangeAndReportsIt) {
    host(200, 40);
    compat::winrt::typeText(box, u"ab");
    compat::winrt::selectText(box, 1, 0);
    log.attach(box);
    compat::winrt::keyDown(box, VirtualKey::Enter);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"KeyDown 13"}));
    compat::winrt::startComposition(box);
    compat::winrt::updateComposition(box, u"ka");
    compat::winrt::updateComposition(box, u"\u304b");
    // Keys go to the input method while it composes.
    compat::winrt::keyDown(box, VirtualKey::A, u'a');
    EXPECT_EQ(box.Text(), u"a\u304bb");
    compat::winrt::commitComposition(box, u"\u82b1");
    compat::winrt::keyUp(box, VirtualKey::Enter);
    EXPECT_EQ(box.Text(), u"a\u82b1b");
    EXPECT_EQ(box.SelectionStart(), 2);
    std::vector<std::string> lines = log.take();
    std::vector<std::string> composition;
    for (const std::string& line : lines) {
        if (line.rfind("Composition", 0) == 0 || line.rfind("Key", 0) == 0) {
            composition.push_back(line);
        }
    }
    EXPECT_EQ(composition, (std::vector<std::string>{"CompositionStarted 1,0", "CompositionChanged 1,2",
                                                     "CompositionChanged 1,1", "KeyDown 65", "CompositionEnded 1,1",
                                                     "KeyUp 13"}));

    compat::winrt::startComposition(box);
    compat::winrt::updateComposition(box, u"xyz");
    EXPECT_EQ(box.Text(), u"a\u82b1xyzb");
    compat::winrt::cancelComposition(box);
    EXPECT_EQ(box.Text(), u"a\u82b1b");
    EXPECT_EQ(log.take().back(), "CompositionEnded 2,0");
}

TEST_F(XamlTextBoxTest, FocusFollowsTheIslandWindowAndComesBackToTheLastFocusedBox) {
    log.attach(box);
    EXPECT_FALSE(box.Focus(FocusState::Programmatic));
    HWND island = host(200, 40);
    log.take();
    EXPECT_TRUE(box.Focus(FocusState::Programmatic));
    EXPECT_EQ(GetFocus(), island);
    EXPECT_TRUE(log.take().empty());
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"GotFocus"}));
    EXPECT_EQ(box.FocusState(), FocusState::Programmatic);

    SetFocus(holder);
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"LostFocus"}));
    EXPECT_EQ(box.FocusState(), FocusState::Unfocused);
    SetFocus(island);
    EXPECT_TRUE(box.Focus(FocusState::Programmatic));
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"GotFocus"}));
    box.IsEnabled(false);
    pump();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"LostFocus"}));
    EXPECT_FALSE(box.Focus(FocusState::Programmatic));
}

TEST_F(XamlTextBoxTest, RevokedHandlersAreNotCalled) {
    host(200, 40);
    int calls = 0;
    winrt::event_token token =
        box.TextChanged([&](const IInspectable&, const Controls::TextChangedEventArgs&) { ++calls; });
    compat::winrt::typeText(box, u"a");
    box.TextChanged(token);
    compat::winrt::typeText(box, u"b");
    EXPECT_EQ(calls, 1);
    bool menu = compat::winrt::openContextMenu(box);
    EXPECT_TRUE(menu);
    box.ContextMenuOpening([](const IInspectable&, const Controls::ContextMenuEventArgs& args) { args.Handled(true); });
    EXPECT_FALSE(compat::winrt::openContextMenu(box));
}

TEST_F(XamlTextBoxTest, FailuresOfOneMemberOrOfEveryCall) {
    host(200, 40);
    compat::winrt::setXamlMemberFailure("TextBox.Text", E_FAIL);
    EXPECT_THROW(box.Text(), winrt::hresult_error);
    EXPECT_EQ(box.SelectionStart(), 0);
    compat::winrt::setXamlMemberFailure("TextBox.Text", 0);
    EXPECT_EQ(box.Text(), u"");
    compat::winrt::setXamlMemberFailure("TextBox.TextBox", E_OUTOFMEMORY);
    try {
        TextBox failed;
        FAIL() << "the constructor fails";
    } catch (const winrt::hresult_error& error) {
        EXPECT_EQ(error.code(), E_OUTOFMEMORY);
    }
    Controls::Border stillMade;
    compat::winrt::setXamlMemberFailure("TextBox.TextBox", 0);
    // The user's input goes on; handlers reading the box fail.
    compat::winrt::setXamlFailure(E_FAIL);
    bool failed = false;
    EXPECT_THROW(box.TextChanged([&](const IInspectable&, const Controls::TextChangedEventArgs&) {}),
                 winrt::hresult_error);
    compat::winrt::setXamlFailure(0);
    box.TextChanged([&](const IInspectable& sender, const Controls::TextChangedEventArgs&) {
        try {
            sender.as<TextBox>().Text();
        } catch (const winrt::hresult_error&) {
            failed = true;
        }
    });
    compat::winrt::setXamlFailure(E_FAIL);
    compat::winrt::replaceText(box, 0, 0, u"q");
    compat::winrt::setXamlFailure(0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(box.Text(), u"q");
}

TEST_F(XamlTextBoxTest, ScrollViewerFollowsTheTextAndClampsItsOffsets) {
    box.AcceptsReturn(true);
    box.TextWrapping(TextWrapping::Wrap);
    host(100, 60);
    box.Text(u"1\r2\r3\r4\r5\r6");
    Controls::Panel root = Media::VisualTreeHelper::GetChild(box, 0).as<Controls::Panel>();
    Controls::ScrollViewer viewer = root.Children().GetAt(1).as<Controls::ScrollViewer>();
    double line = compat::winrt::kTextBoxDefaultFontSize * compat::winrt::kLineHeightFactor;
    EXPECT_FLOAT_EQ(static_cast<float>(viewer.ExtentHeight()), static_cast<float>(6 * line));
    EXPECT_DOUBLE_EQ(viewer.ViewportHeight(), 60.0 - 5.0 - 6.0 - 2.0);
    EXPECT_DOUBLE_EQ(viewer.ExtentWidth(), viewer.ViewportWidth());
    viewer.ScrollToVerticalOffset(1000.0);
    EXPECT_DOUBLE_EQ(viewer.VerticalOffset(), viewer.ExtentHeight() - viewer.ViewportHeight());
    viewer.ScrollToHorizontalOffset(10.0);
    EXPECT_DOUBLE_EQ(viewer.HorizontalOffset(), 0.0);
}

TEST_F(XamlTextBoxTest, InputScopeKeepsItsNamesAndPropertiesReadBack) {
    Input::InputScope scope;
    Input::InputScopeName name;
    name.NameValue(Input::InputScopeNameValue::EmailSmtpAddress);
    scope.Names().Append(name);
    box.InputScope(scope);
    EXPECT_EQ(box.InputScope().Names().GetAt(0).NameValue(), Input::InputScopeNameValue::EmailSmtpAddress);
    box.FontFamily(Media::FontFamily(u"Noto Sans"));
    EXPECT_EQ(box.FontFamily().Source(), u"Noto Sans");
    box.TextAlignment(TextAlignment::Right);
    EXPECT_EQ(box.TextAlignment(), TextAlignment::Right);
    EXPECT_TRUE(box.IsColorFontEnabled());
    EXPECT_THROW(box.InputScope().Names().GetAt(1), winrt::hresult_error);
}

class PaneLog : public IFrameworkInputPaneHandler {
public:
    HRESULT Showing(RECT* location, BOOL) override {
        shown.push_back(*location);
        return S_OK;
    }
    HRESULT Hiding(BOOL) override {
        ++hidden;
        return S_OK;
    }
    std::vector<RECT> shown;
    int hidden = 0;
};

TEST_F(XamlTextBoxTest, TouchKeyboardShowsOnlyWhereOneIsAvailable) {
    using winrt::Windows::UI::ViewManagement::InputPane;
    std::shared_ptr<IFrameworkInputPane> pane;
    ASSERT_EQ(CreateFrameworkInputPane(&pane), S_OK);
    PaneLog paneLog;
    DWORD cookie = 0;
    ASSERT_EQ(pane->AdviseWithHWND(holder, &paneLog, &cookie), S_OK);
    EXPECT_FALSE(InputPane::GetForCurrentView().TryShow());
    compat::winrt::setTouchKeyboardAvailable(true, RECT{0, 500, 800, 800});
    EXPECT_TRUE(InputPane::GetForCurrentView().TryShow());
    EXPECT_TRUE(InputPane::GetForCurrentView().TryShow());
    EXPECT_TRUE(compat::winrt::isTouchKeyboardShown());
    EXPECT_EQ(compat::winrt::getTouchKeyboardShowCount(), 1);
    ASSERT_EQ(paneLog.shown.size(), 1u);
    EXPECT_EQ(paneLog.shown[0].top, 500);
    EXPECT_TRUE(InputPane::GetForCurrentView().TryHide());
    EXPECT_FALSE(InputPane::GetForCurrentView().TryHide());
    EXPECT_EQ(paneLog.hidden, 1);
    compat::winrt::setTouchKeyboardAvailable(false, RECT{});
    pane->Unadvise(cookie);
}

TEST(XamlTagTest, AnElementKeepsABoxedValueAsItsTag) {
    winrt::Windows::UI::Xaml::Controls::TextBox box;
    EXPECT_FALSE(box.Tag());
    box.Tag(winrt::Windows::Foundation::PropertyValue::CreateUInt64(0x0000000700000002ULL));
    EXPECT_EQ(winrt::unbox_value<uint64_t>(box.Tag()), 0x0000000700000002ULL);
    // What is no boxed value does not unbox.
    try {
        winrt::unbox_value<uint64_t>(box);
        ADD_FAILURE() << "a text box unboxed";
    } catch (const winrt::hresult_error& error) {
        EXPECT_EQ(error.code(), E_NOINTERFACE);
    }
}

}  // namespace
