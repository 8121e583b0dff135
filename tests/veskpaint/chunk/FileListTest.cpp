#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "brelo/io/File.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"

namespace veskpaint {
namespace {

using Bytes = std::vector<uint8_t>;
using test::fromHex;
using test::toHex;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes intBytes(int32_t value) {
    Bytes bytes;
    test::appendBigEndianInt(bytes, value);
    return bytes;
}

std::shared_ptr<FolderInfoSubChunk> folderNamed(const char32_t* name, int64_t fileId = 0) {
    auto folder = std::make_shared<FolderInfoSubChunk>();
    folder->folderName = name;
    folder->FileId = fileId;
    return folder;
}

std::shared_ptr<ArtInfoSubChunk> artNamed(const char32_t* name) {
    auto art = std::make_shared<ArtInfoSubChunk>();
    art->setArtName(name, false);
    return art;
}

Bytes artChunk(const char32_t* name) {
    return test::serialized(*artNamed(name));
}

std::unique_ptr<FileListChunk> readList(const Bytes& body) {
    return test::readRecord<FileListChunk>(test::framedRecord(FileListChunk::kChunkId, body));
}

// The golden list: a folder entry and an entry with neither record.
const char* const kGoldenList =
    "4b57464c 03001200 00000054 00000000 00000002 "
    "0300120f 00000028 00000000 00000000 00000001 "
    "03001210 00000010 00000000 0002 6162 0000000000000005 ffffffe8 ffffffd0 "
    "0300120f 0000000c 00000000 00000000 00000000 ffffffec "
    "ffffffa4";

class FileListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/file-list-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { brelo::File(brelo::String::fromUtf8Text(folder)).remove(); }

