#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasFontSet.h"
#include "compat/text/CanvasTextFormat.h"
#include "compat/text/LanguageFontGroup.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"

namespace brelo::test {
namespace {

using Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription;

// PANOSE bytes of a Latin sans-serif text face.
const std::vector<uint8_t> kSansPanose = {2, 11, 5, 3, 0, 0, 0, 0, 0, 0};

CanvasFontFaceDescription describedFace(const std::u16string& family, const std::u16string& face,
                                        const std::u16string& postScriptName, uint16_t weight, int32_t style) {
    CanvasFontFaceDescription description;
    description.familyNames = {{u"de-de", family + u" DE"}, {u"en-us", family}};
    description.faceNames = {{u"en-us", face}};
    description.postScriptName = postScriptName;
    description.weight = weight;
    description.style = style;
    description.panose = kSansPanose;
    if (!postScriptName.empty()) {
        description.informationalStrings = {
            {17, {{u"en-us", postScriptName}}},
            {16, {{u"en-us", family + u" " + face}, {u"ja-jp", u"JA " + face}}},
            {11, {{u"en-us", family + u" W32"}}},
        };
    }
    return description;
}

// The family the platform recommends for interface text in the test's language.
std::u16string interfaceFamily() {
    const winrt::Windows::Globalization::Fonts::LanguageFontGroup group(
        TextControlBase::getFontLanguageTag().toUtf16());
    return group.UITextFont ? group.UITextFont->FontFamily : std::u16string();
}

using FontCatalogueTest = TextServicesTest;

TEST_F(FontCatalogueTest, ListingSkipsRepeatedPairsAndFacesWithoutPostScriptNames) {
    compat::text::setSystemFontSetOverride({
        describedFace(u"Alpha", u"Regular", u"Alpha-Regular", 400, 0),
        describedFace(u"Alpha", u"Regular", u"Alpha-Regular-Copy", 400, 0),
        describedFace(u"Alpha", u"Bold", u"Alpha-Bold", 700, 0),
        describedFace(u"Alpha", u"Nameless", u"", 400, 0),
    });
    std::vector<String> names;
    TextControlBase::getFontNamesOfFamily(String("Alpha"), names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{String("Alpha-Bold"), String("Alpha-Regular")}));

    FontFaceRecord* bold = TextControlBase::findFontByPostScriptName(String("Alpha-Bold"), false);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->familyName, String("Alpha"));
    EXPECT_EQ(bold->faceName, String("Bold"));
    EXPECT_EQ(bold->win32FamilyName, String("Alpha W32"));
    EXPECT_EQ(bold->styleClass, FontStyle::Bold);
    EXPECT_EQ(bold->genericFamily, GenericFontFamily::SansSerif);
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("Alpha-Regular-Copy"), true), nullptr);
}

TEST_F(FontCatalogueTest, MissingNamesAndAliases) {
    compat::text::setSystemFontSetOverride({describedFace(u"Alpha", u"Regular", u"Alpha-Regular", 400, 0)});
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("Nope"), true), nullptr);
    const Exception missing = thrownBy([] { TextControlBase::findFontByPostScriptName(String("Nope"), false); });
    EXPECT_EQ(missing.getCode(), TextControlBase::kErrorUnknownPostScriptName);
    EXPECT_EQ(missing.getMessage(), String("The font was not found."));

    // The alias leads to a face already registered under it.
    ASSERT_NE(TextControlBase::findFontByPostScriptName(String("Alpha-Regular"), false), nullptr);
    TextControlBase::setFontNameAlias([](const String& name) {
        return name == String("OldName") ? String("Alpha-Regular") : String();
    });
    FontFaceRecord* aliased = TextControlBase::findFontByPostScriptName(String("OldName"), false);
    ASSERT_NE(aliased, nullptr);
    EXPECT_EQ(aliased->postScriptName, String("Alpha-Regular"));
    EXPECT_EQ(TextControlBase::getFontDisplayName(String("Alpha-Regular")), String("Alpha Regular"));
    EXPECT_EQ(TextControlBase::getFontDisplayName(String("DEFAULT_BOLD")), String("Default Bold"));
}

