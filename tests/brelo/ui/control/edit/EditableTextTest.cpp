#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/EditBox.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/MaxLengthEditInputValidator.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "tests/brelo/ui/control/edit/EditTestSupport.h"

namespace brelo::test {
namespace {

using winrt::Windows::System::VirtualKey;
using Strings = std::vector<std::string>;

class EditableTextTest : public EditTest {};

TEST_F(EditableTextTest, EditingPeriodOpensAnInvisibleWindowOverTheControlAndEndsOnce) {
    EditField* field = addField<EditField>(20.0f, 30.0f, 200.0f, 40.0f);
    EditLog log;
    field->setEventListener(&log);
    field->setForceEditingWindow(true);

    field->beginEditing();
    EXPECT_TRUE(field->isTextBoxActive());
    EXPECT_FALSE(field->isEditing()) << "the platform confirms the period with its focus";
    compat::winrt::dispatchXamlEvents();
    compat::winrt::dispatchXamlEvents();
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(log.entries, Strings{"start"});

    ASSERT_EQ(screen->getWindowCount(), 1u);
    ViewWindow* window = screen->getTopWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, static_cast<ViewWindow*>(field->getEditingWindow()));
    EXPECT_TRUE(window->isInputBlocking());
    EXPECT_EQ(window->getControl()->getPosition(), Vector(20.0f, 30.0f));
    EXPECT_EQ(window->getControl()->getSize(), Vector(200.0f, 40.0f));
    // Outside the window the screen's hit test finds nothing while it is on top.
    PointerPosition outside;
    outside.position = Vector(300.0f, 300.0f);
    EXPECT_EQ(screen->findComponentAt(outside, false), nullptr);

    field->setX(50.0f, true);
    EXPECT_EQ(window->getControl()->getPosition(), Vector(50.0f, 30.0f)) << "the window keeps the owner's frame";

    field->requestEndEditing();
    EXPECT_EQ(screen->getWindowCount(), 0u);
    EXPECT_FALSE(field->isTextBoxActive());
    compat::winrt::dispatchXamlEvents();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log.entries, (Strings{"start", "end"}));
    field->requestEndEditing();
    compat::winrt::dispatchXamlEvents();
    EXPECT_EQ(log.entries, (Strings{"start", "end"}));
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, ClosingTheEditingWindowFromOutsideEndsTheEditing) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 100.0f, 30.0f);
    EditLog log;
    field->setEventListener(&log);
    field->setForceEditingWindow(true);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    ViewWindow* window = field->getEditingWindow();
    ASSERT_NE(window, nullptr);

    screen->closeAllWindows(false);
    EXPECT_EQ(field->getEditingWindow(), nullptr);
    EXPECT_FALSE(field->isTextBoxActive());
    compat::winrt::dispatchXamlEvents();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(log.entries, (Strings{"start", "end"}));
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, EditingWindowClosesOnceAndFollowsItsOwner) {
    auto field = std::make_unique<EditField>(3);
    field->setPosition(10.0f, 10.0f, false);
    field->setSize(80.0f, 20.0f, false);
    EditField* raw = field.get();
    screen->addChild(std::move(field));

    auto window = std::make_unique<EditableText::EditingWindow>();
    EditableText::EditingWindow* w = window.get();
    window->setOwner(raw);
    EXPECT_EQ(w->getSize(), Vector(0.0f, 0.0f)) << "without a screen the window has no frame";
    screen->openWindow(std::move(window), ViewWindow::kShowNone);
    w->layoutWindow();
    EXPECT_EQ(w->getPosition(), Vector(10.0f, 10.0f));
    EXPECT_EQ(w->getSize(), Vector(80.0f, 20.0f));
    raw->setVisible(false, false);
    w->layoutWindow();
    EXPECT_FALSE(w->isVisible());

    std::unique_ptr<ViewWindow> closed = w->close(true);
    EXPECT_EQ(closed.get(), static_cast<ViewWindow*>(w)) << "it never animates";
    EXPECT_TRUE(w->isClosing());
    EXPECT_EQ(w->close(false), nullptr);
    EXPECT_EQ(screen->getWindowCount(), 0u);
}

