#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtEditScreen.h"
#include "veskpaint/gallery/ArtEditScreenFactory.h"
#include "veskpaint/gallery/ArtListView.h"
#include "veskpaint/gallery/ArtOpenRequest.h"

namespace veskpaint::test {
namespace {

class CountingScreen : public ArtEditScreen {
public:
    void startLoading(ArtOpenRequest& request) override {}
    void startNewCanvas(const brelo::String& name, ArtOpenRequest& request) override {}
};

class CountingFactory : public ArtEditScreenFactory {
public:
    std::unique_ptr<ArtEditScreen> createEditScreen(int32_t mode, const brelo::File& folder) override {
        modes.push_back(mode);
        return std::make_unique<CountingScreen>();
    }
    brelo::String createNewArt(const brelo::File& folder) override { return U""; }
    std::vector<int32_t> modes;
};

std::vector<uint8_t> saved(ArtListView& view) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    view.saveState(&out);
    out.flush();
    return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

void restore(ArtListView& view, const std::vector<uint8_t>& data) {
    brelo::ByteArrayInputStream bytes(data.data(), static_cast<int32_t>(data.size()));
    brelo::DataInputStream in(&bytes, false);
    view.restoreState(&in);
}

TEST(ArtListViewTest, SavedNamesPickTheFirstFolder) {
    ArtListView top(0);
    ArtListView downloads(1);
    EXPECT_EQ(top.getSavedViewName(), brelo::String(U"ArtList0"));
    EXPECT_EQ(downloads.getSavedViewName(), brelo::String(U"ArtList1"));
    EXPECT_EQ(downloads.getCurrentFolder(), ArtTool::getDownloadsDirectory());
    EXPECT_EQ(ArtListView::getFolderKindFromSavedViewName(U"ArtList1"), 1);
    EXPECT_EQ(ArtListView::getFolderKindFromSavedViewName(U"ArtList"), 0);
    EXPECT_EQ(ArtListView::getFolderKindFromSavedViewName(U"Canvas0"), -1);
    EXPECT_EQ(top.getClearColor().r, 0xE9);
    EXPECT_EQ(top.getClearColor().g, 0xF4);
    EXPECT_EQ(top.getClearColor().b, 0xF5);
}

TEST(ArtListViewTest, TasksMayStartOnlyWhileActiveInTheForegroundAndNotLeaving) {
    ArtListView view(0);
    EXPECT_FALSE(view.canStartTask());
    view.onAttached();
    EXPECT_FALSE(view.canStartTask());
    view.onEnteredForeground();
    EXPECT_TRUE(view.canStartTask());
    view.requestViewChange();
    EXPECT_FALSE(view.canStartTask());
    view.onAttached();
    EXPECT_TRUE(view.canStartTask());
    view.onEnteredBackground();
    EXPECT_FALSE(view.canStartTask());
    view.onEnteredForeground();
    view.onDetached();
    EXPECT_FALSE(view.canStartTask());
}

class ArtListViewStateFixture : public ::testing::Test, protected GalleryFixture {};

TEST_F(ArtListViewStateFixture, TheShownFolderSurvivesARestartOnlyWhileItExists) {
    std::filesystem::create_directories(gallery() + "/Sketches");
    ArtListView source(0);
    source.setArtTool(tool.get());
    std::vector<uint8_t> data = saved(source);
    // The record ends with the top folder's path, "." (two length bytes and the dot): put a
    // subfolder in its place, as a screen that showed it would have saved.
    data.resize(data.size() - 3);
    brelo::ByteArrayOutputStream tail;
    brelo::DataOutputStream out(&tail, false);
    out.writeUTF(U"Sketches");
    out.flush();
    std::vector<uint8_t> withFolder = data;
    withFolder.insert(withFolder.end(), tail.getBuffer(), tail.getBuffer() + tail.getLength());

    ArtListView restored(0);
    restored.setArtTool(tool.get());
    restore(restored, withFolder);
    EXPECT_EQ(restored.getCurrentFolder().toPathString(), brelo::String(U"Sketches"));
    EXPECT_EQ(restored.getSavedViewName(), brelo::String(U"ArtList0"));

    std::filesystem::remove_all(gallery() + "/Sketches");
    ArtListView again(1);
    again.setArtTool(tool.get());
    restore(again, withFolder);
    EXPECT_EQ(again.getCurrentFolder(), ArtTool::getDownloadsDirectory());
}

TEST(ArtListViewTest, OpensThroughTheApplicationsFactoryAndRefusesDownloadedEdits) {
    CountingFactory factory;
    ArtListView view(0);
    EXPECT_FALSE(view.openArt(0, std::make_shared<ArtInfoSubChunk>(), nullptr, -1, 1));
    view.setEditScreenFactory(&factory);
    EXPECT_FALSE(view.openArt(0, nullptr, nullptr, -1, 1));
    EXPECT_TRUE(view.openArt(0, std::make_shared<ArtInfoSubChunk>(), nullptr, -1, 1));
    EXPECT_EQ(view.getCanvasOpener().getOpeningFlag(), 1);

    ArtListView downloads(1);
    downloads.setEditScreenFactory(&factory);
    EXPECT_FALSE(downloads.openArt(0, std::make_shared<ArtInfoSubChunk>(), nullptr, -1, 0));
    EXPECT_TRUE(downloads.openArt(1, std::make_shared<ArtInfoSubChunk>(), nullptr, -1, 0));
    EXPECT_EQ(factory.modes, (std::vector<int32_t>{0, 1}));

    // A new canvas whose name cannot be made ends in the alert text and no prepared screen.
    ArtOpenRequest request;
    request.sizeKind = 1;
    request.canvasWidth = 800;
    request.canvasHeight = 600;
    EXPECT_FALSE(view.startCanvasView(std::move(request)));
    EXPECT_EQ(view.getLastOpenError(), brelo::String(U"Failed to generate a new artwork name."));
    EXPECT_EQ(view.getCanvasOpener().getOpeningScreen(), nullptr);
}

}  // namespace
}  // namespace veskpaint::test
