#include <set>

#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/art/ArtTool.h"
#include "veskpaint/drawing/UndoCacheFile.h"

namespace veskpaint {

namespace {

enum RecoveryFile : int { kHead = 1, kTemporaryHead = 2, kZero = 4, kOne = 8, kHeadBackup = 16, kZeroBackup = 32, kOneBackup = 64 };

void createEmptyFile(const brelo::String& path) {
    brelo::FileOutputStream out{path};
    out.close();
}

}  // namespace

void UndoCacheFile::recoverInterruptedCompaction(ArtTool* tool, const brelo::File& artFolder, int32_t, const brelo::String& name,
                                                 int32_t cacheVersion) {
    if (tool == nullptr || cacheVersion < 5) {
        return;
    }
    const brelo::String h = tool->getUndoCacheFilePath(artFolder, name, U"Head", cacheVersion, false);
    const brelo::String t = tool->getUndoCacheFilePath(artFolder, name, U"Head", cacheVersion, true);
    const brelo::String z = tool->getUndoCacheFilePath(artFolder, name, U"0", cacheVersion, false);
    const brelo::String o = tool->getUndoCacheFilePath(artFolder, name, U"1", cacheVersion, false);
    if (h.empty() || z.empty() || o.empty()) {
        return;
    }
    const brelo::String hb = h + U".gb";
    const brelo::String zb = z + U".gb";
    const brelo::String ob = o + U".gb";
    int present = 0;
    const std::pair<const brelo::String*, int> files[] = {{&h, kHead},       {&t, kTemporaryHead}, {&z, kZero},     {&o, kOne},
                                                          {&hb, kHeadBackup}, {&zb, kZeroBackup},   {&ob, kOneBackup}};
    for (const auto& file : files) {
        if (brelo::FileUtil::exists(*file.first)) {
            present |= file.second;
        }
    }
    // The one-file backup plays no part in choosing the row; it is only removed.
    switch (present & ~kOneBackup) {
        case kZero | kOne | kTemporaryHead | kHeadBackup:
            brelo::FileUtil::moveItem(t, h);
            brelo::FileUtil::removeItem(z);
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kZero | kOne | kHeadBackup:
            brelo::FileUtil::removeItem(z);
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kOne | kHeadBackup | kZeroBackup:
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kZero | kHeadBackup | kZeroBackup:
            createEmptyFile(o);
            break;
        case kHead | kZero | kOne | kHeadBackup | kZeroBackup:
        case kHead | kZero | kOne | kZeroBackup:
            brelo::FileUtil::removeItem(o);
            createEmptyFile(o);
            break;
        default:
            break;
    }
    for (const brelo::String* backup : {&hb, &zb, &ob}) {
        if (brelo::FileUtil::exists(*backup)) {
            brelo::FileUtil::removeItem(*backup);
        }
    }
}

}  // namespace veskpaint
