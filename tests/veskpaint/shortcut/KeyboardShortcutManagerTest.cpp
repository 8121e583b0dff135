#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "tests/veskpaint/config/ConfigurationTestSupport.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/CommandKeybindSubChunk.h"
#include "veskpaint/chunk/CommandKeybindValidator.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationServices.h"
#include "veskpaint/shortcut/KeyboardShortcutEditedBindings.h"
#include "veskpaint/shortcut/KeyboardShortcutManager.h"
#include "veskpaint/shortcut/KeyboardShortcutManagerListener.h"

namespace veskpaint {

// Bindings compare by value in these tests.
inline bool operator==(const CommandKeyPair& a, const CommandKeyPair& b) {
    return a.CommandId == b.CommandId && a.KeyCode == b.KeyCode;
}
inline void PrintTo(const CommandKeyPair& pair, std::ostream* out) {
    *out << "{" << pair.CommandId << ", 0x" << std::hex << pair.KeyCode << std::dec << "}";
}

namespace {

using Keys = std::vector<int32_t>;

class CountingListener : public KeyboardShortcutManagerListener {
public:
    void onKeyboardShortcutChanged() override { ++changes; }
    int changes = 0;
};

// Each test has its own settings folder and its own manager, installed as the
// configuration's key-binding tables.
class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/key-bindings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        scope = std::make_unique<configtest::DataFolderScope>(folder);
        manager = std::make_shared<KeyboardShortcutManager>();
        ConfigurationServices::setKeyBindings(manager);
        manager->setListener(&listener);
    }
    void TearDown() override {
        ConfigurationServices::setKeyBindings(nullptr);
        ConfigurationChunk::takeLastConfigurationError();
        scope.reset();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }

    // What the settings file holds now, read as the next start would read it.
    std::unique_ptr<ConfigurationChunk> restart() {
        std::unique_ptr<ConfigurationChunk> loaded = ConfigurationChunk::loadConfigurationChunk();
        manager = std::make_shared<KeyboardShortcutManager>();
        ConfigurationServices::setKeyBindings(manager);
        return loaded;
    }

    static Keys keysOf(const CommandKeybindConfigurationSubChunk& record, int32_t commandId) {
        for (const auto& command : record.bindings) {
            if (command->CommandId == commandId) {
                return command->keySet;
            }
        }
        return {};
    }

    // A configuration read from a body whose key-binding record, its last field, was written
    // by a system of the given kind: the codes stand as that system stores them.
    static std::unique_ptr<ConfigurationChunk> configurationWith(int16_t kind, const std::vector<KeyBinding>& pairs) {
        const ConfigurationChunk plain;
        const configtest::Bytes body = configtest::bodyOf(plain);
        const configtest::Bytes plainRecord = configtest::serialized(*plain.getCommandKeybindConfiguration());
        if (body.size() < plainRecord.size() ||
            !std::equal(plainRecord.rbegin(), plainRecord.rend(), body.rbegin())) {
            return nullptr;
        }
        CommandKeybindConfigurationSubChunk record;
        record.resetBindings(pairs);
        record.OperationSystem = kind;
        configtest::Bytes changed(body.begin(), body.end() - static_cast<std::ptrdiff_t>(plainRecord.size()));
        const configtest::Bytes recordBytes = configtest::serialized(record);
        changed.insert(changed.end(), recordBytes.begin(), recordBytes.end());
        return configtest::readConfiguration(configtest::framed(changed));
    }

    std::string folder;
    std::unique_ptr<configtest::DataFolderScope> scope;
    std::shared_ptr<KeyboardShortcutManager> manager;
    CountingListener listener;
};

TEST(DefaultBindingsTest, TheBuiltInTable) {
    const std::vector<KeyBinding>& defaults = KeyboardShortcutManager::getDefaultBindings();
    ASSERT_EQ(defaults.size(), 86u);
    EXPECT_EQ(defaults.front().CommandId, 32);
    EXPECT_EQ(defaults.front().KeyCode, 0x1004B);
    EXPECT_EQ(defaults.back().CommandId, 22);
    EXPECT_EQ(defaults.back().KeyCode, 0x40043);
    std::set<int32_t> keyCodes;
    std::set<int32_t> commands;
    for (const KeyBinding& binding : defaults) {
        EXPECT_TRUE(keyCodes.insert(binding.KeyCode).second) << std::hex << binding.KeyCode;
        commands.insert(binding.CommandId);
        EXPECT_LT(binding.KeyCode, 0x200000);
    }
    // Every command of the shortcut catalogue has a key: 0 to 4, 6 to 76, 83, 85 and 86.
    std::set<int32_t> catalogue = {83, 85, 86};
    for (int32_t id = 0; id <= 76; ++id) {
        if (id != 5) {
            catalogue.insert(id);
        }
    }
    EXPECT_EQ(commands, catalogue);
}

