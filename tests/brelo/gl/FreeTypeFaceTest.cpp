#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brelo/gl/FreeTypeFace.h"
#include "brelo/io/File.h"
#include "gtest/gtest.h"

namespace brelo::test {
namespace {

const std::string kFontDirectory = "/usr/share/fonts/truetype/dejavu/";

std::vector<uint8_t> readFontBytes(const std::string& name) {
    std::ifstream in(kFontDirectory + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t readBig32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

void writeBig32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

// A font collection of whole fonts: in a collection, table offsets count from the start
// of the file, so each font's table directory is moved by where the font lands.
std::vector<uint8_t> makeCollection(const std::vector<std::vector<uint8_t>>& fonts) {
    const size_t headerSize = 12 + 4 * fonts.size();
    std::vector<uint8_t> out(headerSize);
    out[0] = 't';
    out[1] = 't';
    out[2] = 'c';
    out[3] = 'f';
    writeBig32(out, 4, 0x00010000U);
    writeBig32(out, 8, static_cast<uint32_t>(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        while (out.size() % 4 != 0) {
            out.push_back(0);
        }
        const size_t base = out.size();
        writeBig32(out, 12 + 4 * i, static_cast<uint32_t>(base));
        std::vector<uint8_t> font = fonts[i];
        const size_t tables = (size_t{font[4]} << 8) | font[5];
        for (size_t t = 0; t < tables; ++t) {
            const size_t record = 12 + 16 * t;
            writeBig32(font, record + 8, readBig32(font, record + 8) + static_cast<uint32_t>(base));
        }
        out.insert(out.end(), font.begin(), font.end());
    }
    return out;
}

TEST(FreeTypeFaceTest, FontFileTypesComeFromThreeLetterExtensions) {
    const struct {
        const char* path;
        int32_t type;
    } cases[] = {{"a.ttf", 1}, {"a.OTF", 2}, {"dir/x.TTC", 3}, {"a.ttf2", 0}, {"a.tt", 0}, {"ttf", 0}, {"a.txt", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, FreeTypeFace::getFontFileType(String(c.path))) << c.path;
    }
}

TEST(FreeTypeFaceTest, FaceAnswersNamesAndGlyphs) {
    const std::vector<uint8_t> bytes = readFontBytes("DejaVuSans.ttf");
    ASSERT_FALSE(bytes.empty());
    FreeTypeFace face;
    EXPECT_EQ(-1, face.getFaceCount());
    ASSERT_TRUE(face.open(bytes.data(), static_cast<int32_t>(bytes.size()), 0));
    EXPECT_EQ(1, face.getFaceCount());
    EXPECT_EQ("DejaVuSans", face.getPostScriptName().toUtf8());
    EXPECT_EQ("DejaVu Sans", face.getFullName(0x0409).toUtf8());
    EXPECT_TRUE(face.getFullName(0x0411).empty());
    EXPECT_TRUE(face.hasCharacter(u'A'));
    EXPECT_TRUE(face.hasCharacter(u'\u00E9'));
    EXPECT_FALSE(face.hasCharacter(u'\uE000'));
    face.close();
    EXPECT_EQ(-1, face.getFaceCount());
    const std::vector<uint8_t> garbage(100, 0x42);
    EXPECT_FALSE(face.open(garbage.data(), 100, 0));
    EXPECT_EQ(-1, FreeTypeFace::getFaceCountOf(FreeTypeFace::getFreeTypeLibrary(), garbage.data(), 100));
}

TEST(FreeTypeFaceTest, CollectionsNameEveryFaceInOrder) {
    const std::vector<uint8_t> collection = makeCollection(
        {readFontBytes("DejaVuSans.ttf"), readFontBytes("DejaVuSerif.ttf"), readFontBytes("DejaVuSansMono.ttf")});
    FT_LibraryRec_* library = FreeTypeFace::getFreeTypeLibrary();
    const int32_t size = static_cast<int32_t>(collection.size());
    EXPECT_EQ(3, FreeTypeFace::getFaceCountOf(library, collection.data(), size));
    std::vector<String> names;
    ASSERT_TRUE(FreeTypeFace::collectFaceNames(library, collection.data(), size, names, false));
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ("DejaVuSans", names[0].toUtf8());
    EXPECT_EQ("DejaVuSerif", names[1].toUtf8());
    EXPECT_EQ("DejaVuSansMono", names[2].toUtf8());
    names.clear();
    ASSERT_TRUE(FreeTypeFace::collectFaceNames(library, collection.data(), size, names, true));
    EXPECT_EQ(1u, names.size());
}

TEST(FreeTypeFaceTest, FontFilesAreRecognisedByTypeAndContent) {
    FT_LibraryRec_* library = FreeTypeFace::getFreeTypeLibrary();
    EXPECT_TRUE(FreeTypeFace::isFontFile(library, File(String::fromUtf8Text(kFontDirectory + "DejaVuSans.ttf"))));
    const std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "brelo-gl-fonts";
    std::filesystem::create_directories(directory);
    const std::filesystem::path fake = directory / "fake.ttf";
    std::ofstream(fake) << "not a font";
    const std::filesystem::path renamed = directory / "real.ttf2";
    std::filesystem::copy_file(kFontDirectory + "DejaVuSans.ttf", renamed,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(FreeTypeFace::isFontFile(library, File(String::fromUtf8Text(fake.string()))));
    EXPECT_FALSE(FreeTypeFace::isFontFile(library, File(String::fromUtf8Text(renamed.string()))));
    EXPECT_FALSE(FreeTypeFace::isFontFile(library, File(String::fromUtf8Text((directory / "missing.ttf").string()))));
    std::vector<String> names;
    EXPECT_TRUE(FreeTypeFace::readFaceNames(library, File(String::fromUtf8Text(renamed.string())), names, false));
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace brelo::test
