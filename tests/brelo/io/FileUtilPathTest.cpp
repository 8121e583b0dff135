#include <gtest/gtest.h>

#include <vector>

#include "FileTestSupport.h"
#include "brelo/io/FileUtil.h"

using namespace brelo;
using brelo::filetest::thrown;
using brelo::filetest::u8;

namespace {

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;

struct Report {
    int32_t type;
    std::string text;
    bool oncePerType;
};

class RecordingSink : public FileUtil::ReportSink {
public:
    void report(int32_t type, const String& text, bool oncePerType) override {
        reports.push_back({type, u8(text), oncePerType});
    }
    std::vector<Report> reports;
};

// Registers a sink for the length of a test.
class SinkScope {
public:
    explicit SinkScope(FileUtil::ReportSink* sink) { FileUtil::setReportSink(sink); }
    ~SinkScope() { FileUtil::setReportSink(nullptr); }
};

TEST(FileUtilPathTest, ToPlatformPath) {
    struct Case {
        const char32_t* path;
        const char* platform;
    };
    const Case cases[] = {
        {U"/C:/Users/a", "C:\\Users\\a"}, {U"//server/share", "\\\\server\\share"}, {U"a/b", "a\\b"},
        {U"/x", "\\x"},                   {U"/C:", "C:"},                           {U"/C:/", "C:\\"},
        {U"/Users", "\\Users"},           {U"/1:/x", "\\1:\\x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(FileUtil::toPlatformPath(c.path)), c.platform) << u8(c.path);
    }
    EXPECT_EQ(FileUtil::toPlatformWString(U"/C:/\U0001F600"), std::u16string(u"C:\\\U0001F600"));

    for (const char32_t* refused : {U"", U"/", U"//"}) {
        Exception e = thrown([&] { FileUtil::toPlatformPath(refused); });
        EXPECT_EQ(e.getCode(), kInvalidParameter);
        EXPECT_EQ(u8(e.getMessage()), std::string("[FU::toPlatformPath] This path cannot be converted: ") + u8(refused));
    }
}

TEST(FileUtilPathTest, FromPlatformPath) {
    struct Case {
        const char16_t* platform;
        const char* path;
    };
    const Case cases[] = {
        {u"C:\\Users\\a", "/C:/Users/a"}, {u"C:", "/C:"},           {u"\\\\server\\share", "//server/share"},
        {u"C:file.txt", "/C:file.txt"},   {u"", ""},                {u"a\\b/c", "a/b/c"},
        {u"1:\\x", "1:/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(FileUtil::fromPlatformPath(std::u16string(c.platform))), c.path) << c.path;
    }

    // The namespace checks run on the converted text, so both slash directions are refused.
    for (const char32_t* namespacePath : {U"\\\\?\\C:\\x", U"//?/C:/x"}) {
        Exception e = thrown([&] { FileUtil::fromPlatformPath(String(namespacePath)); });
        EXPECT_EQ(e.getCode(), kInvalidParameter);
        EXPECT_EQ(u8(e.getMessage()),
                  "[FU::fromPlatformPath] Win32 File Namespace path is not supported: " + u8(namespacePath));
    }
    Exception device = thrown([] { FileUtil::fromPlatformPath(String(U"\\\\.\\COM1")); });
    EXPECT_EQ(device.getCode(), kInvalidParameter);
    EXPECT_EQ(u8(device.getMessage()), "[FU::fromPlatfomrPath] Win32 Device Namespace path is not supported: \\\\.\\COM1");
}

TEST(FileUtilPathTest, EmptyPathsAreReportedOnlyWhenAReporterExists) {
    EXPECT_THROW(FileUtil::toPlatformPath(U""), Exception);
    EXPECT_EQ(u8(FileUtil::fromPlatformPath(String())), "");

    RecordingSink sink;
    SinkScope scope(&sink);
    EXPECT_THROW(FileUtil::toPlatformPath(U"/"), Exception);
    EXPECT_EQ(u8(FileUtil::fromPlatformPath(String())), "");
    EXPECT_EQ(u8(FileUtil::toPlatformPath(U"/C:/a")), "C:\\a");
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_EQ(sink.reports[0].type, 700);
    EXPECT_EQ(sink.reports[0].text.rfind("[FU::toPlatformPath] path: /\n", 0), 0u) << sink.reports[0].text;
    EXPECT_TRUE(sink.reports[0].oncePerType);
    EXPECT_EQ(sink.reports[1].type, 701);
    EXPECT_EQ(sink.reports[1].text.rfind("[FU::fromPlatformPath] path: \n", 0), 0u) << sink.reports[1].text;
    EXPECT_TRUE(sink.reports[1].oncePerType);
}

TEST(FileUtilPathTest, FileUrls) {
    EXPECT_EQ(u8(FileUtil::toFileUrl(U"/tmp/a b/c#1%.png")), "file:///tmp/a%20b/c%231%25.png");
    EXPECT_EQ(u8(FileUtil::toFileUrl(U"/tmp/\u00e9t\u00e9/")), "file:///tmp/%C3%A9t%C3%A9/");
    EXPECT_EQ(FileUtil::toFileUrlWString(U"/C:/x"), std::u16string(u"file:///C:/x"));
    // A relative path has no URL form and comes back unchanged.
    EXPECT_EQ(u8(FileUtil::toFileUrl(U"a b/c")), "a b/c");

    Exception root = thrown([] { FileUtil::toFileUrl(U"/"); });
    EXPECT_EQ(u8(root.getMessage()), "[FU::toPlatformPath] This path cannot be converted: /");

    String longPath = U"/";
    longPath.append(1991, U'a');
    EXPECT_EQ(FileUtil::toFileUrl(longPath).size(), 1999u);
    longPath.push_back(U'a');
    Exception tooLong = thrown([&] { FileUtil::toFileUrl(longPath); });
    EXPECT_EQ(tooLong.getCode(), 0x0001000200000000ULL);
    EXPECT_EQ(u8(tooLong.getMessage()), "Failed to convert the path to the file url: Invalid pointer (0x80004003)");
}

TEST(FileUtilPathTest, FileNames) {
    struct Case {
        const char32_t* path;
        const char* name;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {U"a/b/", "b", "b"},           {U"/a/b.png", "b.png", "b"}, {U"x", "x", "x"},
        {U"/", "", ""},                {U"", "", ""},               {U"/a/b.tar.gz", "b.tar.gz", "b.tar"},
        {U"/a/.profile", ".profile", ""}, {U"a.b/c//", "c", "c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u8(FileUtil::getFileName(c.path)), c.name) << u8(c.path);
        EXPECT_EQ(u8(FileUtil::getFileNameWithoutExtension(c.path)), c.withoutExtension) << u8(c.path);
    }
}

TEST(FileUtilPathTest, ValidFileNames) {
    struct Case {
        const char32_t* name;
        bool valid;
    };
    const Case cases[] = {
        {U"picture.png", true}, {U"con", false},     {U"COM9.log", false}, {U"com0", true},
        {U"console", true},     {U"CON.txt", false}, {U"Lpt1", false},     {U"con1", true},
        {U"x.con", true},       {U"nul.tar.gz", false}, {U"name.", false},  {U"name ", false},
        {U".", false},          {U"..", false},      {U"", false},         {U"a<b", false},
        {U"a>b", false},        {U"a:b", false},     {U"a\"b", false},     {U"a/b", false},
        {U"a\\b", false},       {U"a|b", false},     {U"a?b", false},      {U"a*b", false},
        {U"tab\tname", true},   {U" lead", true},    {U".hidden", true},   {U"\u00e9t\u00e9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtil::isValidFileName(c.name), c.valid) << u8(c.name);
    }
}

}  // namespace
