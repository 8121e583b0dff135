#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/String.h"

struct MONITORINFOEXW;
struct DEVMODEW;

namespace brelo {

// What the process runs on: device class, operating system, machine, user locale,
// monitors and memory. Everything but the device type code and the large-screen flag is
// read from the system on each call; the queries may be called from any thread.
class DeviceInformation {
public:
    static constexpr uint64_t kErrorPlatform = 0x4001001000000000ULL;
    static constexpr uint64_t kErrorParse = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorMonitorScale = 0x0001000200000000ULL;

    static constexpr uint32_t kCategoryMask = 0xFFFF0000;
    static constexpr uint32_t kCategoryWindows = 0x10000000;
    static constexpr uint32_t kCategoryApple = 0x20000000;
    static constexpr uint32_t kCategoryAndroid = 0x30000000;
    static constexpr uint32_t kDeviceWindowsPc = 0x10000010;
    static constexpr uint32_t kDeviceMac = 0x20000014;
    static constexpr int kDefaultWheelScroll = 3;

    // Platform start-up, once, on the main thread: records this device's type code and
    // takes the screen class from it.
    static void initialize();

    static uint32_t getDeviceTypeCode();
    static uint32_t getDeviceTypeCategory();
    static bool isMacDevice();
    // The code without its low 8 bits, plus 1 for the large-screen device classes.
    static uint32_t getDeviceTypeGroup();
    static String getDeviceName();

    // Portrait or square: width >= 600; landscape: height >= 490.
    static bool isLargeScreenSize(float width, float height);
    // The window's client size; the flag follows only sizes with both sides above 0.
    static void setScreenSize(float width, float height);
    static bool getIsLargeScreen();

    // Any output may be null; returns the revision.
    static int getOsVersionNumbers(int* major, int* minor, int* build, int* revision);
    static String getOsName();
    static String getOsNameWithBuild();
    static String getOsVersion();
    static std::string getOsVersionUtf8();

    // Empty when the system cannot tell.
    static String getComputerName();
    // The first preferred language as "language-rRest" ("ja-rJP", "zh-rHant-TW"); a tag
    // without a region takes the home region ("en-rUS").
    static String getLocaleName();
    // Lets the platform's error through (winrt::hresult_error).
    static String getHomeRegion();
    static uint64_t getTotalMemorySize();
    // Lines and characters per wheel notch; kDefaultWheelScroll when the system cannot tell.
    static int getWheelScrollLines();
    static int getWheelScrollChars();

    // Monitors in the system's enumeration order.
    static int getMonitorCount();
    static int getPrimaryMonitorIndex();
    // Outputs may be null; monitor is the system's monitor handle.
    static void getMonitorInformation(int index, void** monitor, MONITORINFOEXW* information, DEVMODEW* settings);
    static float getMonitorScale(int index);
    static float getMonitorScaleOfHandle(void* monitor);
    // Logical pixels: the current mode divided by the monitor's scale.
    static float getMonitorWidth(int index);
    static float getMonitorHeight(int index);
    // Pixels of the unrotated monitor.
    static float getMonitorNaturalWidth(int index);
    static float getMonitorNaturalHeight(int index);
};

}  // namespace brelo
