#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/gallery/ArtListViewState.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

// Writes a saved record field by field, as an old, a damaged or a hostile state file holds it.
class Record {
public:
    Record() : out(&bytes, false) {}
    Record& flag(bool value) { return out.writeBoolean(value), *this; }
    Record& number(int32_t value) { return out.writeInt(value), *this; }
    Record& text(const brelo::String& value) { return out.writeUTF(value), *this; }
    std::vector<uint8_t> take(size_t cut = 0) {
        out.flush();
        std::vector<uint8_t> data(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
        data.resize(data.size() - std::min(cut, data.size()));
        return data;
    }

private:
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out;
};

struct Restored {
    bool check;
    int32_t permission;
    brelo::String folder;
};

Restored restore(const std::vector<uint8_t>& data, int32_t initialKind, const std::set<std::u32string>& existing) {
    ArtListViewState state(initialKind);
    brelo::ByteArrayInputStream bytes(data.data(), static_cast<int32_t>(data.size()));
    brelo::DataInputStream in(&bytes, false);
    state.read(&in);
    state.readFolder(&in, [&](const brelo::File& folder) { return existing.count(folder.toPathString()) > 0; });
    return {state.thumbnailCheckResult, state.pendingPermissionRequest, state.currentFolder.toPathString()};
}

const std::set<std::u32string> kFolders = {U"Sketches", U"Sketches/2026", U"Downloads"};

TEST(ArtListViewStateTest, RoundTripsWhatTheScreenSaves) {
    ArtListViewState state(0);
    state.thumbnailCheckResult = true;
    state.pendingPermissionRequest = 203;
    state.currentFolder = brelo::File(brelo::String(U"Sketches/2026"));
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    state.write(&out);
    state.writeFolder(&out);
    out.flush();
    Restored back = restore(std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength()), 0, kFolders);
    EXPECT_TRUE(back.check);
    EXPECT_EQ(back.permission, 203);
    EXPECT_EQ(back.folder, brelo::String(U"Sketches/2026"));

    // The top folder comes back as itself, also for a screen that started in the downloads folder.
    ArtListViewState atTop(1);
    atTop.currentFolder = ArtTool::getRootDirectory();
    brelo::ByteArrayOutputStream topBytes;
    brelo::DataOutputStream topOut(&topBytes, false);
    atTop.write(&topOut);
    atTop.writeFolder(&topOut);
    topOut.flush();
    back = restore(std::vector<uint8_t>(topBytes.getBuffer(), topBytes.getBuffer() + topBytes.getLength()), 1, kFolders);
    EXPECT_EQ(back.folder, ArtTool::getRootDirectory().toPathString());
}

TEST(ArtListViewStateTest, HostileOrDamagedStatesRestoreTheDefaults) {
    const brelo::String top = ArtTool::getRootDirectory().toPathString();
    const brelo::String downloads = ArtTool::getDownloadsDirectory().toPathString();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int32_t initialKind;
        bool check;
        int32_t permission;
        brelo::String folder;
    };
    const std::vector<Case> cases = {
        {"top folder", Record().flag(true).number(0).text(U".").take(), 0, true, 0, top},
        {"absolute path", Record().flag(true).number(200).text(U"/etc").take(), 0, true, 200, top},
        {"climbs out", Record().flag(false).number(0).text(U"../../home").take(), 0, false, 0, top},
        {"climbs out inside", Record().flag(false).number(0).text(U"Sketches/../..").take(), 0, false, 0, top},
        {"dot component", Record().flag(false).number(0).text(U"Sketches/./2026").take(), 0, false, 0, top},
        {"empty component", Record().flag(false).number(0).text(U"Sketches//2026").take(), 0, false, 0, top},
        {"trailing separator", Record().flag(false).number(0).text(U"Sketches/").take(), 0, false, 0, top},
        {"empty path", Record().flag(false).number(0).text(U"").take(), 0, false, 0, top},
        {"missing folder", Record().flag(false).number(0).text(U"Gone").take(), 0, false, 0, top},
        {"missing folder from downloads", Record().flag(false).number(0).text(U"Gone").take(), 1, false, 0, downloads},
        {"hostile path from downloads", Record().flag(false).number(0).text(U"/tmp").take(), 1, false, 0, downloads},
        {"permission below", Record().flag(true).number(199).text(U"Sketches").take(), 0, false, 0,
         U"Sketches"},
        {"permission above", Record().flag(true).number(207).text(U"Sketches").take(), 0, false, 0,
         U"Sketches"},
        {"negative permission", Record().flag(true).number(-1).text(U"Sketches").take(), 0, false, 0,
         U"Sketches"},
        {"last permission", Record().flag(true).number(206).text(U"Sketches").take(), 0, true, 206, U"Sketches"},
        {"cut in the number", Record().flag(true).number(201).take(2), 0, false, 0, top},
        {"cut in the path", Record().flag(true).number(201).text(U"Sketches").take(3), 0, true, 201, top},
        {"nothing at all", {}, 1, false, 0, downloads},
    };
    for (const Case& c : cases) {
        Restored back = restore(c.data, c.initialKind, kFolders);
        EXPECT_EQ(back.check, c.check) << c.name;
        EXPECT_EQ(back.permission, c.permission) << c.name;
        EXPECT_EQ(back.folder, c.folder) << c.name;
    }
}

TEST(ArtListViewStateTest, FolderPathsThatStayInsideTheGallery) {
    EXPECT_TRUE(ArtListViewState::isGalleryFolderPath(U"."));
    EXPECT_TRUE(ArtListViewState::isGalleryFolderPath(U"Downloads"));
    EXPECT_TRUE(ArtListViewState::isGalleryFolderPath(U"a/b/c"));
    EXPECT_TRUE(ArtListViewState::isGalleryFolderPath(U"..a"));
    for (const char32_t* path : {U"", U"/", U"./a", U"a/.", U"..", U"a/..", U"a//b", U"/a", U"a/"}) {
        EXPECT_FALSE(ArtListViewState::isGalleryFolderPath(path)) << brelo::String(path).toUtf8();
    }
}

}  // namespace
}  // namespace veskpaint::test