TEST_F(EditableTextTest, LargeScreenDevicesEditWithoutAWindowUnlessForced) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 100.0f, 30.0f);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    const bool windowed = (DeviceInformation::getDeviceTypeGroup() & 0xFF) == 0;
    EXPECT_EQ(screen->getWindowCount(), windowed ? 1u : 0u);
    field->requestEndEditing();
    compat::winrt::dispatchXamlEvents();
    EXPECT_FALSE(field->isEditing());
}

TEST_F(EditableTextTest, OnlyAKeyboardTheControlShowedEndsTheEditingWhenItGoes) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditLog log;
    field->setEventListener(&log);

    // A keyboard that the user brings up and puts away leaves the editing alone.
    edit(field);
    ASSERT_TRUE(field->isEditing());
    compat::win32::showInputPane(RECT{0, 300, 640, 480});
    EXPECT_TRUE(field->isTouchKeyboardShown());
    compat::win32::hideInputPane();
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(field->isEditing());
    field->requestEndEditing();
    compat::winrt::dispatchXamlEvents();
    EXPECT_EQ(log.entries, (Strings{"start", "keyboard show", "keyboard hide", "end"}));

    // One that the control showed ends it when it goes.
    log.entries.clear();
    compat::winrt::setTouchKeyboardAvailable(true, RECT{0, 300, 640, 480});
    edit(field);
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(compat::winrt::isTouchKeyboardShown());
    EXPECT_TRUE(field->isTouchKeyboardShown());
    compat::win32::hideInputPane();
    compat::winrt::dispatchXamlEvents();
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(log.entries, (Strings{"keyboard show", "start", "keyboard hide", "end"}))
        << "the keyboard comes up with the focus request, before the platform confirms it";
    compat::winrt::setTouchKeyboardAvailable(false, RECT{});
    field->setEventListener(nullptr);
}

// A field whose touches are filtered away.
class TouchRefusingField : public EditField {
public:
    using EditField::EditField;
    bool isTouchEventRefused(int32_t touchCount) const override { return true; }
};

TEST_F(EditableTextTest, TapBeginsEditingUnlessTouchesAreRefused) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    TouchRefusingField* refusing = addField<TouchRefusingField>(0.0f, 40.0f, 200.0f, 30.0f);
    const PointerPosition at;
    refusing->onTap(at, 1.0);
    refusing->handleTouchRetargeted(at, 1.0);
    EXPECT_FALSE(refusing->isTextBoxActive());
    field->handleTouchRetargeted(at, 1.0);
    EXPECT_TRUE(field->isTextBoxActive()) << "a long press begins editing as a tap does";
    compat::winrt::dispatchXamlEvents();
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(field->isEditing());
}

TEST_F(EditableTextTest, HidingDisablingOrUnfocusingEndsTheEditingOnce) {
    struct Case {
        const char* name;
        void (*end)(EditableText*);
    };
    const Case cases[] = {
        {"hidden", [](EditableText* t) { t->setVisible(false, true); }},
        {"disabled", [](EditableText* t) { t->setIsEnabled(false); }},
        {"unfocused", [](EditableText* t) { t->setIsFocused(false); }},
        {"escape", [](EditableText* t) { compat::winrt::pressKey(t->getPlatform()->textBox, VirtualKey::Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
        EditLog log;
        field->setEventListener(&log);
        field->setForceEditingWindow(true);
        compat::winrt::setTouchKeyboardAvailable(true, RECT{0, 300, 640, 480});
        edit(field);
        ASSERT_TRUE(field->isEditing());
        ASSERT_TRUE(compat::winrt::isTouchKeyboardShown());
        c.end(field);
        EXPECT_FALSE(compat::winrt::isTouchKeyboardShown()) << "the keyboard the control showed goes away";
        EXPECT_EQ(screen->getWindowCount(), 0u);
        EXPECT_EQ(GetFocus(), scene.host->getWindow()) << "the focus returns to the screen's window";
        compat::winrt::dispatchXamlEvents();
        EXPECT_FALSE(field->isEditing());
        EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "end"), 1);
        compat::winrt::setTouchKeyboardAvailable(false, RECT{});
        field->setEventListener(nullptr);
        screen->removeChild(field);
    }
}

TEST_F(EditableTextTest, TextBoxKeepsTheControlsColoursAndShowsNoContextMenu) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    field->setTextColor(Color(10, 20, 30, 255));
    field->setBackgroundColor(Color(200, 210, 220, 255));
    edit(field);
    ASSERT_TRUE(field->isEditing());
    compat::winrt::hoverTextBox(boxOf(field), true);
    const winrt::Windows::UI::Color foreground = compat::winrt::shownTextBoxForeground(boxOf(field));
    const winrt::Windows::UI::Color background = compat::winrt::shownTextBoxBackground(boxOf(field));
    EXPECT_EQ((std::vector<int>{foreground.A, foreground.R, foreground.G, foreground.B}),
              (std::vector<int>{255, 10, 20, 30}));
    EXPECT_EQ((std::vector<int>{background.A, background.R, background.G, background.B}),
              (std::vector<int>{255, 200, 210, 220}));
    EXPECT_FALSE(compat::winrt::openContextMenu(boxOf(field)));
}

