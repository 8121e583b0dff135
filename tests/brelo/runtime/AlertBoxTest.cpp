#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/AlertBoxEditFieldControl.h"
#include "brelo/runtime/AlertBoxEditFieldFactory.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo {
namespace {

class TestTextBox : public AlertBoxTextBox {
public:
    void setText(const String& value) override {
        if (refuse) {
            throw Exception(0x4001001000000000ULL, U"Failed to set the text: refused");
        }
        text = value;
    }
    String text;
    bool refuse = false;
};

// The platform dialogs as the platform layer shows them, without drawing.
class TestAlertDialogs : public AlertBoxService {
public:
    struct Dialog {
        AlertBoxContent* alert;
        std::vector<std::shared_ptr<TestTextBox>> boxes;
    };

    int showAlertBox(AlertBoxContent* alert) override {
        ++showCalls;
        if (alert == nullptr) {
            return 0;
        }
        for (const auto& [id, dialog] : open) {
            if (dialog.alert == alert) {
                return id;
            }
        }
        Dialog dialog{alert, {}};
        for (size_t i = 0; i < alert->getEditFieldTexts().size(); ++i) {
            dialog.boxes.push_back(std::make_shared<TestTextBox>());
        }
        if (refuseFirstBoxAfter >= 0 && refuseFirstBoxAfter < static_cast<int>(dialog.boxes.size())) {
            dialog.boxes[static_cast<size_t>(refuseFirstBoxAfter)]->refuse = true;
        }
        open[++lastId] = dialog;
        return lastId;
    }
    std::vector<std::shared_ptr<AlertBoxTextBox>> getEditFields(int id) override {
        std::vector<std::shared_ptr<AlertBoxTextBox>> result;
        auto found = open.find(id);
        if (found != open.end()) {
            result.assign(found->second.boxes.begin(), found->second.boxes.end());
        }
        return result;
    }
    void closeAlertBox(int id, int buttonIndex) override {
        auto found = open.find(id);
        if (found == open.end()) {
            return;
        }
        Dialog dialog = found->second;
        open.erase(found);
        ++closes;
        std::vector<String> texts;
        for (const auto& box : dialog.boxes) {
            texts.push_back(box->text);
        }
        dialog.alert->handleButtonTapped(buttonIndex, texts);
    }
    bool pressDefaultButton(int id) override {
        auto found = open.find(id);
        if (found == open.end()) {
            return false;
        }
        const int preferred = found->second.alert->getPreferredButtonIndex();
        closeAlertBox(id, preferred >= 0 ? preferred : 0);
        return true;
    }

    // The user presses a button of the dialog.
    void press(AlertBox* alert, int buttonIndex) { closeAlertBox(alert->getAdapterId(), buttonIndex); }
    TestTextBox* box(AlertBox* alert, size_t index) { return open.at(alert->getAdapterId()).boxes.at(index).get(); }

    std::map<int, Dialog> open;
    int lastId = 0;
    int showCalls = 0;
    int closes = 0;
    int refuseFirstBoxAfter = -1;
};

class TestValidator : public EditInputValidator {
public:
    explicit TestValidator(int limit) : limit(limit) {}
    std::unique_ptr<EditInputValidator> clone() const override { return std::make_unique<TestValidator>(limit); }
    int limit;
};

class TestEditField : public AlertBoxEditFieldControl {
public:
    explicit TestEditField(std::shared_ptr<AlertBoxTextBox> box) : box(std::move(box)) {}
    void setText(const String& value) override { text = value; }
    void setReturnKeyType(int type) override { returnKeyType = type; }
    void setAlertBox(AlertBoxEditFieldEventListener* value) override { alertBox = value; }
    void setInputValidator(std::unique_ptr<EditInputValidator> value) override { validator = std::move(value); }
    void setSelection(int start, int end) override {
        selectionStart = start;
        selectionEnd = end;
    }
    bool requestFocus() override {
        ++focusRequests;
        return true;
    }
    // The user presses return in the field.
    bool pressReturn() { return alertBox->onAlertBoxEditFieldReturn(this); }

