#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veskpaint/service/RemoteConfiguration.h"
#include "veskpaint/service/RemoteConfigurationListener.h"

namespace veskpaint {
namespace {

class NamedListener : public RemoteConfigurationListener {
public:
    NamedListener(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void onRemoteConfigurationUpdated(RemoteConfiguration* configuration) override {
        log->push_back(name);
        if (removeSelf) {
            configuration->removeRemoteConfigurationListener(this);
        }
    }
    std::string name;
    std::vector<std::string>* log;
    bool removeSelf = false;
};

TEST(RemoteConfigurationTest, ListenersAreKeptOnceInOrderAndToldFromACopy) {
    std::vector<std::string> log;
    NamedListener a("a", &log);
    NamedListener b("b", &log);
    NamedListener c("c", &log);
    RemoteConfiguration configuration;
    configuration.addRemoteConfigurationListener(&a);
    configuration.addRemoteConfigurationListener(&a);
    configuration.addRemoteConfigurationListener(nullptr);
    configuration.addRemoteConfigurationListener(&b);
    configuration.addRemoteConfigurationListener(&c);
    EXPECT_EQ(configuration.getListeners(), (std::vector<RemoteConfigurationListener*>{&a, &b, &c}));

    a.removeSelf = true;
    configuration.notifyRemoteConfigurationUpdated();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(configuration.getListeners(), (std::vector<RemoteConfigurationListener*>{&b, &c}));

    NamedListener stranger("x", &log);
    configuration.removeRemoteConfigurationListener(&stranger);
    configuration.removeRemoteConfigurationListener(nullptr);
    configuration.addRemoteConfigurationListener(&a);
    configuration.removeRemoteConfigurationListener(&b);
    EXPECT_EQ(configuration.getListeners(), (std::vector<RemoteConfigurationListener*>{&c, &a}));
}

TEST(RemoteConfigurationTest, EveryQueryAnswersItsEmptyDefault) {
    RemoteConfiguration configuration;
    EXPECT_FALSE(configuration.isReady());
    EXPECT_EQ(configuration.getLastFetchTime(), 0.0);
    configuration.fetchAndActivate();
    EXPECT_FALSE(configuration.hasValue("k"));
    EXPECT_FALSE(configuration.getBoolean("k"));
    EXPECT_FALSE(configuration.isValueStatic("k"));
    EXPECT_EQ(configuration.getInt("k"), 0);
    EXPECT_EQ(configuration.getLong("k"), 0);
    EXPECT_EQ(configuration.getValueSource("k"), 0);
    EXPECT_EQ(configuration.getFloat("k"), 0.0f);
    EXPECT_EQ(configuration.getDouble("k"), 0.0);
    EXPECT_TRUE(configuration.getUtf8String("k").empty());
    EXPECT_TRUE(configuration.getString("k").empty());
}

TEST(RemoteConfigurationTest, TheProcessWidePointerIsPlain) {
    RemoteConfiguration* previous = RemoteConfiguration::getInstance();
    RemoteConfiguration::setInstance(nullptr);
    EXPECT_FALSE(RemoteConfiguration::hasInstance());
    RemoteConfiguration configuration;
    RemoteConfiguration::setInstance(&configuration);
    EXPECT_TRUE(RemoteConfiguration::hasInstance());
    EXPECT_EQ(RemoteConfiguration::getInstance(), &configuration);
    RemoteConfiguration::setInstance(previous);
}

}  // namespace
}  // namespace veskpaint