TEST_F(EditableTextTest, TextBoxThatCannotBeMadeFailsTheConstruction) {
    constexpr int32_t kFailure = static_cast<int32_t>(0x80004005);
    compat::winrt::setXamlFailure(kFailure);
    const Exception failure = thrownBy([] { EditField field(5); });
    compat::winrt::setXamlFailure(0);
    EXPECT_EQ(failure.getCode(), EditableText::kErrorFailedInitialize);
    EXPECT_EQ(failure.getMessage().toUtf8().rfind("Failed to create the control: ", 0), 0u);
}

std::vector<Exception>& reportedEditExceptions() {
    static std::vector<Exception> reported;
    return reported;
}

TEST_F(EditableTextTest, TextThatCannotBeReadIsReportedAndLeavesTheControlAlone) {
    ASSERT_FALSE(ThreadManager::isInitialized()) << "reports would go to the manager's callback";
    ThreadManager::setFallbackExceptionHandler([](const Exception& e) { reportedEditExceptions().push_back(e); });
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditLog log;
    field->setEventListener(&log);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    compat::winrt::setXamlMemberFailure("TextBox.Text", static_cast<int32_t>(0x80004005));
    compat::winrt::typeText(boxOf(field), u"a");
    compat::winrt::setXamlMemberFailure("TextBox.Text", 0);
    ThreadManager::setFallbackExceptionHandler(nullptr);
    EXPECT_EQ(field->getText().toUtf8(), "");
    EXPECT_EQ(log.entries, Strings{"start"});
    ASSERT_FALSE(reportedEditExceptions().empty());
    const Exception& first = reportedEditExceptions().front();
    EXPECT_EQ(first.getCode(), EditableText::kErrorInvalidState);
    EXPECT_EQ(first.getMessage().toUtf8().rfind("Failed to get the current text: ", 0), 0u)
        << first.getMessage().toUtf8();
    reportedEditExceptions().clear();
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, TypedTextReachesTheControlAsEdits) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditLog log;
    field->setEventListener(&log);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    log.entries.clear();

    compat::winrt::typeText(boxOf(field), u"ab");
    EXPECT_EQ(field->getText().toUtf8(), "ab");
    EXPECT_EQ(log.entries, (Strings{"changing 0,0,a", "changed a", "changing 1,0,b", "changed ab"}));
    int start = -1;
    int end = -1;
    field->getSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);

    log.entries.clear();
    compat::winrt::pressKey(boxOf(field), VirtualKey::Back);
    EXPECT_EQ(field->getText().toUtf8(), "a");
    EXPECT_EQ(log.entries, (Strings{"changing 1,1,", "changed a"}));

    log.entries.clear();
    compat::winrt::replaceText(boxOf(field), 0, 1, u"xyz");
    EXPECT_EQ(field->getText().toUtf8(), "xyz");
    EXPECT_EQ(log.entries, (Strings{"changing 0,1,xyz", "changed xyz"}));
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, RefusedChangesLeaveTheTextBoxAsItWas) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    field->setInputValidator(std::make_unique<MaxLengthEditInputValidator>(3));
    EditLog log;
    log.refuse = "!";
    field->setEventListener(&log);
    edit(field);
    ASSERT_TRUE(field->isEditing());

    compat::winrt::typeText(boxOf(field), u"abcd");
    EXPECT_EQ(field->getText().toUtf8(), "abc") << "the validator refuses the fourth character";
    EXPECT_EQ(boxText(field), "abc");
    EXPECT_EQ(boxOf(field).SelectionStart(), 3);

    compat::winrt::selectText(boxOf(field), 1, 0);
    compat::winrt::typeText(boxOf(field), u"!");
    EXPECT_EQ(field->getText().toUtf8(), "abc") << "the listener refuses it";
    EXPECT_EQ(boxText(field), "abc");
    EXPECT_EQ(boxOf(field).SelectionStart(), 1);
    EXPECT_EQ(boxOf(field).SelectionLength(), 0);
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, CompositionIsFollowedWithoutValidatorAndExaminedOnceWithOne) {
    struct Case {
        bool validator;
        Strings expected;
    };
    const std::vector<Case> cases{
        {false, {"changing 0,0,k", "changed k", "changing 0,1,か", "changed か"}},
        {true, {"changing 0,0,か", "changed か"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.validator ? "with validator" : "without validator");
        EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
        if (c.validator) {
            field->setInputValidator(std::make_unique<MaxLengthEditInputValidator>(10));
        }
        EditLog log;
        field->setEventListener(&log);
        edit(field);
        ASSERT_TRUE(field->isEditing());
        compat::winrt::startComposition(boxOf(field));
        compat::winrt::updateComposition(boxOf(field), u"k");
        compat::winrt::updateComposition(boxOf(field), u"か");
        compat::winrt::commitComposition(boxOf(field), u"か");
        EXPECT_EQ(field->getText(), String(U"か"));
        Strings expected{"start"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(log.entries, expected);
        field->setEventListener(nullptr);
        field->requestEndEditing();
        compat::winrt::dispatchXamlEvents();
    }
}

TEST_F(EditableTextTest, RefusedCompositionPutsBackTheTextAndSelectionOfItsStart) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    field->setInputValidator(std::make_unique<MaxLengthEditInputValidator>(3));
    field->setText(String(U"abc"));
    edit(field);
    ASSERT_TRUE(field->isEditing());
    compat::winrt::selectText(boxOf(field), 1, 1);
    compat::winrt::startComposition(boxOf(field));
    compat::winrt::updateComposition(boxOf(field), u"かな");
    compat::winrt::commitComposition(boxOf(field), u"かな");
    EXPECT_EQ(field->getText().toUtf8(), "abc");
    EXPECT_EQ(boxText(field), "abc");
    EXPECT_EQ(boxOf(field).SelectionStart(), 1);
    EXPECT_EQ(boxOf(field).SelectionLength(), 1);
}

TEST_F(EditableTextTest, EnterThatCommitsACompositionEndsNothing) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    compat::winrt::startComposition(boxOf(field));
    compat::winrt::updateComposition(boxOf(field), u"a");
    compat::winrt::keyDown(boxOf(field), VirtualKey::Enter);
    compat::winrt::commitComposition(boxOf(field), u"a");
    compat::winrt::keyUp(boxOf(field), VirtualKey::Enter);
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(field->isEditing()) << "the committing Enter runs no command";

    compat::winrt::pressKey(boxOf(field), VirtualKey::Enter);
    compat::winrt::dispatchXamlEvents();
    EXPECT_FALSE(field->isEditing()) << "a later Enter runs the screen's end-editing command";
    EXPECT_EQ(field->getText().toUtf8(), "a");
}