TEST_F(FontCatalogueTest, GenericNamesSelectByStyleClassAndWeight) {
    const std::u16string family = interfaceFamily();
    ASSERT_FALSE(family.empty());
    compat::text::setSystemFontSetOverride({
        describedFace(family, u"Light", u"Face-A300", 300, 0),
        describedFace(family, u"Medium", u"Face-B500", 500, 0),
        describedFace(family, u"Heavy", u"Face-C900", 900, 0),
        describedFace(family, u"Bold", u"Face-D700", 700, 0),
        describedFace(family, u"Italic", u"Face-E400", 400, 2),
    });
    // 300 and 500 are equally near 400: the face met first stays.
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT")), String("Face-A300"));
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT_BOLD")), String("Face-D700"));
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT_ITALIC")), String("Face-E400"));
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT_BOLD_ITALIC")), String("Face-D700"));
    // Another suffix resolves to nothing, and the nothing is remembered.
    EXPECT_EQ(TextControlBase::resolveGenericFont(String("DEFAULT_WIDE")), nullptr);
    const int64_t listings = compat::text::getSystemFontSetListCount();
    EXPECT_EQ(TextControlBase::resolveGenericFont(String("DEFAULT_WIDE")), nullptr);
    EXPECT_EQ(compat::text::getSystemFontSetListCount(), listings);
    int genericFamily = -1;
    int styleClass = -1;
    EXPECT_TRUE(TextControlBase::getFontStyle(String("Face-E400"), genericFamily, styleClass));
    EXPECT_EQ(styleClass, static_cast<int>(FontStyle::Italic));
    EXPECT_FALSE(TextControlBase::getFontStyle(String(), genericFamily, styleClass));
}

TEST_F(FontCatalogueTest, BoldOnlyFamilyAnswersEveryStyle) {
    const std::u16string family = interfaceFamily();
    compat::text::setSystemFontSetOverride({describedFace(family, u"Bold", u"Only-Bold", 700, 0)});
    for (const char* name : {"DEFAULT", "DEFAULT_BOLD", "DEFAULT_ITALIC", "DEFAULT_BOLD_ITALIC"}) {
        EXPECT_EQ(TextControlBase::resolveFontName(String(name)), String("Only-Bold")) << name;
    }
}

TEST_F(FontCatalogueTest, ChangedFamilyIsRebuiltAndGenericNamesResolveAgain) {
    const std::u16string family = interfaceFamily();
    compat::text::setSystemFontSetOverride({describedFace(family, u"Regular", u"First-Regular", 400, 0)});
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT")), String("First-Regular"));
    compat::text::setSystemFontSetOverride({
        describedFace(family, u"Regular", u"Second-Regular", 400, 0),
        describedFace(family, u"Bold", u"Second-Bold", 700, 0),
    });
    std::vector<String> all;
    TextControlBase::getAllFontNames(all);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<String>(all.begin(), all.begin() + 4),
              (std::vector<String>{String("DEFAULT"), String("DEFAULT_BOLD"), String("DEFAULT_ITALIC"),
                                   String("DEFAULT_BOLD_ITALIC")}));
    EXPECT_NE(std::find(all.begin(), all.end(), String("Second-Bold")), all.end());
    EXPECT_EQ(TextControlBase::resolveFontName(String("DEFAULT")), String("Second-Regular"));
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("First-Regular"), true), nullptr);
}

TEST_F(FontCatalogueTest, DefaultFamilyListNeedsNoPlatform) {
    const int64_t listings = compat::text::getSystemFontSetListCount();
    std::vector<String> names;
    TextControlBase::getFontNamesOfFamily(String("DEFAULT"), names);
    EXPECT_EQ(names, (std::vector<String>{String("DEFAULT"), String("DEFAULT_BOLD"), String("DEFAULT_ITALIC"),
                                          String("DEFAULT_BOLD_ITALIC")}));
    EXPECT_EQ(compat::text::getSystemFontSetListCount(), listings);
}

