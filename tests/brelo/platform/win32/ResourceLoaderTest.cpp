#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "brelo/platform/win32/ResourceNameTable.h"
#include "compat/gdiplus/Bitmap.h"
#include "compat/win32/Module.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"

namespace brelo {
namespace {

constexpr uint64_t kNotFound = 0x1001002800000000ULL;
constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;

void expectThrows(const std::function<void()>& call, uint64_t code, const String& message) {
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), code);
        EXPECT_EQ(exception.getMessage().toUtf8(), message.toUtf8());
    }
}

class ResourceLoaderTest : public ::testing::Test {
protected:
    void TearDown() override { ResourceLoader::terminate(); }

    static std::string load(const char32_t* name) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ResourceLoader::loadResource(String(std::u32string(name)), &data, &size);
        return std::string(reinterpret_cast<const char*>(data), size);
    }
};

TEST_F(ResourceLoaderTest, UnknownNamesFailAlsoOutsideTheLoadersLife) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    auto lookup = [&] { ResourceLoader::loadResource(String(U"licenses.html"), &data, &size); };
    expectThrows(lookup, kNotFound, String(U"There is no such resource: licenses.html"));
    ResourceLoader::initialize();
    expectThrows([&] { ResourceLoader::loadResource(String(U"Licenses.html"), &data, &size); }, kNotFound,
                 String(U"There is no such resource: Licenses.html"));
    expectThrows([&] { ResourceLoader::loadResource(String(U"nothing.png"), &data, &size); }, kNotFound,
                 String(U"There is no such resource: nothing.png"));
    ResourceLoader::terminate();
    expectThrows(lookup, kNotFound, String(U"There is no such resource: licenses.html"));
    ResourceLoader::terminate();
}

TEST_F(ResourceLoaderTest, EveryShippedFileIsFoundUnderItsTableName) {
    ResourceLoader::initialize();
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data/Resources";
    std::ifstream index(folder / "resources.index");
    ASSERT_TRUE(index) << folder;
    std::string line;
    int checked = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string type;
        int id;
        std::string name;
        if (!(fields >> type >> id >> name)) {
            continue;
        }
        SCOPED_TRACE(name);
        std::ifstream file(folder / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(load(String::fromUtf8Text(name).c_str()), bytes);
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST_F(ResourceLoaderTest, SecondLookupIsAnsweredFromTheCache) {
    ResourceLoader::initialize();
    const uint8_t* first = nullptr;
    uint32_t firstSize = 0;
    ResourceLoader::loadResource(String(U"licenses.html"), &first, &firstSize);
    uint64_t calls = compat::win32::getResourceCallCount();
    const uint8_t* second = nullptr;
    uint32_t secondSize = 0;
    ResourceLoader::loadResource(String(U"licenses.html"), &second, &secondSize);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstSize, secondSize);
    EXPECT_EQ(compat::win32::getResourceCallCount(), calls);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 15), "<!DOCTYPE html>");
}

TEST_F(ResourceLoaderTest, TableNameMissingFromTheModuleFailsWithTheSystemText) {
    ResourceLoader::initialize();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    expectThrows([&] { ResourceLoader::loadResource(String(U"brush_air01.png"), &data, &size); }, kNotFound,
                 String(U"Failed to find the resource: brush_air01.png, Detail: The specified resource name cannot be "
                        U"found in the image file. (1814)"));
    EXPECT_EQ(data, nullptr);
}

TEST_F(ResourceLoaderTest, InvalidArgumentsLeaveTheOutputsUntouched) {
    ResourceLoader::initialize();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(this);
    uint32_t size = 77;
    expectThrows([&] { ResourceLoader::loadResource(String(), &data, &size); }, kInvalidParameter,
                 String(U"loadResource: Parameter(s) is/are invalid."));
    expectThrows([&] { ResourceLoader::loadResource(String(U"licenses.html"), nullptr, &size); }, kInvalidParameter,
                 String(U"loadResource: Parameter(s) is/are invalid."));
    EXPECT_EQ(data, reinterpret_cast<const uint8_t*>(this));
    EXPECT_EQ(size, 77u);
}

TEST_F(ResourceLoaderTest, OutputToFileReplacesFilesAndRefusesFolders) {
    ResourceLoader::initialize();
    testing::TemporaryFolder folder;
    std::string target = folder.getPath() + "/copy.css";
    { std::ofstream(target) << "old contents that are longer than the resource itself, by far"; }
    ResourceLoader::outputResourceToFile(String(U"tips-style.css"), String::fromUtf8Text(target));
    std::ifstream copied(target);
    std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, load(U"tips-style.css"));

    std::string directory = folder.getPath() + "/dir";
    std::filesystem::create_directory(directory);
    std::filesystem::path inside = std::filesystem::path(directory) / "keep";
    { std::ofstream(inside) << "x"; }
    try {
        ResourceLoader::outputResourceToFile(String(U"tips-style.css"), String::fromUtf8Text(directory));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), kInvalidParameter);
        EXPECT_TRUE(exception.getMessage().startsWith(String(U"The item of the path is directory: ")));
    }
    EXPECT_TRUE(std::filesystem::exists(inside));
    expectThrows([&] { ResourceLoader::outputResourceToFile(String(U"nothing"), String(U"a\\b")); },
                 kInvalidParameter, String(U"outputResourceToFile: Parameter(s) is/are invalid."));
}

TEST_F(ResourceLoaderTest, ImagesDecodeAndOtherFilesFailAsImages) {
    ResourceLoader::initialize();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        std::unique_ptr<Gdiplus::Bitmap> bitmap = ResourceLoader::loadBitmap(String(U"share_upload_icon.png"));
        EXPECT_EQ(bitmap->GetWidth(), 4u);
        EXPECT_EQ(bitmap->GetHeight(), 4u);
        uint32_t argb = 0;
        ASSERT_EQ(bitmap->GetPixel(3, 3, &argb), Gdiplus::Ok);
        EXPECT_EQ(argb, 0xFF1E90FFu);
    }
    expectThrows([] { ResourceLoader::loadBitmap(String(U"licenses.html")); }, 0x1001002200000000ULL,
                 String(U"Failed to load an image: licenses.html, Detail: 13"));
    expectThrows([] { ResourceLoader::loadBitmap(String()); }, kInvalidParameter,
                 String(U"loadBitmap: Parameter(s) is/are invalid."));
    Gdiplus::GdiplusShutdown(token);
}

TEST(ResourceNameTableTest, GroupsCountsAndIdRanges) {
    int counts[3] = {0, 0, 0};
    int previous[3] = {0, 0, 0};
    for (const ResourceNameTable::Row* row = ResourceNameTable::begin(); row != ResourceNameTable::end(); ++row) {
        int group = static_cast<int>(row->group);
        EXPECT_GT(row->id, previous[group]) << String(std::u32string(row->name)).toUtf8();
        previous[group] = row->id;
        ++counts[group];
    }
    EXPECT_EQ(counts[0], 420);
    EXPECT_EQ(counts[1], 27);
    EXPECT_EQ(counts[2], 86);
}

}  // namespace
}  // namespace brelo