TEST_F(EditableTextTest, TabMovesTheFocusAndNeverReachesTheText) {
    EditField* first = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditField* second = addField<EditField>(0.0f, 40.0f, 200.0f, 30.0f);
    edit(first);
    ASSERT_TRUE(first->isEditing());
    EXPECT_TRUE(compat::winrt::pressKey(boxOf(first), VirtualKey::Tab, u'\t')) << "Tab is marked handled";
    compat::winrt::dispatchXamlEvents();
    compat::winrt::dispatchXamlEvents();
    compat::winrt::dispatchXamlEvents();
    EXPECT_EQ(boxText(first), "");
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
}

TEST_F(EditableTextTest, SelectionCountsCodePointsAndTheTextBoxUnits) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    field->setText(String(U"a\U0001F600b"));
    EXPECT_EQ(String(boxOf(field).Text()), String(U"a\U0001F600b"));
    edit(field);
    ASSERT_TRUE(field->isEditing());

    struct Case {
        int start;
        int end;
        int unitStart;
        int unitLength;
    };
    const Case cases[] = {{1, 2, 1, 2}, {0, 3, 0, 4}, {2, 3, 3, 1}, {2, 1, 0, 0}, {0, 4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        field->setSelection(c.start, c.end);
        EXPECT_EQ(boxOf(field).SelectionStart(), c.unitStart);
        EXPECT_EQ(boxOf(field).SelectionLength(), c.unitLength);
    }
    // The user selects the second half of the emoji and the b.
    compat::winrt::selectText(boxOf(field), 2, 2);
    int start = -1;
    int end = -1;
    field->getSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

TEST_F(EditableTextTest, TextSetByCodeIsSilentUnlessAskedToNotify) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditLog log;
    field->setEventListener(&log);
    field->setText(String(U"one"));
    EXPECT_EQ(boxText(field), "one");
    EXPECT_TRUE(log.entries.empty());
    field->setTextAndNotify(String(U"one"), false);
    EXPECT_TRUE(log.entries.empty());
    field->setTextAndNotify(String(U"one"), true);
    field->setTextAndNotify(String(U"two"), false);
    EXPECT_EQ(log.entries, (Strings{"changed one", "changed two"}));
    EXPECT_EQ(boxText(field), "two");
    field->setEventListener(nullptr);
}

