#include <gtest/gtest.h>

#include <unordered_set>

#include "FileTestSupport.h"
#include "brelo/io/File.h"

using namespace brelo;
using brelo::filetest::u8;

namespace {

struct ParseCase {
    const char* text;
    const char* pathString;
    const char* string;
    int32_t componentCount;
};

TEST(FilePathTest, ParsesAndNormalisesPathTexts) {
    const ParseCase cases[] = {
        {"", "", "./", 0},
        {"/", "/", "/", 0},
        {"./", "", "./", 0},
        {"a", "a", "a", 1},
        {"a/", "a", "a/", 1},
        {"a/.", "a", "a/", 1},
        {"a//b", "a/b", "a/b", 2},
        {"a/b/../c", "a/c", "a/c", 2},
        {"/../x", "/x", "/x", 1},
        {"/..", "/", "/", 0},
        {"a/../..", "../", "../", 0},
        {"../../x", "../../x", "../../x", 1},
        {"//server/share/x", "//server/share/x", "//server/share/x", 4},
        {"/C:/Users/someone", "/C:/Users/someone", "/C:/Users/someone", 3},
        {"/home/someone/..", "/home", "/home/", 1},
    };
    for (const ParseCase& c : cases) {
        File file{String(c.text)};
        EXPECT_EQ(u8(file.toPathString()), c.pathString) << c.text;
        EXPECT_EQ(u8(file.toString()), c.string) << c.text;
        EXPECT_EQ(file.getComponentCount(), c.componentCount) << c.text;
    }
}

TEST(FilePathTest, EqualityIgnoresTheDirectoryFlagAndHashesAlike) {
    EXPECT_EQ(File(U"/a/b"), File(U"/a/b/"));
    EXPECT_EQ(File(U"/a/b").hashCode(), File(U"/a/b/").hashCode());
    EXPECT_EQ(File(U"/.."), File(U"/"));
    EXPECT_NE(File(U"/C:"), File(U"/c:/"));
    EXPECT_NE(File(U"a"), File(U"/a"));
    EXPECT_NE(File(U"../a"), File(U"a"));

    // 64-bit FNV-1a over the four little-endian bytes of each code unit of the path text.
    uint64_t expected = 0xcbf29ce484222325ULL;
    for (char32_t unit : std::u32string(U"/a/\u00e9")) {
        for (int shift = 0; shift < 32; shift += 8) {
            expected ^= (static_cast<uint32_t>(unit) >> shift) & 0xFF;
            expected *= 0x100000001b3ULL;
        }
    }
    EXPECT_EQ(File(U"/a/\u00e9/").hashCode(), expected);

    std::unordered_set<File> set{File(U"/x/y"), File(U"/x/y/"), File(U"/x/z")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(FilePathTest, EmptyRootAndAvailability) {
    EXPECT_TRUE(File().isEmpty());
    EXPECT_FALSE(File(U"").isEmpty());
    EXPECT_TRUE(File(U"/").isRoot());
    EXPECT_FALSE(File(U"/a").isRoot());

    struct Case {
        const char32_t* text;
        bool available;
    };
    const Case cases[] = {
        {U"", true},
        {U"x/y", true},
        {U"../x", true},
        {U"/", false},
        {U"/C:", true},
        {U"/c:/", true},
        // Any path below the root names an item here.
        {U"/home/someone", true},
        {U"//server/share/x", true},
        {U"//server/share", true},
        {U"//server", false},
        {U"//?/C:/x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(File(c.text).isAvailable(), c.available) << u8(c.text);
    }
}

TEST(FilePathTest, NamesAndExtensions) {
    File archive(U"/x/a.tar.gz");
    EXPECT_EQ(u8(archive.getName()), "a.tar.gz");
    EXPECT_EQ(u8(archive.getNameWithoutExtension()), "a.tar");
    EXPECT_EQ(u8(archive.getExtension()), "gz");
    EXPECT_EQ(u8(archive.getExtensionWithDot()), ".gz");

    File profile(U".profile");
    EXPECT_EQ(u8(profile.getExtension()), "profile");
    EXPECT_EQ(u8(profile.getNameWithoutExtension()), "");

    File folder(U"a.b/c");
    EXPECT_EQ(u8(folder.getExtension()), "");
    EXPECT_EQ(u8(folder.getExtensionWithDot()), "");
    EXPECT_EQ(u8(folder.getNameWithoutExtension()), "c");

    EXPECT_EQ(u8(File(U"/").getName()), "");
    EXPECT_EQ(File(U"/a/b").getComponents(), (std::vector<String>{U"a", U"b"}));
}

TEST(FilePathTest, ParentsAndChildren) {
    File relative(U"x");
    File up = relative.getParent();
    EXPECT_EQ(u8(up.toString()), "./");
    EXPECT_EQ(u8(up.getParent().toString()), "../");
    EXPECT_EQ(u8(relative.toString()), "x");

    EXPECT_EQ(u8(File(U"/").getParent().toString()), "/");
    EXPECT_EQ(u8(File(U"/a/b").getParent().toString()), "/a/");

    File moving(U"/a/b/c");
    moving.moveToParent();
    EXPECT_EQ(u8(moving.toString()), "/a/b/");

    File base(U"/a/b");
    EXPECT_EQ(u8(base.getChild(U"../y").toString()), "/a/y");
    EXPECT_EQ(u8(base.getChild(U"z/").toString()), "/a/b/z/");
    EXPECT_EQ(u8(base.getChild(File(U"../../../q")).toString()), "/q");
    EXPECT_EQ(u8(File(U"a").getChild(U"../../b").toString()), "../b");
    // The appended path's leading '/' is not looked at.
    EXPECT_EQ(u8(base.getChild(U"/c").toString()), "/a/b/c");
    EXPECT_EQ(u8(base.toString()), "/a/b");

    File appended(U"/a/");
    appended.appendPath(String(U"b.txt"));
    EXPECT_EQ(u8(appended.toString()), "/a/b.txt");
}

TEST(FilePathTest, PrefixesCommonParentsAndRelativePaths) {
    EXPECT_TRUE(File(U"/a/b").startsWith(File(U"/a")));
    EXPECT_TRUE(File(U"/a/b").startsWith(File(U"/a/b")));
    EXPECT_FALSE(File(U"/ab").startsWith(File(U"/a")));
    EXPECT_FALSE(File(U"/a").startsWith(File(U"/a/b")));
    EXPECT_FALSE(File(U"a/b").startsWith(File(U"/a")));
    EXPECT_TRUE(File(U"../a/b").startsWith(File(U"../a")));
    EXPECT_FALSE(File(U"a/b").startsWith(File(U"../a")));
    EXPECT_TRUE(File(U"/a").isPrefixOf(File(U"/a/b")));
    EXPECT_FALSE(File(U"/a/b").isPrefixOf(File(U"/a")));

    struct Case {
        const char32_t* a;
        const char32_t* b;
        const char* common;
    };
    const Case commons[] = {
        {U"/a/b/c", U"/a/b/d", "/a/b/"},
        {U"/a/b", U"/a/b/c", "/a/"},
        {U"/a/b", U"x/y", "/"},
        {U"../a", U"../../b", "../../"},
        {U"x/y/z", U"x/y/w", "x/y/"},
    };
    for (const Case& c : commons) {
        EXPECT_EQ(u8(File(c.a).getCommonParent(File(c.b)).toString()), c.common) << u8(c.a) << " " << u8(c.b);
    }

    const Case relatives[] = {
        {U"/a/b/c", U"/a/x/", "../b/c"},
        {U"/x/y", U"/a/b/", "../../x/y"},
        {U"/a/b/", U"/a/b/", "./"},
        {U"/a/b/c/", U"/a/", "b/c/"},
        // Only an absolute directory base changes the path.
        {U"/a/b/c", U"/a/x", "/a/b/c"},
        {U"a/b", U"/a/", "a/b"},
    };
    for (const Case& c : relatives) {
        EXPECT_EQ(u8(File(c.a).getRelativePath(File(c.b)).toString()), c.common) << u8(c.a) << " " << u8(c.b);
    }
    EXPECT_EQ(u8(File(U"/a/b").getRelativePath(File(U"/a/b/")).toPathString()), "");
}

TEST(FilePathTest, PlatformFormsOfAPath) {
    EXPECT_EQ(u8(File(std::u16string(u"C:\\Users\\a")).toString()), "/C:/Users/a");
    EXPECT_EQ(u8(File(U"/C:/Users/a/").toPlatformPath()), "C:\\Users\\a\\");
    EXPECT_EQ(File(U"/C:/x").toPlatformWString(), std::u16string(u"C:\\x"));
    EXPECT_EQ(u8(File(U"/tmp/a b").toFileUrl()), "file:///tmp/a%20b");
}

}  // namespace
