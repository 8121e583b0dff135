#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/AlertIsland.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/AlertTestSupport.h"
#include "tests/support/MessagePumpSupport.h"

extern char** environ;

namespace brelo {
namespace {

constexpr int kAlertBoundTicks = 200;  // of 50 ms each
constexpr UINT kAlertTickMilliseconds = 50;
constexpr int kScreenshotAttempts = 40;

int runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t startProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

template <typename Done>
bool pumpAlertsUntil(const Done& done) {
    return test::pumpMessagesUntil(done, kAlertBoundTicks, kAlertTickMilliseconds, false);
}

// The root window's pixels, read from ImageMagick's binary PPM.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool take(const std::string& path) {
        if (runProgram({"/usr/bin/import", "-window", "root", "-depth", "8", "ppm:" + path}) != 0) {
            return false;
        }
        std::ifstream file(path, std::ios::binary);
        std::string magic;
        int maximum = 0;
        file >> magic >> width >> height >> maximum;
        file.get();
        if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
            return false;
        }
        rgb.assign(static_cast<size_t>(width) * height * 3, 0);
        file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        return file.good();
    }
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0xFFFFFFFFu;
        }
        const size_t offset = (static_cast<size_t>(y) * width + x) * 3;
        return (static_cast<uint32_t>(rgb[offset]) << 16) | (rgb[offset + 1] << 8) | rgb[offset + 2];
    }
    // Pixels of the rectangle within tolerance of the colour.
    int count(const RECT& area, uint32_t color, int tolerance) const {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const uint32_t pixel = at(x, y);
                if (pixel == 0xFFFFFFFFu && color != 0xFFFFFFu) {
                    continue;
                }
                bool close = true;
                for (int shift = 0; shift <= 16; shift += 8) {
                    close = close && std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                              static_cast<int>((color >> shift) & 0xFF)) <= tolerance;
                }
                found += close ? 1 : 0;
            }
        }
        return found;
    }
};

class AlertDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the native alert tests need one (run under xvfb-run -a).";
        }
        view = std::make_unique<testing::AlertTestView>(800, 600, 40, 30);
        ASSERT_TRUE(pumpAlertsUntil([&] { return compat::gtk::isNativeWindowViewable(view->frame.getWindow()); }));
        adapter = std::make_unique<AlertBoxAdapter>(view.get());
        AlertBox::setAlertBoxAdapter(adapter.get());
        char pattern[] = "/tmp/brelo-alert-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        screenshotPath = pattern;
    }
    void TearDown() override {
        AlertBox::setAlertBoxAdapter(nullptr);
        if (adapter) {
            adapter->closeAllAlertBoxes();
            adapter->destroyClosedAlertWindows();
        }
        adapter.reset();
        view.reset();
        if (!screenshotPath.empty()) {
            std::remove(screenshotPath.c_str());
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    compat::win32::AlertIslandRecord island(const std::string& title) {
        for (const auto& record : compat::win32::getAlertIslands()) {
            if (record.visible && compat::win32::toUtf8(record.content.title) == title) {
                return record;
            }
        }
        return {};
    }

    // The island's rectangle on the screen.
    RECT onScreen(const compat::win32::AlertIslandRecord& record) {
        POINT origin{0, 0};
        MapWindowPoints(view->frame.getWindow(), nullptr, &origin, 1);
        return RECT{origin.x + record.bounds.left, origin.y + record.bounds.top, origin.x + record.bounds.right,
                    origin.y + record.bounds.bottom};
    }

    std::unique_ptr<testing::AlertTestView> view;
    std::unique_ptr<AlertBoxAdapter> adapter;
    testing::AlertAnswerLog log;
    std::string screenshotPath;
};

TEST_F(AlertDisplayTest, AlertIsDrawnOverTheFrameAndAButtonPressAnswersIt) {
    auto alert = testing::makeAlert(log, U"Delete layer", U"The layer and its strokes are removed.",
                                    {U"Cancel", U"Delete", U"Keep"});
    alert->addEditField(String(U"Layer 1"));
    alert->destructiveButtonIndex = 1;
    alert->preferredButtonIndex = 2;
    alert->show();
    const compat::win32::AlertIslandRecord record = island("Delete layer");
    ASSERT_NE(record.island, nullptr);
    const RECT area = onScreen(record);
    ASSERT_GT(area.right - area.left, 300);

    // The island is drawn once GTK has mapped and painted it: look until it shows.
    Screenshot shot;
    bool drawn = false;
    for (int attempt = 0; attempt < kScreenshotAttempts && !drawn; ++attempt) {
        int ticks = 0;
        pumpAlertsUntil([&] { return ++ticks > 2; });
        ASSERT_TRUE(shot.take(screenshotPath));
        drawn = shot.count(RECT{area.left + 4, area.top + 4, area.left + 20, area.top + 16}, 0xFFFFFF, 8) > 100;
    }
    ASSERT_TRUE(drawn) << "the alert's white background never showed";
    const int areaHeight = area.bottom - area.top;
    // Border in the accent colour, title and message in dark text in the upper part, the
    // destructive button red and the default button in the accent colour below.
    EXPECT_GT(shot.count(RECT{area.left, area.top + 4, area.left + 1, area.bottom - 4}, 0x0078D7, 24), 20);
    const RECT upper{area.left + 20, area.top + 10, area.right - 20, area.top + areaHeight / 3};
    EXPECT_GT(shot.count(upper, 0x000000, 90), 150) << "no title or message text";
    const RECT lower{area.left, area.top + areaHeight / 2, area.right, area.bottom};
    EXPECT_GT(shot.count(lower, 0xFF0000, 24), 300) << "no red destructive button";
    EXPECT_GT(shot.count(lower, 0x0078D7, 24), 300) << "no accent default button";
    // The frame around the alert is not covered by it.
    EXPECT_LT(shot.count(RECT{area.left - 30, area.top, area.left - 10, area.bottom}, 0xFF0000, 24), 5);

    // The pointer over the destructive button leaves it red.
    long redX = 0;
    long redY = 0;
    int redCount = 0;
    for (int y = lower.top; y < lower.bottom; ++y) {
        for (int x = lower.left; x < lower.right; ++x) {
            if (shot.count(RECT{x, y, x + 1, y + 1}, 0xFF0000, 24) == 1) {
                redX += x;
                redY += y;
                ++redCount;
            }
        }
    }
    ASSERT_GT(redCount, 0);
    const int redBefore = redCount;
    ASSERT_EQ(runProgram({"xdotool", "mousemove", std::to_string(redX / redCount), std::to_string(redY / redCount)}),
              0);
    int hoverTicks = 0;
    pumpAlertsUntil([&] { return ++hoverTicks > 6; });
    ASSERT_TRUE(shot.take(screenshotPath));
    EXPECT_GT(shot.count(lower, 0xFF0000, 24), redBefore * 9 / 10) << "the hovered button lost its red";

    // Layout order: Delete, Keep, Cancel. A press of "Keep" through the toolkit.
    ASSERT_EQ(record.content.buttons.size(), 3u);
    EXPECT_EQ(compat::win32::toUtf8(record.content.buttons[1].title), "Keep");
    auto field = testing::alertTextBox(*adapter, alert->getAdapterId(), 0);
    ASSERT_TRUE(field);
    compat::winrt::replaceText(field, 0, static_cast<int32_t>(field.Text().size()), u"Sky");
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(record.island, 1));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].buttonIndex, 2);
    EXPECT_EQ(log.answers[0].texts, (std::vector<std::string>{"Sky"}));
    EXPECT_FALSE(adapter->isAlertBoxShown());
}

