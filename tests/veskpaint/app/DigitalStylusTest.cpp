#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/platform/win32/PointerState.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "tests/veskpaint/app/StylusTestSupport.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/app/WindowsInk.h"

namespace veskpaint {
namespace {

using brelo::String;
using brelo::Win32PointerDevice;
using testing::RecordingStylusListener;
using testing::TestStylus;

POINTER_DEVICE_PROPERTY usage(uint16_t id, int32_t minimum = 0, int32_t maximum = 1) {
    POINTER_DEVICE_PROPERTY property{};
    property.usagePageId = 0x0D;
    property.usageId = id;
    property.logicalMin = minimum;
    property.logicalMax = maximum;
    return property;
}

// Pen, touch and virtual devices declared to the platform and read back as the view would.
class PenDeviceTest : public ::testing::Test {
protected:
    void TearDown() override { compat::win32::clearPointerDevices(); }

    Win32PointerDevice* device(const std::u16string& name, std::vector<POINTER_DEVICE_PROPERTY> properties,
                               POINTER_DEVICE_TYPE type = POINTER_DEVICE_TYPE_INTEGRATED_PEN) {
        compat::win32::PointerDeviceDescription description;
        description.type = type;
        description.name = name;
        description.pointerDeviceRect = RECT{0, 0, 1000, 1000};
        description.displayRect = RECT{0, 0, 100, 100};
        description.properties = std::move(properties);
        HANDLE handle = compat::win32::addPointerDevice(description);
        devices.push_back(Win32PointerDevice::createFromHandle(handle));
        return devices.back().get();
    }

