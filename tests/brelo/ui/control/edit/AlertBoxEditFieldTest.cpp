#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/ui/control/AlertBoxEditField.h"
#include "brelo/ui/control/MaxLengthEditInputValidator.h"
#include "compat/winrt/xaml/StackPanel.h"
#include "tests/brelo/ui/control/edit/EditTestSupport.h"

namespace brelo::test {
namespace {

using winrt::Windows::System::VirtualKey;

// One text box of a shown alert, as the platform dialog holds it.
class DialogTextBox : public AlertBoxTextBox {
public:
    void setText(const String& text) override { box.Text(text.toWString()); }
    bool getPlatformTextBox(winrt::Windows::UI::Xaml::Controls::TextBox* out) const override {
        *out = box;
        return true;
    }

    winrt::Windows::UI::Xaml::Controls::TextBox box;
};

// The platform's dialogs: every alert shows two text boxes in an island of its own.
class DialogService : public AlertBoxService {
public:
    DialogService() {
        panel.Children().Append(boxes[0]->box);
        panel.Children().Append(boxes[1]->box);
        island.AttachToWindow(host.getWindow());
        island.Content(panel);
        compat::winrt::dispatchXamlEvents();
    }
    ~DialogService() override { island.Close(); }

    int showAlertBox(AlertBoxContent* content) override { return 1; }
    std::vector<std::shared_ptr<AlertBoxTextBox>> getEditFields(int id) override {
        return {boxes[0], boxes[1]};
    }
    void closeAlertBox(int id, int buttonIndex) override {}
    bool pressDefaultButton(int id) override {
        ++defaultPresses;
        return true;
    }

    EditHostWindow host;
    std::shared_ptr<DialogTextBox> boxes[2] = {std::make_shared<DialogTextBox>(), std::make_shared<DialogTextBox>()};
    winrt::Windows::UI::Xaml::Controls::StackPanel panel;
    winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource island;
    int defaultPresses = 0;
};

class AlertBoxEditFieldTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        AlertBox::setAlertBoxAdapter(&dialogs);
    }
    void TearDown() override {
        AlertBox::setAlertBoxAdapter(nullptr);
        AlertBoxEditField::uninstallFactory();
        TextServicesTest::TearDown();
    }

    DialogService dialogs;
};

TEST_F(AlertBoxEditFieldTest, AlertGetsWorkingFieldsOnceTheFactoryIsInstalled) {
    {
        AlertBox without(String(U"t"), String(U"m"), false);
        without.addEditField(String(U"x"));
        without.show();
        EXPECT_EQ(without.getEditFieldCount(), 0);
        without.close();
    }
    AlertBoxEditField::installFactory();
    AlertBox alert(String(U"t"), String(U"m"), false);
    alert.addEditField(String(U"ab"), std::make_unique<MaxLengthEditInputValidator>(3));
    alert.addEditField(String(U"cd"));
    alert.show();
    ASSERT_EQ(alert.getEditFieldCount(), 2);
    auto* first = dynamic_cast<AlertBoxEditField*>(alert.getEditField(0));
    auto* second = dynamic_cast<AlertBoxEditField*>(alert.getEditField(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getAlertBox(), &alert);
    EXPECT_EQ(first->getReturnKeyType(), 1);
    EXPECT_EQ(first->getText().toUtf8(), "ab");
    const auto& box = dialogs.boxes[0]->box;
    EXPECT_EQ(box.SelectionStart(), 2) << "the caret stands at the end";

    ASSERT_TRUE(compat::winrt::clickTextBox(box));
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(first->isEditing());
    compat::winrt::typeText(box, u"xy");
    EXPECT_EQ(first->getText().toUtf8(), "abx") << "the alert's validator holds";
    EXPECT_EQ(String(box.Text()).toUtf8(), "abx");

    EXPECT_FALSE(compat::winrt::pressKey(box, VirtualKey::Tab)) << "Tab stays the dialog's";
    compat::winrt::pressKey(box, VirtualKey::Enter);
    compat::winrt::dispatchXamlEvents();
    EXPECT_TRUE(second->isEditing()) << "Enter moves on to the next field";
    EXPECT_EQ(dialogs.defaultPresses, 0);
    compat::winrt::pressKey(dialogs.boxes[1]->box, VirtualKey::Enter);
    EXPECT_EQ(dialogs.defaultPresses, 1) << "Enter in the last field presses the default button";
    alert.close();
}

}  // namespace
}  // namespace brelo::test