TEST_F(EditableTextTest, MultiLineTextUsesLineFeeds) {
    EditBox* box = addField<EditBox>(0.0f, 0.0f, 200.0f, 100.0f);
    edit(box);
    ASSERT_TRUE(box->isEditing());
    compat::winrt::typeText(boxOf(box), u"a");
    compat::winrt::pressKey(boxOf(box), VirtualKey::Enter);
    compat::winrt::typeText(boxOf(box), u"b");
    EXPECT_EQ(boxText(box), "a\rb");
    EXPECT_EQ(box->getText().toUtf8(), "a\nb");
    EXPECT_TRUE(box->isEditing()) << "Enter in a text area is a line break";
    compat::winrt::replaceText(boxOf(box), 3, 0, u"\r\nc\n");
    EXPECT_EQ(box->getText().toUtf8(), "a\nb\n\nc\n") << "each carriage return becomes a line feed";
}

TEST_F(EditableTextTest, AreaKeepsItsScrollPositionBetweenEditingPeriods) {
    EditBox* area = addField<EditBox>(0.0f, 0.0f, 200.0f, 60.0f);
    std::u32string text;
    for (int line = 0; line < 30; ++line) {
        text += U"line\n";
    }
    area->setText(String(text));
    edit(area);
    ASSERT_TRUE(area->isEditing());
    area->drawContent();
    compat::winrt::dispatchXamlEvents();
    compat::winrt::XamlNode& node = *boxOf(area).getNode();
    const compat::winrt::XamlNode* viewer = compat::winrt::textBoxScrollViewer(node);
    ASSERT_NE(viewer, nullptr);
    const double range = viewer->extentHeight - viewer->viewportHeight;
    ASSERT_GT(range, 0.0);

    compat::winrt::scrollTextBox(node, 0.0, range / 2.0);
    area->requestEndEditing();
    compat::winrt::dispatchXamlEvents();
    ASSERT_FALSE(area->isEditing());
    EXPECT_NEAR(area->getScrollRatio()[1], 0.5f, 1e-4f);
    // The idle label shows the part of the text that the text box showed.
    Label* label = area->getLabel();
    const float hidden = std::max(0.0f, label->getTextHeight() - area->getContentHeight());
    EXPECT_NEAR(label->getY(), area->getContentTop() - hidden * 0.5f, 1e-3f);

    area->drawContent();
    compat::winrt::scrollTextBox(node, 0.0, 0.0);
    edit(area);
    area->drawContent();
    compat::winrt::dispatchXamlEvents();
    EXPECT_NEAR(viewer->verticalOffset, range / 2.0, 1e-6) << "the next period starts where the last ended";
}

