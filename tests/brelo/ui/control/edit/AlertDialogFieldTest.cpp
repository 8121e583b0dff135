#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/AlertBoxEditFieldEventListener.h"
#include "brelo/ui/control/AlertBoxEditField.h"
#include "brelo/ui/control/MaxLengthEditInputValidator.h"
#include "compat/win32/AlertIsland.h"
#include "compat/winrt/UISettings.h"
#include "tests/brelo/platform/win32/AlertTestSupport.h"
#include "tests/brelo/ui/control/edit/EditTestSupport.h"

namespace brelo::test {
namespace {

using winrt::Windows::System::VirtualKey;

// What one field tells its listener; Return still goes to the alert that owns the field.
class DialogFieldLog : public AlertBoxEditFieldEventListener {
public:
    void onAlertBoxEditFieldStartEditing(AlertBoxEditFieldControl*) override { entries.push_back("start"); }
    bool onAlertBoxEditFieldChanging(AlertBoxEditFieldControl*, int start, int length,
                                     const String& inserted) override {
        entries.push_back("changing " + std::to_string(start) + "," + std::to_string(length) + "," +
                          inserted.toUtf8());
        return true;
    }
    void onAlertBoxEditFieldChanged(AlertBoxEditFieldControl*, const String& text) override {
        entries.push_back("changed " + text.toUtf8());
    }
    bool onAlertBoxEditFieldReturn(AlertBoxEditFieldControl* field) override {
        return alert->onAlertBoxEditFieldReturn(field);
    }

    AlertBox* alert = nullptr;
    std::vector<std::string> entries;
};

// The platform's alert dialogs with their XAML text boxes, and the framework's alert box
// wrapping each in an edit field control.
class AlertDialogFieldTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        adapter = std::make_unique<AlertBoxAdapter>(&host);
        AlertBox::setAlertBoxAdapter(adapter.get());
        AlertBoxEditField::installFactory();
    }
    void TearDown() override {
        AlertBox::setAlertBoxAdapter(nullptr);
        AlertBoxEditField::uninstallFactory();
        adapter.reset();
        compat::winrt::dispatchXamlEvents();
        TextServicesTest::TearDown();
    }

    // A shown alert "Rename" with the fields "ab" and "cd", the second holding at most four
    // characters, and Rename (1) as its default button.
    std::unique_ptr<AlertBox> showRename() {
        auto alert = brelo::testing::makeAlert(answers, U"Rename", U"Name and note:", {U"Cancel", U"Rename"});
        alert->addEditField(String(U"ab"));
        alert->addEditField(String(U"cd"), std::make_unique<MaxLengthEditInputValidator>(4));
        alert->preferredButtonIndex = 1;
        alert->show();
        compat::winrt::dispatchXamlEvents();
        return alert;
    }

    EditHostWindow host;
    std::unique_ptr<AlertBoxAdapter> adapter;
    brelo::testing::AlertAnswerLog answers;
};

TEST_F(AlertDialogFieldTest, TypingIntoTheSecondFieldReachesItsControlAndTheAnswer) {
    std::unique_ptr<AlertBox> alert = showRename();
    ASSERT_EQ(alert->getEditFieldCount(), 2);
    auto* second = dynamic_cast<AlertBoxEditField*>(alert->getEditField(1));
    ASSERT_NE(second, nullptr);
    DialogFieldLog fieldLog;
    fieldLog.alert = alert.get();
    second->setAlertBox(&fieldLog);
    auto box = brelo::testing::alertTextBox(*adapter, alert->getAdapterId(), 1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.SelectionStart(), 2) << "the caret stands at the end of the text";

    ASSERT_TRUE(compat::winrt::clickTextBox(box));
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(second->isEditing());
    compat::winrt::typeText(box, u"efg");
    EXPECT_EQ(second->getText().toUtf8(), "cdef") << "the field's validator refuses the fifth character";
    EXPECT_EQ(String(box.Text()).toUtf8(), "cdef") << "the refused character leaves the text box too";
    EXPECT_EQ(fieldLog.entries, (std::vector<std::string>{"start", "changing 2,0,e", "changed cde", "changing 3,0,f",
                                                           "changed cdef"}));

    // Return in the last field presses the default button, with what the boxes hold.
    compat::winrt::pressKey(box, VirtualKey::Enter);
    ASSERT_EQ(answers.answers.size(), 1u);
    EXPECT_EQ(answers.answers[0].buttonIndex, 1);
    EXPECT_TRUE(answers.answers[0].withTexts);
    EXPECT_EQ(answers.answers[0].texts, (std::vector<std::string>{"ab", "cdef"}));
    EXPECT_FALSE(adapter->isAlertBoxShown());
}

TEST_F(AlertDialogFieldTest, ReturnInTheFirstFieldMovesOnAndTheFirstFieldHasTheFocusWhenShown) {
    std::unique_ptr<AlertBox> alert = showRename();
    auto first = brelo::testing::alertTextBox(*adapter, alert->getAdapterId(), 0);
    auto second = brelo::testing::alertTextBox(*adapter, alert->getAdapterId(), 1);
    ASSERT_TRUE(first);
    EXPECT_NE(first.FocusState(), winrt::Windows::UI::Xaml::FocusState::Unfocused)
        << "the top alert's first field takes the focus once loaded";
    // The fields take the system's colours, as the alert around them.
    winrt::Windows::UI::ViewManagement::UISettings settings;
    const auto foreground = settings.GetColorValue(winrt::Windows::UI::ViewManagement::UIColorType::Foreground);
    const auto background = settings.GetColorValue(winrt::Windows::UI::ViewManagement::UIColorType::Background);
    EXPECT_EQ(first.Foreground().Color().R, foreground.R);
    EXPECT_EQ(first.Foreground().Color().A, foreground.A);
    EXPECT_EQ(first.Background().Color().R, background.R);
    EXPECT_EQ(first.Background().Color().B, background.B);

    compat::winrt::typeText(first, u"x");
    compat::winrt::pressKey(first, VirtualKey::Enter);
    compat::winrt::dispatchXamlEvents();
    EXPECT_NE(second.FocusState(), winrt::Windows::UI::Xaml::FocusState::Unfocused);
    EXPECT_TRUE(answers.answers.empty());
    EXPECT_FALSE(compat::winrt::pressKey(first, VirtualKey::Tab)) << "Tab stays the dialog's";

    // An answer from a button reads the boxes as well.
    const compat::win32::AlertIslandRecord island = compat::win32::getAlertIslands().front();
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(island.island, 1));
    ASSERT_EQ(answers.answers.size(), 1u);
    EXPECT_EQ(answers.answers[0].buttonIndex, 0);
    EXPECT_EQ(answers.answers[0].texts, (std::vector<std::string>{"abx", "cd"}));
}

}  // namespace
}  // namespace brelo::test