TEST_F(FontCatalogueTest, PanoseClassification) {
    struct Case {
        std::vector<uint8_t> panose;
        uint16_t weight;
        int32_t style;
        GenericFontFamily family;
        FontStyle styleClass;
    };
    const std::vector<Case> cases = {
        {{2, 11, 0, 9, 0, 0, 0, 0, 0, 0}, 400, 0, GenericFontFamily::Monospace, FontStyle::Normal},
        {{2, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 700, 2, GenericFontFamily::Serif, FontStyle::BoldItalic},
        {{2, 13, 0, 0, 0, 0, 0, 0, 0, 0}, 401, 1, GenericFontFamily::SansSerif, FontStyle::BoldItalic},
        {{2, 17, 0, 0, 0, 0, 0, 0, 0, 0}, 400, 0, GenericFontFamily::Default, FontStyle::Normal},
        {{4, 0, 0, 0, 0, 12, 0, 0, 0, 0}, 400, 0, GenericFontFamily::SansSerif, FontStyle::Normal},
        {{3, 0, 0, 3, 0, 0, 0, 0, 0, 0}, 400, 2, GenericFontFamily::Monospace, FontStyle::Italic},
        {{5, 0, 0, 2, 0, 0, 0, 0, 0, 0}, 400, 0, GenericFontFamily::Default, FontStyle::Normal},
        {{2, 11, 0}, 700, 2, GenericFontFamily::Default, FontStyle::Normal},
    };
    std::vector<CanvasFontFaceDescription> faces;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::u16string name = u"Classified-";
        name.push_back(static_cast<char16_t>(u'A' + i));
        CanvasFontFaceDescription face = describedFace(u"Classified", name, name, cases[i].weight, cases[i].style);
        face.panose = cases[i].panose;
        faces.push_back(face);
    }
    compat::text::setSystemFontSetOverride(faces);
    for (size_t i = 0; i < cases.size(); ++i) {
        std::u16string name = u"Classified-";
        name.push_back(static_cast<char16_t>(u'A' + i));
        const FontFaceRecord* record = TextControlBase::findFontByPostScriptName(String(name), false);
        EXPECT_EQ(record->genericFamily, cases[i].family) << i;
        EXPECT_EQ(record->styleClass, cases[i].styleClass) << i;
    }
}

TEST_F(FontCatalogueTest, RemovedFamilyLeavesTheIndex) {
    compat::text::setSystemFontSetOverride({describedFace(u"Alpha", u"Regular", u"Alpha-Regular", 400, 0)});
    ASSERT_NE(TextControlBase::findFontByPostScriptName(String("Alpha-Regular"), true), nullptr);
    compat::text::setSystemFontSetOverride({});
    TextControlBase::removeFontFamily(String("Alpha-Regular"));
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("Alpha-Regular"), true), nullptr);
}

TEST_F(FontCatalogueTest, InstalledFontsResolve) {
    FontFaceRecord* regular = TextControlBase::findFont(String("DEFAULT"));
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->styleClass, FontStyle::Normal);
    FontFaceRecord* bold = TextControlBase::findFont(String("DEFAULT_BOLD"));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->styleClass, FontStyle::Bold);
    EXPECT_EQ(bold->familyName, regular->familyName);
    FontFaceRecord* japanese = TextControlBase::findFont(String("WenQuanYiMicroHei"));
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(japanese->familyName, String("WenQuanYi Micro Hei"));
    EXPECT_FALSE(japanese->win32FamilyName.empty());
}

TEST_F(FontCatalogueTest, ApplicationFontsComeThroughTheProviderAndStay) {
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The system lists only another family; the application installs DejaVu Sans itself.
    compat::text::setSystemFontSetOverride({describedFace(u"Alpha", u"Regular", u"Alpha-Regular", 400, 0)});
    int provided = 0;
    TextControlBase::setFontSetProvider([&](const auto&, const String& name) {
        ++provided;
        return name == String("DejaVuSans") ? Microsoft::Graphics::Canvas::Text::CanvasFontSet::FromFile(file)
                                            : nullptr;
    });
    FontFaceRecord* custom = TextControlBase::findFontByPostScriptName(String("DejaVuSans"), false);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->familyName, String("DejaVu Sans"));
    EXPECT_EQ(provided, 1);
    // A text format for it carries the installed face itself.
    const auto format = TextControlBase::createTextFormat(String("DejaVuSans"), 20.0f);
    ASSERT_TRUE(format->FontFace);
    EXPECT_EQ(format->FontFace->FilePath(), file);
    EXPECT_GT(TextControlBase::getTextDrawingSize(String("Custom"), String("DejaVuSans"), 20.0f, 0.0f).x, 0.0f);
    // Refreshing the system list neither lists nor drops it.
    std::vector<String> all;
    TextControlBase::getAllFontNames(all);
    EXPECT_EQ(std::find(all.begin(), all.end(), String("DejaVuSans")), all.end());
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("DejaVuSans"), true), custom);
    TextControlBase::removeFontFamily(String("DejaVuSans"));
    TextControlBase::setFontSetProvider(nullptr);
    EXPECT_EQ(TextControlBase::findFontByPostScriptName(String("DejaVuSans"), true), nullptr);
}

}  // namespace
}  // namespace brelo::test
