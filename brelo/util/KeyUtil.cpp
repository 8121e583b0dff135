#include "brelo/util/KeyUtil.h"

namespace brelo {

namespace {

constexpr int kShiftFlag = 0x40000;
constexpr int kCtrlFlag = 0x10000;
constexpr int kControlFlag = 0x20000;
constexpr int kAltFlag = 0x80000;
constexpr int kWinFlag = 0x100000;

struct ModifierKey {
    int key;
    int flag;
};

// "Shift", "Ctrl", "Control", "Alt", "Win" and their left and right variants.
constexpr ModifierKey kModifierKeys[] = {
    {6, kShiftFlag},   {150, kShiftFlag},   {151, kShiftFlag},    //
    {7, kCtrlFlag},    {152, kCtrlFlag},    {153, kCtrlFlag},     //
    {8, kControlFlag}, {158, kControlFlag}, {159, kControlFlag},  //
    {9, kAltFlag},     {154, kAltFlag},     {155, kAltFlag},      //
    {97, kWinFlag},    {156, kWinFlag},     {157, kWinFlag},
};

}  // namespace

bool KeyUtil::isModifierKey(KeyCodeType key) {
    return getModifierFlag(key) != 0;
}

int KeyUtil::getModifierFlag(KeyCodeType key) {
    for (const ModifierKey& modifier : kModifierKeys) {
        if (modifier.key == static_cast<int>(key)) {
            return modifier.flag;
        }
    }
    return 0;
}

}  // namespace brelo