    std::vector<std::unique_ptr<Win32PointerDevice>> devices;
};

TEST(DigitalStylusTest, TypeSetsNamesAndButtonActions) {
    for (int32_t type = -1; type <= 21; ++type) {
        const bool vendor = type == 10 || type == 15 || type == 17 || type == 18 || type == 19;
        const bool system = type == 11 || type == 13 || type == 16 || type == 20;
        EXPECT_EQ(DigitalStylus::isTabletVendorType(type), vendor) << type;
        EXPECT_EQ(DigitalStylus::isSystemStylusType(type), system) << type;
    }
    EXPECT_EQ(DigitalStylus::getStylusDisplayName(12), DigitalStylus::getStylusDisplayName(14));
    EXPECT_EQ(DigitalStylus::getStylusDisplayName(3), DigitalStylus::getStylusDisplayName(21));

    struct Row {
        int32_t type, button, action, expected;
    };
    const Row rows[] = {{16, 0, 11, 10}, {20, 3, 11, 10}, {10, 0, 11, 4}, {10, 1, 11, 0}, {10, 2, 11, 4},
                        {11, 0, 11, 0},  {11, 1, 11, 0},  {11, 2, 11, 11}, {15, -1, 11, 4}, {16, 0, 3, 3}};
    for (const Row& row : rows) {
        EXPECT_EQ(DigitalStylus::resolveButtonAction(row.type, row.button, row.action), row.expected)
            << row.type << " " << row.button << " " << row.action;
    }
}

TEST(DigitalStylusTest, ThePalmRejectionToggleCyclesThroughTheOfferedModes) {
    TestStylus none(16, {});
    EXPECT_EQ(none.getNextPalmRejectionMode(0), 0);
    TestStylus one(16, {2});
    EXPECT_EQ(one.getNextPalmRejectionMode(0), 2);
    EXPECT_EQ(one.getNextPalmRejectionMode(2), 0);
    TestStylus two(16, {3, 2});
    std::vector<int32_t> cycle;
    int32_t mode = 0;
    for (int i = 0; i < 4; ++i) {
        mode = two.getNextPalmRejectionMode(mode);
        cycle.push_back(mode);
    }
    EXPECT_EQ(cycle, (std::vector<int32_t>{3, 2, 0, 3}));
}

TEST_F(PenDeviceTest, TheSystemPenSumsUpItsDevices) {
    WindowsInk ink(nullptr);
    EXPECT_EQ(ink.getPalmRejectionModes(), (std::unordered_set<int32_t>{3, 2}));
    Win32PointerDevice* virtualDevice = device(u"Virtual Multitouch Device", {usage(0x30, 0, 1024)});
    EXPECT_TRUE(ink.addDevice(virtualDevice));
    EXPECT_FALSE(ink.hasUsableDevices());
    EXPECT_EQ(ink.getName(), DigitalStylus::getStylusDisplayName(16));

    // A device without a product name counts with its capabilities but no name.
    Win32PointerDevice* unnamed = device(u"\\??\\Microsoft HID RID\\0001", {usage(0x3D), usage(0x44)});
    ink.addDevice(unnamed);
    EXPECT_TRUE(ink.hasUsableDevices());
    EXPECT_TRUE(ink.isTiltSupported());
    EXPECT_FALSE(ink.isPressureSupported(1));
    EXPECT_EQ(ink.getButtonCount(), 1);

    Win32PointerDevice* studio = device(u"Studio Pen", {usage(0x30, 0, 2048), usage(0x3F)});
    ink.addDevice(studio);
    EXPECT_EQ(ink.getName(), String(U"Studio Pen"));
    EXPECT_TRUE(ink.isPressureSupported(2));
    EXPECT_TRUE(ink.isAzimuthSupported());

    Win32PointerDevice* other = device(u"Other Pen", {usage(0x30, 0, 1024)});
    ink.addDevice(other);
    EXPECT_EQ(ink.getName(), DigitalStylus::getStylusDisplayName(16));
    EXPECT_TRUE(ink.removeDevice(other));
    EXPECT_EQ(ink.getName(), String(U"Studio Pen"));
    EXPECT_FALSE(ink.removeDevice(other));

    ink.removeDevice(unnamed);
    ink.removeDevice(studio);
    EXPECT_FALSE(ink.hasUsableDevices());
    // The last name stays visible until a new one comes.
    EXPECT_EQ(ink.getName(), String(U"Studio Pen"));
    ink.addDevice(other);
    EXPECT_EQ(ink.getName(), String(U"Other Pen"));
}

TEST_F(PenDeviceTest, RawTipPressureBecomesThePressureOfTheDeviceRange) {
    struct Row {
        const char* what;
        int32_t minimum;
        int32_t maximum;
        int64_t raw;
        float expected;
    };
    const Row rows[] = {
        {"the middle", 0, 1024, 512, 0.5f},
        {"above the range", 0, 1024, 2000, 1.0f},
        {"the minimum is subtracted", 100, 1124, 612, 0.5f},
        {"at the minimum", 100, 1124, 100, 0.0f},
        {"below the minimum", 100, 1124, 20, 0.0f},
        {"equal ends keep the platform's", 300, 300, 300, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WindowsInk ink(nullptr);
        Win32PointerDevice* pen = device(u"Pen", {usage(0x30, row.minimum, row.maximum)});
        ink.addDevice(pen);
        brelo::PointerState state;
        state.usageValues[DesktopStylus::kTipPressureKey] = row.raw;
        brelo::PointerPosition converted;
        converted.pressure = 0.25f;
        ink.applyPressure(pen, 1, state, state, converted);
        EXPECT_FLOAT_EQ(converted.pressure, row.expected);
    }
}

TEST_F(PenDeviceTest, AFrameWithoutHistoryOrOfAnUnknownDeviceCarriesNoRawValues) {
    WindowsInk ink(nullptr);
    Win32PointerDevice* pen = device(u"Pen", {usage(0x30, 0, 1024), usage(0x44)});
    Win32PointerDevice* stranger = device(u"Stranger", {usage(0x30, 0, 1024)});
    ink.addDevice(pen);
    POINTER_PEN_INFO info{};
    info.penFlags = PEN_FLAG_BARREL;
    brelo::ActivePointer record;
    ink.fillRawValues(pen, 1, info, record);
    EXPECT_TRUE(record.state.usageValues.empty());
    info.pointerInfo.historyCount = 1;
    ink.fillRawValues(stranger, 1, info, record);
    EXPECT_TRUE(record.state.usageValues.empty());
    // A pointer the platform does not know fails the raw read: nothing at all is stored.
    ink.fillRawValues(pen, 77, info, record);
    EXPECT_TRUE(record.state.usageValues.empty());
    EXPECT_TRUE(ink.readButtonBits(nullptr, 1, record.state).empty());
    EXPECT_EQ(ink.readButtonBits(pen, 1, record.state), std::vector<bool>{false});
}

class AdapterTest : public PenDeviceTest {
protected:
    void SetUp() override {
        adapter = std::make_unique<DigitalStylusControllerAdapter>(nullptr);
        adapter->setEventListener(&listener);
    }
    void TearDown() override {
        adapter.reset();
        PenDeviceTest::TearDown();
    }
    RecordingStylusListener listener;
    std::unique_ptr<DigitalStylusControllerAdapter> adapter;
};

TEST_F(AdapterTest, PenDevicesComeAndGoInTheOrderScreensExpect) {
    EXPECT_TRUE(DigitalStylusControllerAdapter::isSupportedStylusType(16));
    EXPECT_FALSE(DigitalStylusControllerAdapter::isSupportedStylusType(10));
    adapter->start();
    EXPECT_FALSE(adapter->isStarted());
    adapter->setStylusType(16);
    adapter->setStylusType(16);
    Win32PointerDevice* touch = device(u"Screen", {}, POINTER_DEVICE_TYPE_TOUCH);
    adapter->onPointerDeviceAdded(touch);
    EXPECT_EQ(adapter->getWindowsInk(), nullptr);
    Win32PointerDevice* pen = device(u"Pen", {usage(0x30, 0, 1024), usage(0x44)});
    adapter->onPointerDeviceAdded(pen);
    adapter->onPointerDeviceAdded(pen);
    ASSERT_NE(adapter->getCurrentStylus(), nullptr);
    EXPECT_EQ(adapter->getButtonStates().size(), 1u);
    // A touch screen reporting tip pressure is taken as a pen.
    Win32PointerDevice* pressureScreen = device(u"Pen", {usage(0x30, 0, 255)}, POINTER_DEVICE_TYPE_TOUCH);
    EXPECT_TRUE(DigitalStylusControllerAdapter::isPenDevice(pressureScreen));
    EXPECT_FALSE(DigitalStylusControllerAdapter::isPenDevice(touch));
    adapter->onPointerDeviceRemoved(pen);
    EXPECT_EQ(adapter->getWindowsInk(), nullptr);
    const std::vector<std::string> expected = {"type 0 16",   "connected 16 Pen", "activated 16 Pen", "attached",
                                               "cancel 0",    "detached",         "disconnected 16 Pen"};
    EXPECT_EQ(listener.log, expected);
}

TEST_F(AdapterTest, BarrelBitsBecomeButtonPressesAndAnUpReleasesThemAll) {
    adapter->setStylusType(16);
    Win32PointerDevice* pen = device(u"Pen", {usage(0x30, 0, 1024), usage(0x44)});
    adapter->onPointerDeviceAdded(pen);
    listener.log.clear();
    const auto frame = [](bool barrel) {
        brelo::PointerState state;
        state.usageValues[DesktopStylus::kBarrelKey] = barrel ? 1 : 0;
        return state;
    };
    adapter->onPointerDeviceEnterPointer(pen, 1, frame(false));
    adapter->onPointerDeviceUpdatePointer(pen, 1, frame(true));
    adapter->onPointerDeviceUpdatePointer(pen, 1, frame(true));
    adapter->onPointerDeviceUpdatePointer(pen, 1, frame(false));
    adapter->onPointerDeviceUpdatePointer(pen, 1, frame(true));
    adapter->onPointerDeviceLeavePointer(pen, 1, frame(true));
    // A press first seen on the up frame is reported down but never held.
    adapter->onPointerDeviceLeavePointer(pen, 2, frame(true));
    adapter->onPointerDeviceEnterPointer(pen, 3, frame(false));
    const std::vector<std::string> expected = {"down 0", "up 0", "down 0", "up 0", "down 0"};
    EXPECT_EQ(listener.log, expected);
    EXPECT_EQ(adapter->getButtonStates(), std::vector<bool>{false});
}

}  // namespace
}  // namespace veskpaint
