#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/ui/control/AlertBoxEditField.h"
#include "brelo/ui/control/EditField.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "tests/brelo/platform/win32/AlertTestSupport.h"
#include "tests/brelo/ui/control/edit/EditTestSupport.h"
#include "tests/support/MessagePumpSupport.h"

extern char** environ;

namespace brelo::test {
namespace {

constexpr int kEditBoundTicks = 200;  // of 50 ms each
constexpr UINT kEditTickMilliseconds = 50;

int runEditProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Done>
bool pumpEditUntil(const Done& done, int boundTicks = kEditBoundTicks) {
    return pumpMessagesUntil(done, boundTicks, kEditTickMilliseconds, false);
}

class EditDisplayTest : public TextServicesTest {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the text entry tests need one (run under xvfb-run -a).";
        }
        TextServicesTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        scene.open();
    }
    void TearDown() override {
        if (!compat::gtk::isInitialized()) {
            return;
        }
        scene.close();
        TextServicesTest::TearDown();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    EditScene scene;
};

TEST_F(EditDisplayTest, TextTypedIntoTheToolkitEntryReachesTheEditableText) {
    ShowWindow(scene.host->getWindow(), SW_SHOW);
    ASSERT_TRUE(pumpEditUntil([&] { return compat::gtk::isNativeWindowViewable(scene.host->getWindow()); }));
    EditField* field = scene.addField<EditField>(40.0f, 60.0f, 300.0f, 40.0f);
    EditLog log;
    field->setEventListener(&log);
    field->beginEditing();
    ASSERT_TRUE(pumpEditUntil([&] {
        field->drawContent();
        return field->isEditing();
    })) << "the text entry never took the focus";
    ASSERT_TRUE(pumpEditUntil([&] { return compat::gtk::isNativeWindowViewable(field->getHostWindow()); }));

    // The toolkit maps the entry and gives it the X focus a moment later.
    pumpEditUntil([] { return false; }, 10);
    ASSERT_EQ(runEditProgram({"xdotool", "type", "--delay", "20", "Sky 42"}), 0);
    EXPECT_TRUE(pumpEditUntil([&] { return field->getText().toUtf8() == "Sky 42"; }))
        << "the field holds \"" << field->getText().toUtf8() << "\"";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"start", "changing 0,0,S", "changed S", "changing 1,0,k",
                                                     "changed Sk", "changing 2,0,y", "changed Sky", "changing 3,0, ",
                                                     "changed Sky ", "changing 4,0,4", "changed Sky 4",
                                                     "changing 5,0,2", "changed Sky 42"}));

    // A key the listener refuses leaves the entry's text as it was.
    log.refuse = "!";
    log.entries.clear();
    ASSERT_EQ(runEditProgram({"xdotool", "type", "!"}), 0);
    EXPECT_TRUE(pumpEditUntil([&] { return !log.entries.empty(); }));
    pumpEditUntil([] { return false; }, 4);
    EXPECT_EQ(log.entries, std::vector<std::string>{"changing 6,0,!"});
    EXPECT_EQ(field->getText().toUtf8(), "Sky 42");
    EXPECT_EQ(String(field->getPlatform()->textBox.Text()).toUtf8(), "Sky 42");

    field->requestEndEditing();
    EXPECT_TRUE(pumpEditUntil([&] { return !field->isEditing(); }));
    EXPECT_EQ(log.entries.back(), "end");
    field->setEventListener(nullptr);
}

TEST_F(EditDisplayTest, KeysTypedIntoAnAlertsFieldsReachTheirControlsAndReturnAnswers) {
    ShowWindow(scene.host->getWindow(), SW_SHOW);
    ASSERT_TRUE(pumpEditUntil([&] { return compat::gtk::isNativeWindowViewable(scene.host->getWindow()); }));
    AlertBoxAdapter adapter(scene.host.get());
    AlertBox::setAlertBoxAdapter(&adapter);
    AlertBoxEditField::installFactory();
    brelo::testing::AlertAnswerLog answers;
    auto alert = brelo::testing::makeAlert(answers, U"Rename", U"Name and note:", {U"Cancel", U"Rename"});
    alert->addEditField(String());
    alert->addEditField(String(U"note"));
    alert->preferredButtonIndex = 1;
    alert->show();
    ASSERT_EQ(alert->getEditFieldCount(), 2);
    auto* first = dynamic_cast<AlertBoxEditField*>(alert->getEditField(0));
    ASSERT_NE(first, nullptr);

    // The first field has the focus: real key strokes from another X client reach its control.
    ASSERT_EQ(runEditProgram({"xdotool", "search", "--sync", "--name", "^Rename$", "windowfocus", "--sync", "type",
                              "--delay", "20", "sky"}),
              0);
    EXPECT_TRUE(pumpEditUntil([&] { return first->getText().toUtf8() == "sky"; }))
        << "the field holds \"" << first->getText().toUtf8() << "\"";
    // Return moves on to the second field, Return in the last one presses the default button.
    ASSERT_EQ(runEditProgram({"xdotool", "key", "--delay", "40", "Return", "Return"}), 0);
    EXPECT_TRUE(pumpEditUntil([&] { return !answers.answers.empty(); }));
    ASSERT_EQ(answers.answers.size(), 1u);
    EXPECT_EQ(answers.answers[0].buttonIndex, 1);
    EXPECT_EQ(answers.answers[0].texts, (std::vector<std::string>{"sky", "note"}));

    alert.reset();
    AlertBoxEditField::uninstallFactory();
    AlertBox::setAlertBoxAdapter(nullptr);
}

}  // namespace
}  // namespace brelo::test
