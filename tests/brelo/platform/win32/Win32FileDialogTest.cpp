#include "brelo/platform/win32/Win32FileDialog.h"

#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/Win32FileOpenDialog.h"
#include "brelo/platform/win32/Win32FileSaveDialog.h"

namespace brelo {
namespace {

// Without a desktop the dialogs take the answers queued here and record what they asked.
class Win32FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { compat::win32::clearFileDialogAnswers(); }
    void TearDown() override {
        compat::win32::setFileDialogPresenter(nullptr);
        compat::win32::clearFileDialogAnswers();
    }
};

TEST_F(Win32FileDialogTest, OpenDialogAsksForExistingFilesAndReturnsPathAndFilter) {
    Win32FileOpenDialog dialog;
    dialog.filters = {{String(U"Images (*.png;*.jpg)"), String(U"*.png;*.jpg")}, {String(U"All"), String(U"*.*")}};
    dialog.filterIndex = 0;
    compat::win32::queueFileDialogResult(u"/home/ann/Pictures/cat.png", 1);
    ASSERT_TRUE(dialog.show(nullptr));
    EXPECT_EQ(dialog.resultPath, String(U"/home/ann/Pictures/cat.png"));
    EXPECT_EQ(dialog.resultFilterIndex, 1);

    compat::win32::FileDialogRequest asked = compat::win32::getLastFileDialogRequest();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.options, 0x1848u);
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].first, u"Images (*.png;*.jpg)");
    EXPECT_EQ(asked.filters[0].second, u"*.png;*.jpg");
    EXPECT_EQ(asked.typeIndex, 1u);

    // A second show starts from an empty result: cancelled, nothing is left of the first.
    compat::win32::queueFileDialogCancel();
    EXPECT_FALSE(dialog.show(nullptr));
    EXPECT_TRUE(dialog.resultPath.empty());
    EXPECT_EQ(dialog.resultFilterIndex, 0);
}

TEST_F(Win32FileDialogTest, InitialFilterOnlyInsideTheList) {
    struct Case {
        size_t filterCount;
        int filterIndex;
        UINT askedTypeIndex;
    };
    for (const Case& c : {Case{2, 1, 2}, Case{2, -1, 0}, Case{2, 2, 0}, Case{0, 0, 0}}) {
        Win32FileOpenDialog dialog;
        for (size_t i = 0; i < c.filterCount; ++i) {
            dialog.filters.push_back({String(U"Kind"), String(U"*.k")});
        }
        dialog.filterIndex = c.filterIndex;
        compat::win32::queueFileDialogResult(u"/tmp/a.k", -1);
        ASSERT_TRUE(dialog.show(nullptr));
        compat::win32::FileDialogRequest asked = compat::win32::getLastFileDialogRequest();
        EXPECT_EQ(asked.filters.size(), c.filterCount);
        EXPECT_EQ(asked.typeIndex, c.askedTypeIndex) << c.filterCount << " filters, index " << c.filterIndex;
        // A dialog that does not report the type keeps resultFilterIndex at what was set up.
        EXPECT_EQ(dialog.resultFilterIndex, c.askedTypeIndex == 0 ? 0 : c.filterIndex);
    }
}

TEST_F(Win32FileDialogTest, SaveDialogOffersNameAndExtension) {
    struct Case {
        const char32_t* defaultName;
        const char16_t* extension;
        const char16_t* typed;
        const char32_t* result;
    };
    const Case cases[] = {
        {U"picture.png", u"png", u"/tmp/out", U"/tmp/out.png"},
        {U"art.tar.png", u"tar.png", u"/tmp/out", U"/tmp/out.tar.png"},
        {U"picture.png", u"png", u"/tmp/out.jpg", U"/tmp/out.jpg"},
        {U"noext", u"", u"/tmp/out", U"/tmp/out"},
        {U"trailing.", u"", u"/tmp/out", U"/tmp/out"},
        {U"", u"", u"/tmp/d.x/out", U"/tmp/d.x/out"},
    };
    for (const Case& c : cases) {
        Win32FileSaveDialog dialog;
        dialog.defaultFileName = String(c.defaultName);
        compat::win32::queueFileDialogResult(c.typed, -1);
        ASSERT_TRUE(dialog.show(nullptr));
        compat::win32::FileDialogRequest asked = compat::win32::getLastFileDialogRequest();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.options, 0x880Au);
        EXPECT_EQ(asked.fileName, String(c.defaultName).toUtf16());
        EXPECT_EQ(asked.defaultExtension, std::u16string(c.extension)) << String(c.defaultName).toUtf8();
        EXPECT_EQ(dialog.resultPath, String(c.result));
    }
}

TEST_F(Win32FileDialogTest, ClientGuidBringsBackTheLastFolder) {
    const GUID importGuid = {0x1234, 0x5678, 0x9ABC, {1, 2, 3, 4, 5, 6, 7, 8}};
    Win32FileOpenDialog first;
    first.clientGuid = importGuid;
    compat::win32::queueFileDialogResult(u"/data/scans/page1.png", -1);
    ASSERT_TRUE(first.show(nullptr));

    Win32FileOpenDialog same;
    same.clientGuid = importGuid;
    compat::win32::queueFileDialogCancel();
    EXPECT_FALSE(same.show(nullptr));
    EXPECT_EQ(compat::win32::getLastFileDialogRequest().folder, u"/data/scans");

    Win32FileOpenDialog without;
    compat::win32::queueFileDialogCancel();
    EXPECT_FALSE(without.show(nullptr));
    EXPECT_TRUE(compat::win32::getLastFileDialogRequest().folder.empty());
}

// A desktop that cannot show the dialog.
class BrokenDesktop : public compat::win32::FileDialogPresenter {
public:
    bool present(const compat::win32::FileDialogRequest&, compat::win32::FileDialogAnswer*) override {
        return false;
    }
};

TEST_F(Win32FileDialogTest, ADialogThatCannotOpenThrows) {
    BrokenDesktop desktop;
    compat::win32::setFileDialogPresenter(&desktop);
    Win32FileSaveDialog dialog;
    try {
        dialog.show(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), Win32FileDialog::kShowErrorCode);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to open the file dialog: ", 0), 0u)
            << exception.getMessage().toUtf8();
    }
    EXPECT_TRUE(dialog.resultPath.empty());
}

}  // namespace
}  // namespace brelo