TEST_F(AlertDisplayTest, TypingFromTheKeyboardReachesTheFieldsTextBoxAndTheAnswer) {
    auto alert = testing::makeAlert(log, U"Rename", U"Name and note:", {U"Cancel", U"Rename"});
    alert->addEditField(String());
    alert->addEditField(String(U"note"));
    alert->preferredButtonIndex = 1;
    alert->show();
    const compat::win32::AlertIslandRecord record = island("Rename");
    ASSERT_NE(record.island, nullptr);
    auto first = testing::alertTextBox(*adapter, alert->getAdapterId(), 0);
    ASSERT_TRUE(first);
    // Real key strokes from another X client into the toolkit's entry of the first field,
    // which has the focus; they reach the field's text box.
    pid_t xdotool = startProgram(
        {"xdotool", "search", "--sync", "--name", "^Rename$", "windowfocus", "--sync", "type", "--delay", "20", "sky"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpAlertsUntil([&] { return first.Text() == u"sky"; }));
    int status = 0;
    waitpid(xdotool, &status, 0);
    // Return in a field is the field's own key; the default button (laid out first) answers
    // with both texts.
    ASSERT_TRUE(compat::win32::clickAlertIslandButton(record.island, 0));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].buttonIndex, 1);
    EXPECT_EQ(log.answers[0].texts, (std::vector<std::string>{"sky", "note"}));
}

TEST_F(AlertDisplayTest, EscapeInTheToolkitCancelsTheTopAlertOnly) {
    auto lower = testing::makeAlert(log, U"Lower", U"", {U"OK", U"Cancel"});
    lower->cancelButtonIndex = 1;
    auto upper = testing::makeAlert(log, U"Upper", U"", {U"OK", U"Cancel"});
    upper->cancelButtonIndex = 1;
    lower->show();
    upper->show();
    const HWND lowerIsland = island("Lower").island;
    const HWND upperIsland = island("Upper").island;
    int ticks = 0;
    pumpAlertsUntil([&] { return ++ticks > 4; });
    // The disabled alert ignores the key; the top one is cancelled.
    EXPECT_FALSE(compat::win32::pressAlertIslandKey(lowerIsland, VK_ESCAPE));
    ASSERT_TRUE(compat::win32::pressAlertIslandKey(upperIsland, VK_ESCAPE));
    ASSERT_EQ(log.answers.size(), 1u);
    EXPECT_EQ(log.answers[0].buttonIndex, 1);
    EXPECT_EQ(adapter->getTopAlertId(), lower->getAdapterId());
    EXPECT_TRUE(island("Lower").enabled);
    // The default key in the toolkit answers the remaining alert with its first button.
    ASSERT_TRUE(compat::win32::pressAlertIslandKey(lowerIsland, VK_RETURN));
    ASSERT_EQ(log.answers.size(), 2u);
    EXPECT_EQ(log.answers[1].buttonIndex, 0);
}

}  // namespace
}  // namespace brelo