    std::string path(const char* name) const { return folder + "/.thumbs/" + name; }
    Bytes fileBytes(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeFile(const char* name, const Bytes& bytes) const {
        brelo::File(brelo::String::fromUtf8Text(folder + "/.thumbs")).createDirectories();
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::unique_ptr<ChunkFile> listFile() const {
        return FileListChunk::openListFile(brelo::File(brelo::String::fromUtf8Text(folder)));
    }

    std::string folder;
};

TEST_F(FileListFileTest, GoldenFileAndReadBack) {
    FileListChunk list;
    list.fileInfoArray.push_back(FileInfoSubChunk::createWithFolderInfo(folderNamed(U"ab", 5)));
    list.fileInfoArray.push_back(std::make_shared<FileInfoSubChunk>());
    ASSERT_TRUE(listFile()->save(&list, false));
    EXPECT_EQ(toHex(fileBytes("list.dat")), toHex(fromHex(kGoldenList)));

    auto loaded = listFile()->load();
    ASSERT_NE(loaded, nullptr);
    auto& back = static_cast<FileListChunk&>(*loaded);
    ASSERT_EQ(back.fileInfoArray.size(), 2u);
    EXPECT_EQ(back.fileInfoArray[0]->getFileName(), brelo::String(U"ab.folder"));
    EXPECT_EQ(back.fileInfoArray[0]->getFileId(), 5);
    EXPECT_EQ(back.fileInfoArray[0]->getFolderInfo()->parentFileInfo.lock(), back.fileInfoArray[0]);
    EXPECT_EQ(back.fileInfoArray[0]->getListIndex(), -1);
    // An entry with neither record.
    const auto& none = back.fileInfoArray[1];
    EXPECT_TRUE(none->getFileName().empty());
    EXPECT_EQ(none->getFileId(), 0);
    none->setListIndex(4);
    none->setIsSelected(true);
    EXPECT_EQ(none->getListIndex(), -1);
    EXPECT_FALSE(none->getIsSelected());
}

TEST_F(FileListFileTest, TemporaryFileStandsInAndAFileWithoutAListGivesNone) {
    writeFile("list.dat.tmp", fromHex(kGoldenList));
    auto fromTemporary = listFile()->load();
    ASSERT_NE(fromTemporary, nullptr);
    EXPECT_EQ(static_cast<FileListChunk&>(*fromTemporary).fileInfoArray.size(), 2u);

    brelo::File(brelo::String::fromUtf8Text(path("list.dat.tmp"))).remove();
    const Bytes otherChunk = join({fromHex("4b57464c"), test::framedRecord(0x03001201, intBytes(0))});
    writeFile("list.dat", otherChunk);
    EXPECT_EQ(listFile()->load(), nullptr);
    Bytes wrongTag = fromHex(kGoldenList);
    wrongTag[0] = 'X';
    writeFile("list.dat", wrongTag);
    EXPECT_EQ(listFile()->load(), nullptr);
}

TEST(FileListTest, DamagedEntryIsDroppedAndTheRestKept) {
    const Bytes good1 = test::serialized(*FileInfoSubChunk::createWithFolderInfo(folderNamed(U"one")));
    const Bytes good2 = test::serialized(*FileInfoSubChunk::createWithArtInfo(artNamed(U"two")));
    // A folder record whose name claims more bytes than the record holds.
    const Bytes brokenFolder = test::framedRecord(FolderInfoSubChunk::kChunkId, join({intBytes(0), fromHex("0100 6162")}));
    const Bytes damaged =
        test::framedRecord(FileInfoSubChunk::kChunkId, join({intBytes(0), intBytes(0), intBytes(1), brokenFolder}));
    // A sub-chunk of another kind is passed over.
    const Bytes stranger = test::framedRecord(0x03001201, intBytes(7));
    auto list = readList(join({intBytes(3), intBytes(4), good1, damaged, stranger, good2}));
    ASSERT_EQ(list->fileInfoArray.size(), 2u);
    EXPECT_EQ(list->version, 3);
    EXPECT_EQ(list->fileInfoArray[0]->getFileName(), brelo::String(U"one.folder"));
    EXPECT_EQ(list->fileInfoArray[1]->getFileName(), brelo::String(U"two.art"));
    EXPECT_EQ(list->fileInfoArray[1]->getArtInfo()->getParentFileInfo().lock(), list->fileInfoArray[1]);
}

TEST(FileListTest, ShortBodiesReadWithDefaults) {
    auto versionOnly = readList(intBytes(9));
    EXPECT_EQ(versionOnly->version, 9);
    EXPECT_TRUE(versionOnly->fileInfoArray.empty());
    auto empty = readList({});
    EXPECT_EQ(empty->version, -1);
    // Written back as it was read.
    EXPECT_EQ(toHex(test::serialized(*empty)), toHex(test::framedRecord(FileListChunk::kChunkId,
                                                                          join({intBytes(-1), intBytes(0)}))));

    auto folder = test::readRecord<FolderInfoSubChunk>(test::framedRecord(FolderInfoSubChunk::kChunkId, intBytes(2)));
    EXPECT_EQ(folder->version, 2);
    EXPECT_TRUE(folder->folderName.empty());
    EXPECT_EQ(folder->FileId, 0);
}

TEST(FileListTest, OnlyTheFirstRecordOfTheRightKindIsTaken) {
    const Bytes folderChunk = test::serialized(*folderNamed(U"f"));
    // Two artwork records: the first is taken.
    auto two = test::readRecord<FileInfoSubChunk>(test::framedRecord(
        FileInfoSubChunk::kChunkId, join({intBytes(0), intBytes(2), artChunk(U"first"), artChunk(U"second"), intBytes(0)})));
    ASSERT_NE(two->getArtInfo(), nullptr);
    EXPECT_EQ(two->getArtInfo()->getArtName(), brelo::String(U"first"));
    // A first sub-chunk of another kind leaves the entry without an artwork.
    auto wrongFirst = test::readRecord<FileInfoSubChunk>(test::framedRecord(
        FileInfoSubChunk::kChunkId, join({intBytes(0), intBytes(2), folderChunk, artChunk(U"art"), intBytes(0)})));
    EXPECT_EQ(wrongFirst->getArtInfo(), nullptr);
    EXPECT_EQ(wrongFirst->getFolderInfo(), nullptr);
}

TEST(FileListTest, EntryNamesAndComparison) {
    struct Split {
        const char32_t* name;
        const char32_t* stem;
        int32_t kind;
    };
    for (const Split& c : {Split{U"a.folder.art", U"a.folder", 1}, Split{U"b.art.folder", U"b.art", 2},
                           Split{U"plain", U"plain", 0}, Split{U".art", U"", 1}}) {
        int32_t kind = -1;
        EXPECT_EQ(FileInfoSubChunk::splitFileName(c.name, &kind), brelo::String(c.stem));
        EXPECT_EQ(kind, c.kind);
    }
    auto art = FileInfoSubChunk::createWithArtInfo(artNamed(U"same"));
    auto folder = FileInfoSubChunk::createWithFolderInfo(folderNamed(U"same"));
    auto otherFolder = FileInfoSubChunk::createWithFolderInfo(folderNamed(U"same"));
    auto none = std::make_shared<FileInfoSubChunk>();
    EXPECT_FALSE(FileInfoSubChunk::isSameEntry(art.get(), folder.get()));
    EXPECT_FALSE(FileInfoSubChunk::isSameEntry(folder.get(), art.get()));
    EXPECT_TRUE(FileInfoSubChunk::isSameEntry(folder.get(), otherFolder.get()));
    EXPECT_TRUE(FileInfoSubChunk::isSameEntry(art.get(), FileInfoSubChunk::createWithArtInfo(artNamed(U"same")).get()));
    EXPECT_FALSE(FileInfoSubChunk::isSameEntry(none.get(), std::make_shared<FileInfoSubChunk>().get()));
    EXPECT_FALSE(FileInfoSubChunk::isSameEntry(art.get(), nullptr));
}

TEST(FileListTest, ClonesPointTheirRecordsBackToThemselves) {
    auto entry = FileInfoSubChunk::createWithArtInfo(artNamed(U"pic"));
    entry->setFileId(77);
    entry->setListIndex(3);
    auto copy = entry->cloneShared();
    EXPECT_EQ(copy->getArtInfo()->getParentFileInfo().lock(), copy);
    EXPECT_NE(copy->getArtInfo(), entry->getArtInfo());
    EXPECT_EQ(copy->getFileId(), 77);
    EXPECT_EQ(copy->getListIndex(), -1) << "the list position is not copied";

    auto target = FileInfoSubChunk::createWithArtInfo(artNamed(U"old"));
    const auto kept = target->getArtInfo();
    target->copyFrom(entry.get());
    EXPECT_EQ(target->getArtInfo(), kept) << "the record object stays";
    EXPECT_EQ(kept->getArtName(), brelo::String(U"pic"));
    EXPECT_EQ(kept->getFileId(), 77);

    target->copyFrom(FileInfoSubChunk::createWithFolderInfo(folderNamed(U"dir")).get());
    EXPECT_EQ(target->getArtInfo(), nullptr);
    EXPECT_EQ(target->getFolderInfo()->parentFileInfo.lock(), target);

    FileListChunk list;
    list.fileInfoArray.push_back(entry);
    auto listCopy = list.clone();
    const auto& copied = static_cast<FileListChunk&>(*listCopy).fileInfoArray[0];
    EXPECT_NE(copied, entry);
    EXPECT_EQ(copied->getArtInfo()->getParentFileInfo().lock(), copied);

    const std::string text = entry->toShortString().toUtf8();
    EXPECT_EQ(text, "File Info Sub chunk(0x0300120f) hasArt: true, hasFolder: false");
}

}  // namespace
}  // namespace veskpaint