TEST_F(EditableTextTest, KeyboardAndReturnKeyTypesChooseTheInputScope) {
    using winrt::Windows::UI::Xaml::Input::InputScopeNameValue;
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 30.0f);
    EditBox* area = addField<EditBox>(0.0f, 40.0f, 200.0f, 100.0f);
    const auto scopeOf = [](EditableText* text) {
        return boxOf(text).InputScope().Names().GetAt(0).NameValue();
    };
    struct Case {
        int keyboard;
        int returnKey;
        InputScopeNameValue field;
        bool areaTakes;
    };
    const Case cases[] = {
        {0, 4, InputScopeNameValue::Search, false},         {1, 0, InputScopeNameValue::NumericPin, false},
        {2, 0, InputScopeNameValue::Number, false},          {3, 0, InputScopeNameValue::EmailSmtpAddress, true},
        {4, 0, InputScopeNameValue::Url, true},              {5, 0, InputScopeNameValue::TelephoneNumber, false},
        {0, 0, InputScopeNameValue::Default, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyboard) + "/" + std::to_string(c.returnKey));
        field->setKeyboardType(c.keyboard);
        field->setReturnKeyType(c.returnKey);
        EXPECT_EQ(scopeOf(field), c.field);
        const int before = area->getKeyboardType();
        area->setKeyboardType(c.keyboard);
        area->setReturnKeyType(c.returnKey);
        EXPECT_EQ(area->getKeyboardType(), c.areaTakes ? c.keyboard : before);
        EXPECT_EQ(area->getReturnKeyType(), 0);
    }
}

TEST_F(EditableTextTest, FieldTextBoxStandsOneLineHigh) {
    EditField* field = addField<EditField>(0.0f, 0.0f, 200.0f, 60.0f);
    for (float size : {12.0f, 31.0f}) {
        SCOPED_TRACE(size);
        field->setFontSize(size);
        float lineHeight = 0.0f;
        TextControlBase::getFontMetrics(field->getFontName(), size, nullptr, nullptr, nullptr, &lineHeight, nullptr,
                                        nullptr);
        EXPECT_EQ(boxOf(field).Height(), std::ceil(lineHeight));
    }
}

TEST_F(EditableTextTest, HostWindowFollowsTheControlWhileEditing) {
    ShowWindow(scene.host->getWindow(), SW_SHOW);
    EditField* field = addField<EditField>(20.0f, 30.0f, 200.0f, 40.0f);
    HWND island = field->getHostWindow();
    ASSERT_NE(island, nullptr);
    edit(field);
    ASSERT_TRUE(field->isEditing());
    field->drawContent();
    RECT frame{};
    GetWindowRect(island, &frame);
    POINT origin{0, 0};
    MapWindowPoints(scene.host->getWindow(), nullptr, &origin, 1);
    const Vector content = field->getContentOrigin();
    EXPECT_EQ(frame.left - origin.x, static_cast<LONG>(20.0f + content.x));
    EXPECT_EQ(frame.top - origin.y, static_cast<LONG>(30.0f + content.y));
    EXPECT_EQ(frame.right - frame.left, static_cast<LONG>(field->getContentWidth()));
    EXPECT_EQ(frame.bottom - frame.top, static_cast<LONG>(field->getContentHeight()));
    EXPECT_TRUE(IsWindowVisible(island));

    field->setPosition(60.0f, 70.0f, true);
    field->drawContent();
    GetWindowRect(island, &frame);
    EXPECT_EQ(frame.left - origin.x, static_cast<LONG>(60.0f + content.x)) << "a move follows in the next frame";

    field->requestEndEditing();
    compat::winrt::dispatchXamlEvents();
    field->drawContent();
    EXPECT_FALSE(IsWindowVisible(island));
    GetWindowRect(island, &frame);
    EXPECT_EQ(frame.right - frame.left, 0) << "the idle host shrinks to nothing";
}

TEST_F(EditableTextTest, DestroyingAnAreaWhileEditingRemovesItsHostAndHandlers) {
    EditBox* area = addField<EditBox>(0.0f, 0.0f, 200.0f, 100.0f);
    EditLog log;
    area->setEventListener(&log);
    edit(area);
    ASSERT_TRUE(area->isEditing());
    const winrt::Windows::UI::Xaml::Controls::TextBox box = boxOf(area);
    HWND island = area->getHostWindow();
    std::unique_ptr<Component> removed = screen->removeChild(area);
    EXPECT_EQ(area->getHostWindow(), nullptr);
    EXPECT_FALSE(IsWindow(island));
    removed.reset();
    compat::winrt::replaceText(box, 0, 0, u"late");
    compat::winrt::dispatchXamlEvents();
    EXPECT_EQ(log.entries, Strings{"start"}) << "nothing reaches a destroyed control";
}

}  // namespace
}  // namespace brelo::test