    std::shared_ptr<AlertBoxTextBox> box;
    String text;
    int returnKeyType = 0;
    AlertBoxEditFieldEventListener* alertBox = nullptr;
    std::unique_ptr<EditInputValidator> validator;
    int selectionStart = -1;
    int selectionEnd = -1;
    int focusRequests = 0;
};

class TestEditFieldFactory : public AlertBoxEditFieldFactory {
public:
    std::unique_ptr<AlertBoxEditFieldControl> createEditField(std::shared_ptr<AlertBoxTextBox> textBox) override {
        return std::make_unique<TestEditField>(std::move(textBox));
    }
};

struct Answer {
    AlertBox* alert;
    int button;
    std::vector<String> texts;
    bool withTexts;
    bool alertAliveDuringCall;
};

class AnswerLog : public WeakProvider, public AlertBoxEventListener {
public:
    void onAlertBoxButtonTappedWithTexts(AlertBox* alert, int button, const std::vector<String>& texts) override {
        answers.push_back({alert, button, texts, true, aliveCheck ? aliveCheck() : true});
    }
    void onAlertBoxButtonTapped(AlertBox* alert, int button) override {
        answers.push_back({alert, button, {}, false, aliveCheck ? aliveCheck() : true});
    }
    Weak<AlertBoxEventListener> weak() { return getWeak<AlertBoxEventListener>(); }

    std::vector<Answer> answers;
    std::function<bool()> aliveCheck;
};

class ProbedAlertBox : public AlertBox {
public:
    ProbedAlertBox(const String& title, const String& message, bool autoDelete, bool* deleted)
        : AlertBox(title, message, autoDelete), deleted(deleted) {}
    ~ProbedAlertBox() override { *deleted = true; }
    bool* deleted;
};

class AlertBoxTest : public testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        AlertBox::setAlertBoxAdapter(&dialogs);
        AlertBox::setEditFieldFactory(&factory);
    }
    void TearDown() override {
        AlertBox::setAlertBoxAdapter(nullptr);
        AlertBox::setEditFieldFactory(nullptr);
        ThreadManagerTest::TearDown();
    }

    static TestEditField* field(AlertBox& alert, int index) { return static_cast<TestEditField*>(alert.getEditField(index)); }

    TestAlertDialogs dialogs;
    TestEditFieldFactory factory;
    AnswerLog log;
};

TEST_F(AlertBoxTest, ShownOnceAndAnsweredOnce) {
    AlertBox alert(5, String(U"Title"), String(U"Message"), false);
    alert.addButton(String(U"A"));
    alert.addButton(String(U"B"));
    alert.addButton(String(U"C"));
    alert.setEventListener(log.weak());
    alert.show();
    alert.show();
    EXPECT_EQ(dialogs.showCalls, 1);
    EXPECT_EQ(alert.getAdapterId(), 1);
    EXPECT_EQ(alert.getButtonTitle(2), String(U"C"));

    dialogs.press(&alert, 2);
    alert.handleButtonTapped(1, {});
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].alert, &alert);
    EXPECT_EQ(log.answers[0].button, 2);
    EXPECT_FALSE(log.answers[0].withTexts);
    // The id stays stale: the same object never opens a second dialog.
    EXPECT_EQ(alert.getAdapterId(), 1);
    alert.show();
    EXPECT_EQ(dialogs.showCalls, 1);
    alert.close();
    EXPECT_EQ(dialogs.closes, 1);
}

