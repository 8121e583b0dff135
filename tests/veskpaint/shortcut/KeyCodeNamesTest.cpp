#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "veskpaint/shortcut/KeyCodeNames.h"

namespace veskpaint {
namespace {

TEST(KeyCodeNamesTest, KeyNames) {
    struct Case {
        int32_t key;
        const char* name;
    };
    const Case cases[] = {
        {0, "Unknown"},        {2, "Backspace"},   {5, "Enter"},       {14, "Esc"},         {19, "\u2190"},
        {22, "\u2193"},        {25, "Del"},        {26, "Unknown"},    {31, "Unknown"},     {32, "Space"},
        {33, "!"},             {48, "0"},          {65, "A"},          {90, "Z"},           {96, "`"},
        {97, "Win"},           {117, "\u00A5"},    {118, "Unknown"},   {122, "Unknown"},    {123, "{"},
        {126, "~"},            {127, "Num0"},      {137, "Num+"},      {146, "Num)"},       {147, "Unknown"},
        {150, "LeftShift"},    {159, "RightControl"}, {160, "F1"},     {183, "F24"},        {184, "Unknown"},
        {192, "BrowserBack"},  {216, "App2"},      {217, "Unknown"},   {224, "AppSwitch"},  {239, "Forward"},
        {240, "Unknown"},      {256, "GamePad1"},  {271, "GamePad16"}, {272, "A"},          {286, "Start"},
        {287, "Unknown"},      {296, "Center"},    {301, "\u2196"},    {304, "\u2198"},     {305, "Unknown"},
        {312, "Unknown"},      {313, "Unknown"},   {400, "Unknown"},   {-1, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyCodeNames::keyCodeName(c.key).toUtf8(), c.name);
    }
}

TEST(KeyCodeNamesTest, KeyCodeTextsListModifiersInAFixedOrder) {
    struct Case {
        int32_t keyCode;
        const char* text;
    };
    const Case cases[] = {
        {0x5005A, "Ctrl+Shift+Z"}, {0xC0048, "Alt+Shift+H"}, {0x10002, "Ctrl+Backspace"},
        {0x90000, "Ctrl+Alt"},     {0x2D, "-"},              {0, ""},
        {0x1D0041, "Ctrl+Alt+Shift+Win+A"},                  {0x20041, "A"},
        {0x40000, "Shift"},        {0x10133, "Ctrl+Unknown"}, {0x10004B, "Win+K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeyCodeNames::keyCodeText(c.keyCode).toUtf8(), c.text);
    }
    const std::vector<brelo::String> names = KeyCodeNames::modifierNames(0x1F0000);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].toUtf8(), "Ctrl");
    EXPECT_EQ(names[3].toUtf8(), "Win");
}

TEST(KeyCodeNamesTest, RecordableKeys) {
    const std::vector<int32_t>& keys = KeyCodeNames::getRecordableKeys();
    EXPECT_EQ(keys.size(), 89u);
    EXPECT_EQ(std::set<int32_t>(keys.begin(), keys.end()).size(), 89u);
    EXPECT_EQ(keys.front(), '0');
    EXPECT_EQ(keys.back(), 308);
    for (int32_t key : {65, 90, 57, 39, 64, 96, 117, 127, 141, 160, 171, 2, 25, 19, 22, 305}) {
        EXPECT_TRUE(KeyCodeNames::isRecordableKey(key)) << key;
    }
    for (int32_t key : {32, 5, 3, 14, 142, 172, 97, 6, 152, 0}) {
        EXPECT_FALSE(KeyCodeNames::isRecordableKey(key)) << key;
    }
}

TEST(KeyCodeNamesTest, ArrowKeysHaveGamePadCounterparts) {
    EXPECT_EQ(KeyCodeNames::getGamePadCounterpart(20), 305);
    EXPECT_EQ(KeyCodeNames::getGamePadCounterpart(19), 306);
    EXPECT_EQ(KeyCodeNames::getGamePadCounterpart(21), 307);
    EXPECT_EQ(KeyCodeNames::getGamePadCounterpart(22), 308);
    EXPECT_EQ(KeyCodeNames::getGamePadCounterpart(23), 0);
}

}  // namespace
}  // namespace veskpaint