TEST_F(KeyBindingsTest, FirstRunStoresTheDefaultsAndTheNextStartReadsThemByCommand) {
    ConfigurationChunk configuration;
    EXPECT_TRUE(configuration.getCommandKeybindConfiguration()->bindings.empty());
    // Before the first load a command gets no key.
    EXPECT_EQ(KeyboardShortcutManager::createCommandKeybindInfo(configuration.getCommandKeybindConfiguration().get(),
                                                                0, brelo::String(), {-1})
                  .keys,
              Keys{0});

    manager->reloadBindings(configuration);
    EXPECT_EQ(manager->getCurrentBindings(), KeyboardShortcutManager::getDefaultBindings());
    const auto record = configuration.getCommandKeybindConfiguration();
    ASSERT_EQ(record->bindings.size(), 119u);
    for (size_t i = 0; i < record->bindings.size(); ++i) {
        EXPECT_EQ(record->bindings[i]->CommandId, static_cast<int32_t>(i));
    }
    EXPECT_EQ(keysOf(*record, 74), (Keys{0x1003D, 0x1003B, 0x1005E}));
    EXPECT_EQ(record->OperationSystem, 0);
    EXPECT_EQ(listener.changes, 0);

    const auto loaded = restart();
    ASSERT_NE(loaded, nullptr);
    manager->reloadBindings(*loaded);
    std::vector<KeyBinding> byCommand = KeyboardShortcutManager::getDefaultBindings();
    std::stable_sort(byCommand.begin(), byCommand.end(),
                     [](const KeyBinding& a, const KeyBinding& b) { return a.CommandId < b.CommandId; });
    EXPECT_EQ(manager->getCurrentBindings(), byCommand);
    EXPECT_EQ(manager->getCurrentBindings().front().CommandId, 0);
}

TEST_F(KeyBindingsTest, CommandRecordsCarryArrowKeysWithTheirGamePadDirections) {
    ConfigurationChunk configuration;
    manager->reloadBindings(configuration);
    const auto record = configuration.getCommandKeybindConfiguration();
    struct Case {
        int32_t commandId;
        Keys keys;
    };
    const Case cases[] = {
        {64, {0x10015, 0x10133}},
        {63, {0x10013, 0x10132}},
        {70, {0x80013, 0x80132}},
        {0, {0x1005A}},
        {74, {0x1003D, 0x1003B, 0x1005E}},
        {79, {0}},
        {84, {0}},
        {119, {0}},
        {-1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandId);
        const brelo::CommandKeybindInfo info = KeyboardShortcutManager::createCommandKeybindInfo(
            record.get(), c.commandId, brelo::String(U"Canvas_Configuration_Stylus_Shortcut_Undo"), {-1, 3});
        EXPECT_EQ(info.commandId, c.commandId);
        EXPECT_EQ(info.keys, c.keys);
        EXPECT_EQ(info.conditions, (Keys{-1, 3}));
        EXPECT_EQ(info.name.toUtf8(), "Canvas_Configuration_Stylus_Shortcut_Undo");
    }
    // Up and Down with Shift.
    manager->applyBindings({{10, 0x40014}, {10, 0x40016}}, configuration);
    EXPECT_EQ(KeyboardShortcutManager::createCommandKeybindInfo(configuration.getCommandKeybindConfiguration().get(),
                                                                10, brelo::String(), {-1})
                  .keys,
              (Keys{0x40014, 0x40131, 0x40016, 0x40134}));
}