TEST_F(AlertBoxTest, ClosingFromCodeTellsNobody) {
    AlertBox alert(String(U"t"), String(U"m"), false);
    alert.addButton(String(U"A"));
    alert.addButton(String(U"B"));
    alert.addButton(String(U"C"));
    alert.setEventListener(log.weak());
    alert.show();
    alert.close(2);
    EXPECT_TRUE(dialogs.open.empty());
    EXPECT_EQ(alert.getAdapterId(), 0);
    alert.close(1);
    alert.close();
    EXPECT_EQ(dialogs.closes, 1);
    EXPECT_TRUE(log.answers.empty());

    // The destructor closes an open dialog with the cancel index, silently as well.
    {
        AlertBox dropped(String(U"t"), String(U"m"), false);
        dropped.addButton(String(U"only"));
        dropped.setEventListener(log.weak());
        dropped.show();
        EXPECT_EQ(dialogs.open.size(), 1u);
    }
    EXPECT_TRUE(dialogs.open.empty());
    EXPECT_TRUE(log.answers.empty());
}

TEST_F(AlertBoxTest, AutoDeleteHappensAfterTheListenerReturned) {
    bool deleted = false;
    auto owned = std::make_unique<ProbedAlertBox>(String(U"t"), String(U"m"), true, &deleted);
    ProbedAlertBox* alert = owned.get();
    alert->addButton(String(U"OK"));
    alert->setEventListener(log.weak());
    alert->show();
    owned.release();  // the alert deletes itself once answered
    log.aliveCheck = [&] { return !deleted; };
    dialogs.press(alert, 0);
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_TRUE(log.answers[0].alertAliveDuringCall);
    EXPECT_FALSE(deleted);
    manager->executeMainThreadWork();
    EXPECT_TRUE(deleted);
}

TEST_F(AlertBoxTest, AutoDeleteAlertClosedFromCodeStaysWithItsOwner) {
    bool deleted = false;
    auto alert = std::make_unique<ProbedAlertBox>(String(U"t"), String(U"m"), true, &deleted);
    alert->addButton(String(U"OK"));
    alert->setEventListener(log.weak());
    alert->show();
    alert->close();
    manager->executeMainThreadWork();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(log.answers.empty());
    alert.reset();
    EXPECT_TRUE(deleted);
}

TEST_F(AlertBoxTest, OneEditFieldReturnPressesThePreferredButton) {
    AlertBox alert(String(U"Rename"), String(U"New name"), false);
    alert.addButton(String(U"Cancel"));
    alert.addButton(String(U"Rename"));
    alert.preferredButtonIndex = 1;
    alert.addEditField(String(U"draft"), std::make_unique<TestValidator>(12));
    alert.setEventListener(log.weak());
    alert.show();
    ASSERT_EQ(alert.getEditFieldCount(), 1);
    TestEditField* edit = field(alert, 0);
    EXPECT_EQ(dialogs.box(&alert, 0)->text, String(U"draft"));
    EXPECT_EQ(edit->text, String(U"draft"));
    EXPECT_EQ(edit->returnKeyType, 1);
    EXPECT_EQ(edit->alertBox, &alert);
    ASSERT_NE(edit->validator, nullptr);
    EXPECT_EQ(static_cast<TestValidator*>(edit->validator.get())->limit, 12);
    EXPECT_EQ(edit->selectionStart, 5);
    EXPECT_EQ(edit->selectionEnd, 5);

    dialogs.box(&alert, 0)->text = String(U"final");
    EXPECT_TRUE(edit->pressReturn());
    EXPECT_EQ(alert.getAdapterId(), 0);
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_TRUE(log.answers[0].withTexts);
    EXPECT_EQ(log.answers[0].button, 1);
    EXPECT_EQ(log.answers[0].texts, std::vector<String>{String(U"final")});
    // The dialog is gone: a second return presses nothing.
    EXPECT_FALSE(edit->pressReturn());
}

