#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::String;

// The platform dialogs without drawing: they remember what is open and answer as a user would.
class RecordingDialogs : public brelo::AlertBoxService {
public:
    int showAlertBox(brelo::AlertBoxContent* alert) override {
        open[++lastId] = alert;
        return lastId;
    }
    std::vector<std::shared_ptr<brelo::AlertBoxTextBox>> getEditFields(int) override { return {}; }
    void closeAlertBox(int id, int buttonIndex) override {
        auto found = open.find(id);
        if (found == open.end()) {
            return;
        }
        brelo::AlertBoxContent* alert = found->second;
        open.erase(found);
        alert->handleButtonTapped(buttonIndex, {});
    }
    bool pressDefaultButton(int id) override { return false; }

    std::map<int, brelo::AlertBoxContent*> open;
    int lastId = 0;
};

class FixedTextMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize; }
};

class TitleAlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationUtil::initialize();
        brelo::AlertBox::setAlertBoxAdapter(&dialogs);
    }
    void TearDown() override { brelo::AlertBox::setAlertBoxAdapter(nullptr); }

    RecordingDialogs dialogs;
    FixedTextMetrics metrics;
};

TEST_F(TitleAlertTest, VersionAlertOffersOkAndTheIdentifierCopyWithOkForEscapeAndEnter) {
    TitleView view(&metrics);
    view.showVersionInformationAlert();
    brelo::AlertBox* alert = view.getCurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTag(), TitleView::kVersionInformationAlert);
    ASSERT_EQ(alert->getButtonCount(), 2);
    EXPECT_EQ(alert->getButtonTitle(1), brelo::StringUtil::localize(String(U"VersionInformation_CopyUUID")));
    EXPECT_EQ(alert->getCancelButtonIndex(), 0);
    EXPECT_EQ(alert->getPreferredButtonIndex(), 0);
    EXPECT_EQ(dialogs.open.size(), 1u);
    // The version of the build is part of the message.
    EXPECT_NE(alert->getMessage().find(ApplicationUtil::getVersionString()), String::npos);
}

TEST_F(TitleAlertTest, ANewAlertClosesTheOldOneAndALateAnswerLeavesTheNewOneCurrent) {
    TitleView view(&metrics);
    view.showVersionInformationAlert();
    brelo::AlertBox* first = view.getCurrentAlert();
    const int firstId = first->getAdapterId();
    view.showDeviceInformationAlert();
    brelo::AlertBox* second = view.getCurrentAlert();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTag(), TitleView::kDeviceInformationAlert);
    // The replaced dialog is gone from the screen.
    EXPECT_EQ(dialogs.open.count(firstId), 0u);
    EXPECT_EQ(dialogs.open.size(), 1u);

    // An answer reaching the view for an alert that is no longer current changes nothing.
    brelo::AlertBox stale(TitleView::kVersionInformationAlert, String(U"t"), String(U"m"), false);
    view.onAlertBoxButtonTapped(&stale, 0);
    EXPECT_EQ(view.getCurrentAlert(), second);

    // Answering the current one clears it.
    dialogs.closeAlertBox(second->getAdapterId(), 0);
    EXPECT_EQ(view.getCurrentAlert(), nullptr);
    EXPECT_TRUE(dialogs.open.empty());
}

TEST_F(TitleAlertTest, DeviceInformationHasSevenLabelledLinesAndNoTrailingLineFeed) {
    TitleView view(&metrics);
    const String text = view.getDeviceInformationText();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), U'\n');
    const char32_t* labels[] = {U"Device Name: ", U"OS version: ", U"Machine Name: ", U"CPU: ",
                                U"Renderer: ",    U"OpenGL ES Version: ", U"GPU Behavior: "};
    size_t start = 0;
    for (const char32_t* label : labels) {
        SCOPED_TRACE(String(label).toUtf8());
        ASSERT_LE(start, text.size());
        const size_t end = text.find(U'\n', start);
        const String line = text.substr(start, end == String::npos ? String::npos : end - start);
        EXPECT_EQ(line.rfind(label, 0), 0u);
        start = end == String::npos ? text.size() + 1 : end + 1;
    }
    EXPECT_EQ(start, text.size() + 1);
}

TEST_F(TitleAlertTest, ClosingTheViewClosesItsAlert) {
    {
        TitleView view(&metrics);
        view.showVersionInformationAlert();
        EXPECT_EQ(dialogs.open.size(), 1u);
    }
    EXPECT_TRUE(dialogs.open.empty());
}

}  // namespace
}  // namespace veskpaint