TEST_F(KeyBindingsTest, StoredCodesOfOtherSystemsMoveTheirControlBitToTheWinBit) {
    struct Case {
        int16_t kind;
        int32_t stored;
        int32_t loaded;
    };
    const Case cases[] = {
        {0, 0x2004B, 0x10004B},
        {1, 0x2004B, 0x10004B},
        {1, 0x1004B, 0x1004B},
        {2, 0x10004B, 0x10004B},
        {2, 0x2004B, 0x2004B},
        {3, 0x2004B, 0x2004B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto configuration = configurationWith(c.kind, {{32, c.stored}, {0, 0x1005A}});
        ASSERT_NE(configuration, nullptr);
        ASSERT_EQ(configuration->getCommandKeybindConfiguration()->OperationSystem, c.kind);
        ASSERT_EQ(keysOf(*configuration->getCommandKeybindConfiguration(), 32), Keys{c.stored});
        manager->reloadBindings(*configuration);
        EXPECT_EQ(manager->getCurrentBindings(), (std::vector<KeyBinding>{{0, 0x1005A}, {32, c.loaded}}));
        // The settings file is written again in this system's form.
        const auto loaded = restart();
        ASSERT_NE(loaded, nullptr);
        const auto record = loaded->getCommandKeybindConfiguration();
        EXPECT_EQ(record->OperationSystem, 3);
        EXPECT_EQ(keysOf(*record, 32), Keys{c.loaded});
    }
}

TEST_F(KeyBindingsTest, ApplyingStoresAnyListDropsUnknownCommandsSavesAndNotifiesOnce) {
    ConfigurationChunk configuration;
    manager->reloadBindings(configuration);
    const std::vector<KeyBinding> edited = {{0, 0x10041}, {1, 0x10041}, {-1, 0x42}, {119, 0x43},
                                            {500, 0x44},  {118, 0x45},  {3, 0}};
    manager->applyBindings(edited, configuration);
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(manager->getCurrentBindings(), edited);
    const auto record = configuration.getCommandKeybindConfiguration();
    ASSERT_EQ(record->bindings.size(), 119u);
    EXPECT_EQ(keysOf(*record, 0), Keys{0x10041});
    EXPECT_EQ(keysOf(*record, 1), Keys{0x10041});
    EXPECT_EQ(keysOf(*record, 118), Keys{0x45});
    EXPECT_EQ(keysOf(*record, 3), Keys{0});
    EXPECT_TRUE(keysOf(*record, 74).empty());
    // Commands whose keys were all removed register the key code no key press makes.
    EXPECT_EQ(KeyboardShortcutManager::createCommandKeybindInfo(record.get(), 74, brelo::String(), {-1}).keys, Keys{0});

    const auto loaded = restart();
    ASSERT_NE(loaded, nullptr);
    const auto reloaded = loaded->getCommandKeybindConfiguration();
    EXPECT_EQ(keysOf(*reloaded, 0), Keys{0x10041});
    EXPECT_EQ(keysOf(*reloaded, 118), Keys{0x45});
    EXPECT_TRUE(keysOf(*reloaded, 74).empty());

    manager->setListener(&listener);
    manager->resetAll(*loaded);
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(manager->getCurrentBindings(), KeyboardShortcutManager::getDefaultBindings());
    EXPECT_EQ(keysOf(*loaded->getCommandKeybindConfiguration(), 74), (Keys{0x1003D, 0x1003B, 0x1005E}));
    const auto afterReset = restart();
    EXPECT_EQ(keysOf(*afterReset->getCommandKeybindConfiguration(), 64), Keys{0x10015});
}

TEST_F(KeyBindingsTest, AFailedSaveIsThrownOnAndTellsNobody) {
    // A file where the settings folder belongs makes every save fail.
    std::ofstream(folder + "/.settings") << "not a folder";
    ConfigurationChunk configuration;
    EXPECT_THROW(manager->applyBindings({{0, 0x10041}}, configuration), brelo::Exception);
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(manager->getCurrentBindings(), (std::vector<KeyBinding>{{0, 0x10041}}));
    EXPECT_EQ(keysOf(*configuration.getCommandKeybindConfiguration(), 0), Keys{0x10041});
}

TEST_F(KeyBindingsTest, WithoutAListenerNotificationsAreDropped) {
    manager->setListener(nullptr);
    ConfigurationChunk configuration;
    manager->applyBindings({{0, 0x10041}}, configuration);
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(keysOf(*configuration.getCommandKeybindConfiguration(), 0), Keys{0x10041});
}

// The open shortcut window's edited copy.
class EditingWindow : public brelo::WeakProvider, public KeyboardShortcutEditedBindings {
public:
    ~EditingWindow() override { setDestroyed<KeyboardShortcutEditedBindings>(); }
    std::vector<KeyBinding> getEditedBindings() const override { return edited; }
    std::vector<KeyBinding> edited;
};

TEST_F(KeyBindingsTest, TheWindowsEditsReachTheProcesssConfiguration) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    manager->reloadBindings();
    {
        EditingWindow window;
        window.edited = {{0, 0x10041}, {64, 0x10014}};
        manager->setWindow(window.getWeak<KeyboardShortcutEditedBindings>());
        manager->onKeyboardShortcutWindowApply();
    }
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(keysOf(*configuration->getCommandKeybindConfiguration(), 0), Keys{0x10041});
    EXPECT_EQ(KeyboardShortcutManager::createCommandKeybindInfo(64, brelo::String(), {-1}).keys,
              (Keys{0x10014, 0x10131}));
    // A window that has gone applies nothing.
    manager->onKeyboardShortcutWindowApply();
    EXPECT_EQ(listener.changes, 1);
    manager->onKeyboardShortcutWindowResetAll();
    EXPECT_EQ(listener.changes, 2);
    EXPECT_EQ(KeyboardShortcutManager::createCommandKeybindInfo(0, brelo::String(), {-1}).keys, Keys{0x1005A});
    const auto loaded = restart();
    EXPECT_EQ(keysOf(*loaded->getCommandKeybindConfiguration(), 64), Keys{0x10015});
}

TEST(KeyBindingsValidatorTest, TheManagerJudgesOnlyTheCommandIds) {
    KeyboardShortcutManager::getInstance();
    const auto validator = CommandKeybindValidator::getInstalled();
    ASSERT_NE(validator, nullptr);
    CommandKeybindConfigurationSubChunk record;
    // Duplicate keys pass: keeping them apart is the shortcut window's work.
    EXPECT_TRUE(record.resetBindings({{0, 0x10041}, {1, 0x10041}, {119, 0x42}}));
    CommandKeybindConfigurationSubChunk::BindingList outside;
    outside.push_back(std::make_unique<CommandKeybindSubChunk>());
    outside.back()->CommandId = 119;
    EXPECT_FALSE(validator->validateBindings(outside));
    outside.back()->CommandId = -1;
    EXPECT_FALSE(validator->validateBindings(outside));
    outside.back()->CommandId = 118;
    EXPECT_TRUE(validator->validateBindings(outside));
}

}  // namespace
}  // namespace veskpaint