TEST_F(AlertBoxTest, ReturnMovesThroughSeveralFieldsToTheLast) {
    AlertBox alert(String(U"Sign in"), String(), false);
    alert.addButton(String(U"OK"));
    alert.addEditField(String(U"user"));
    alert.addEditField(String(U"password"));
    alert.addEditField(String(U"code"));
    alert.setEventListener(log.weak());
    alert.show();
    ASSERT_EQ(alert.getEditFieldCount(), 3);
    EXPECT_EQ(field(alert, 0)->validator, nullptr);
    EXPECT_TRUE(field(alert, 0)->pressReturn());
    EXPECT_EQ(field(alert, 1)->focusRequests, 1);
    EXPECT_TRUE(field(alert, 1)->pressReturn());
    EXPECT_EQ(field(alert, 2)->focusRequests, 1);
    EXPECT_TRUE(log.answers.empty());
    TestEditField stranger(nullptr);
    EXPECT_FALSE(alert.onAlertBoxEditFieldReturn(&stranger));
    EXPECT_TRUE(field(alert, 2)->pressReturn());
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].texts.size(), 3u);
}

TEST_F(AlertBoxTest, RefusedTextLeavesTheAlertShownWithTheFieldsMadeSoFar) {
    AlertBox alert(String(U"t"), String(U"m"), false);
    alert.addButton(String(U"OK"));
    alert.addEditField(String(U"one"));
    alert.addEditField(String(U"two"));
    dialogs.refuseFirstBoxAfter = 1;
    EXPECT_THROW(alert.show(), Exception);
    EXPECT_GT(alert.getAdapterId(), 0);
    EXPECT_EQ(alert.getEditFieldCount(), 1);
}

TEST_F(AlertBoxTest, UserObjectsByIndex) {
    AlertBox alert;
    auto first = std::make_shared<int>(7);
    alert.setUserObjects({first, std::make_shared<std::string>("x")});
    EXPECT_EQ(alert.getUserObject(0), first);
    EXPECT_NE(alert.getUserObject(1), nullptr);
    EXPECT_EQ(alert.getUserObject(-1), nullptr);
    EXPECT_EQ(alert.getUserObject(2), nullptr);
}

TEST_F(AlertBoxTest, MessageWithTheDefaultButtonDeletesItselfWhenAnswered) {
    AlertBox::showMessage(String(U"Saved."), String(U"Export"), String());
    ASSERT_EQ(dialogs.open.size(), 1u);
    auto* alert = static_cast<AlertBox*>(dialogs.open.begin()->second.alert);
    EXPECT_EQ(alert->getButtonCount(), 1);
    EXPECT_EQ(alert->getButtonTitle(0), StringUtil::localize(String(U"OK")));
    EXPECT_EQ(alert->getTitle(), String(U"Export"));
    EXPECT_TRUE(alert->getIsAutoDelete());
    dialogs.press(alert, 0);
    // Deleted by the main thread's task; the leak check of the sanitizer build sees the rest.
    manager->executeMainThreadWork();
    EXPECT_TRUE(dialogs.open.empty());
}

TEST_F(AlertBoxTest, WithoutAnAdapterNothingOpensAndClosingOnlyMarks) {
    AlertBox::setAlertBoxAdapter(nullptr);
    AlertBox::showMessage(String(U"lost"), String(), String(U"Fine"));
    AlertBox alert(String(U"t"), String(U"m"), false);
    alert.addButton(String(U"OK"));
    alert.show();
    EXPECT_EQ(alert.getAdapterId(), 0);
    alert.close();
    EXPECT_TRUE(alert.getIsClosed());
    EXPECT_EQ(dialogs.showCalls, 0);
}

TEST(AlertBoxWithoutThreadManagerTest, AutoDeleteNeedsTheThreadManager) {
    TestAlertDialogs dialogs;
    AlertBox::setAlertBoxAdapter(&dialogs);
    bool deleted = false;
    auto alert = std::make_unique<ProbedAlertBox>(String(U"t"), String(U"m"), true, &deleted);
    alert->addButton(String(U"OK"));
    alert->show();
    dialogs.press(alert.get(), 0);
    EXPECT_FALSE(deleted);
    EXPECT_FALSE(alert->getIsAutoDelete());
    alert.reset();
    EXPECT_TRUE(deleted);
    AlertBox::setAlertBoxAdapter(nullptr);
}

}  // namespace
}  // namespace brelo
