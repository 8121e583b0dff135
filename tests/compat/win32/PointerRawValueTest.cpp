#include <gtest/gtest.h>

#include <vector>

#include "compat/win32/Message.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "compat/win32/Window.h"

namespace {

std::vector<LONG> tipPressuresSeen;
std::vector<uint32_t> historyCountsSeen;

LRESULT readRawPressure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_POINTERUPDATE) {
        const auto pointerId = static_cast<uint32_t>(wParam & 0xFFFF);
        POINTER_DEVICE_PROPERTY properties[2]{};
        properties[0].usagePageId = 0x0D;
        properties[0].usageId = 0x30;
        properties[1].usagePageId = 0x0D;
        properties[1].usageId = 0x3D;
        LONG values[2] = {-1, -1};
        if (GetRawPointerDeviceData(pointerId, 1, 2, properties, values)) {
            tipPressuresSeen.push_back(values[0]);
            tipPressuresSeen.push_back(values[1]);
        }
        POINTER_INFO info{};
        GetPointerInfo(pointerId, &info);
        historyCountsSeen.push_back(info.historyCount);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(PointerRawValueTest, EachQueuedFrameCarriesItsOwnRawValuesToTheReadsOfItsMessage) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = readRawPressure;
    windowClass.lpszClassName = u"PointerRawValueTestClass";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND hwnd =
        CreateWindowExW(0, u"PointerRawValueTestClass", u"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    tipPressuresSeen.clear();
    historyCountsSeen.clear();
    // A value set for the pointer outside any frame answers for the usages the frames lack.
    compat::win32::setRawPointerValue(9, 0x0D, 0x3D, 12);
    compat::win32::PointerFrame frame;
    frame.pointerId = 9;
    frame.type = PT_PEN;
    frame.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
    for (LONG raw : {100, 200, 300}) {
        frame.rawValues[0xD0030] = raw;
        compat::win32::injectPointerFrame(hwnd, WM_POINTERUPDATE, frame);
    }
    MSG message;
    while (PeekMessageW(&message, hwnd, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(tipPressuresSeen, (std::vector<LONG>{100, 12, 200, 12, 300, 12}));
    EXPECT_EQ(historyCountsSeen, (std::vector<uint32_t>{1, 1, 1}));
    compat::win32::removePointer(9);
    compat::win32::clearPointerDevices();
    DestroyWindow(hwnd);
    UnregisterClassW(u"PointerRawValueTestClass", nullptr);
}

}  // namespace
