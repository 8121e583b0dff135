#include <gtest/gtest.h>
#include <picojson.h>

#include <sys/stat.h>
#include <clocale>
#include <unistd.h>

#include <string>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/net/HttpWindow.h"
#include "tests/brelo/net/TestWindow.h"
#include "tests/support/ProcessKillSupport.h"
#include "tests/veskpaint/service/ServiceTestSupport.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/service/InitialConfigurationListener.h"
#include "veskpaint/service/InitialConfigurationRequest.h"
#include "veskpaint/service/RemoteParameterBridge.h"
#include "veskpaint/app/RemoteParameterListener.h"
#include "veskpaint/app/RemoteParameterSource.h"

namespace veskpaint {
namespace {

using brelo::String;
using servicetest::fileExists;
using servicetest::readFileText;
using servicetest::writeFileText;

constexpr char kPage[] = "/getInitialConfiguration.jsp";

class ExposedConfiguration : public InitialConfiguration {
public:
    using InitialConfiguration::applyResponse;
    using InitialConfiguration::saveCacheFile;
};

class RecordingListener : public InitialConfigurationListener, public brelo::WeakProvider {
public:
    ~RecordingListener() override { setDestroyed<InitialConfigurationListener>(); }
    void onInitialConfigurationUpdated(InitialConfiguration* configuration) override { log.push_back("updated"); }
    void onInitialConfigurationFetched(InitialConfiguration* configuration) override {
        log.push_back("fetched " + std::to_string(configuration->getState()));
        if (removeSelf) {
            configuration->removeEventListener(getWeak<InitialConfigurationListener>());
        }
    }
    brelo::Weak<InitialConfigurationListener> weak() { return getWeak<InitialConfigurationListener>(); }

    std::vector<std::string> log;
    bool removeSelf = false;
};

std::string answerWith(const std::string& parameters, const std::string& extra = "") {
    return R"({"last_update_date":12.9,"parameters":)" + parameters + extra + "}";
}

std::string cachePlain(const std::string& response) {
    return R"({"properties":{"platform_type":"4"},"response":)" + response + "}";
}

bool applyText(ExposedConfiguration& configuration, const std::string& text) {
    picojson::value document;
    if (!picojson::parse(document, text).empty()) {
        return false;
    }
    return configuration.applyResponse(document);
}

class InitialConfigurationTest : public servicetest::ServiceTest {
protected:
    std::string cachePath() const { return data->settings() + "/ic.dat"; }
    void writeCache(const std::string& bytes) {
        mkdir(data->settings().c_str(), 0700);
        writeFileText(cachePath(), bytes);
    }
    // Fetches with fetching enabled and waits for the end of the attempt.
    void fetchAndWait(InitialConfiguration& configuration) {
        configuration.setFetchEnabled();
        configuration.fetch();
        ASSERT_TRUE(pumpUntil([&] { return configuration.getState() != InitialConfiguration::kStateFetching; }));
    }
    double lastFetchDate() {
        return ConfigurationChunk::getConfigurationChunk()->getInitialConfigurationLastFetchDate();
    }
    void setLastFetchDate(double value) {
        ConfigurationChunk::getConfigurationChunk()->setInitialConfigurationLastFetchDate(value);
    }
};

TEST_F(InitialConfigurationTest, AnUnusableCacheGivesDefaultsAndLetsTheFirstTriggerFetch) {
    const String uuid = servicetest::deviceUuid();
    const std::string good = servicetest::seal(cachePlain(answerWith(R"({"k":"v"})")), uuid);
    ASSERT_FALSE(good.empty());
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    enum Kind { kAbsent, kBytes, kEmpty, kFolder };
    struct Case {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"absent", kAbsent, ""},
        {"foreign device", kBytes, servicetest::seal(cachePlain(answerWith(R"({"k":"v"})")), String(U"another-uuid"))},
        {"cut", kBytes, good.substr(0, good.size() - 7)},
        {"bit flipped", kBytes, flipped},
        {"empty", kEmpty, ""},
        {"a folder", kFolder, ""},
        {"not sealed", kBytes, cachePlain(answerWith(R"({"k":"v"})"))},
        {"not JSON", kBytes, servicetest::seal("{\"properties\":", uuid)},
        {"wrong shape", kBytes, servicetest::seal(cachePlain(R"({"last_update_date":"1","parameters":{"k":"v"}})"), uuid)},
        {"properties not an object", kBytes,
         servicetest::seal(R"({"properties":[],"response":{"last_update_date":1,"parameters":{"k":"v"}}})", uuid)},
        {"number out of range", kBytes,
         servicetest::seal(cachePlain(R"({"last_update_date":1e999,"parameters":{"k":"v"}})"), uuid)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(cachePath().c_str());
        ::rmdir(cachePath().c_str());
        mkdir(data->settings().c_str(), 0700);
        if (c.kind == kFolder) {
            mkdir(cachePath().c_str(), 0700);
        } else if (c.kind != kAbsent) {
            writeCache(c.bytes);
        }
        setLastFetchDate(12345.0);
        InitialConfiguration configuration;
        int source = -1;
        EXPECT_EQ(configuration.getString(String(U"k"), &source), String());
        EXPECT_EQ(source, InitialConfiguration::kSourceNone);
        EXPECT_EQ(configuration.getLong(String(U"k"), 7, &source), 7);
        EXPECT_EQ(source, InitialConfiguration::kSourceDefault);
        EXPECT_EQ(configuration.getLastUpdateDate(), 0.0);
        EXPECT_EQ(configuration.getFetchInterval(), InitialConfiguration::kDefaultFetchInterval);
        EXPECT_EQ(lastFetchDate(), 0.0);
        EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateNone);
    }
    ::rmdir(cachePath().c_str());

    writeCache(good);
    setLastFetchDate(12345.0);
    InitialConfiguration cached;
    int source = -1;
    EXPECT_EQ(cached.getString(String(U"k"), &source), String(U"v"));
    EXPECT_EQ(source, InitialConfiguration::kSourceStored);
    EXPECT_EQ(cached.getLastUpdateDate(), 12.9);
    EXPECT_EQ(lastFetchDate(), 12345.0);
    EXPECT_EQ(cached.getSentProperties().at(String(U"platform_type")), String(U"4"));
}

TEST_F(InitialConfigurationTest, GettersReadTheStoredTextsAsTheirTypes) {
    ExposedConfiguration configuration;
    ASSERT_TRUE(applyText(configuration, answerWith(R"({"upper":"TRUE","one":"1","blank":" true",
        "num":"42abc","letters":"abc","huge":"99999999999","neg":"  -7","int":12,"real":1.5,"flag":true,
        "tenth":0.1,"hundred":1e2,"nothing":null,"list":[1],"object":{"a":1},"float":"2.5e3","hexfloat":"0x1p3",
        "big":"1e50"})")));

    struct BoolCase {
        const char32_t* key;
        bool defaultValue;
        bool expected;
        int source;
    };
    for (const BoolCase& c : std::vector<BoolCase>{{U"upper", false, true, 2},
                                                   {U"one", true, false, 2},
                                                   {U"blank", true, false, 2},
                                                   {U"flag", false, true, 2},
                                                   {U"absent", true, true, 1}}) {
        SCOPED_TRACE(String(c.key).toUtf8());
        int source = -1;
        EXPECT_EQ(configuration.getBoolean(String(c.key), c.defaultValue, &source), c.expected);
        EXPECT_EQ(source, c.source);
    }
    struct IntCase {
        const char32_t* key;
        int64_t expectedInt;
        int source;
        int64_t expectedLong;
        int longSource;
    };
    for (const IntCase& c : std::vector<IntCase>{{U"num", 42, 2, 42, 2},
                                                 {U"letters", -1, 1, -1, 1},
                                                 {U"huge", -1, 1, 99999999999LL, 2},
                                                 {U"neg", -7, 2, -7, 2},
                                                 {U"int", 12, 2, 12, 2},
                                                 {U"absent", -1, 1, -1, 1}}) {
        SCOPED_TRACE(String(c.key).toUtf8());
        int source = -1;
        EXPECT_EQ(configuration.getInt(String(c.key), -1, &source), c.expectedInt);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(configuration.getLong(String(c.key), -1, &source), c.expectedLong);
        EXPECT_EQ(source, c.longSource);
    }
    int source = -1;
    EXPECT_EQ(configuration.getFloat(String(U"float"), 0.0f, &source), 2500.0f);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(configuration.getFloat(String(U"hexfloat"), 0.0f, &source), 8.0f);
    {
        // A user's locale with a decimal comma does not change how the service's numbers read.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
            EXPECT_EQ(configuration.getFloat(String(U"real"), 0.0f, &source), 1.5f);
        }
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
    EXPECT_EQ(configuration.getFloat(String(U"big"), -3.0f, &source), -3.0f);
    EXPECT_EQ(source, 1);
    EXPECT_EQ(configuration.getFloat(String(U"letters"), -3.0f, &source), -3.0f);
    EXPECT_EQ(source, 1);

    struct TextCase {
        const char32_t* key;
        const char* text;
    };
    for (const TextCase& c : std::vector<TextCase>{{U"int", "12"},
                                                   {U"real", "1.5"},
                                                   {U"flag", "true"},
                                                   {U"tenth", "0.10000000000000001"},
                                                   {U"hundred", "100"},
                                                   {U"list", "array"},
                                                   {U"object", "object"}}) {
        SCOPED_TRACE(String(c.key).toUtf8());
        EXPECT_EQ(configuration.getString(String(c.key), String(U"d"), &source).toUtf8(), c.text);
        EXPECT_EQ(source, 2);
    }
    EXPECT_EQ(configuration.getString(String(U"nothing"), &source), String());
    EXPECT_EQ(source, 0);
    EXPECT_EQ(configuration.getString(String(U"nothing"), String(U"d"), &source), String(U"d"));
    EXPECT_EQ(source, 1);
    // Getters accept a null source.
    EXPECT_EQ(configuration.getInt(String(U"int"), 0, nullptr), 12);
}

TEST_F(InitialConfigurationTest, TheFetchIntervalFollowsTheParameterUpToTwelveHours) {
    ExposedConfiguration configuration;
    struct Case {
        const char* value;
        int64_t interval;
    };
    for (const Case& c : std::vector<Case>{{"86400000", 43200000}, {"\"abc\"", 3600000}, {"0", 0}, {"60000", 60000}}) {
        SCOPED_TRACE(c.value);
        server->answer(kPage, {200, answerWith(std::string(R"({"ic_fetch_interval":)") + c.value + "}")});
        setLastFetchDate(0.0);
        fetchAndWait(configuration);
        EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateUpdated);
        EXPECT_EQ(configuration.getFetchInterval(), c.interval);
    }
}

TEST_F(InitialConfigurationTest, AFetchStoresTheAnswerSealedAndTellsTheListeners) {
    ExposedConfiguration configuration;
    RecordingListener listener;
    configuration.addEventListener(listener.weak());
    configuration.addEventListener(listener.weak());
    configuration.setProperties({{String(U"platform_type"), String(U"4")}, {String(U"country_code"), String()}});
    configuration.setProperty(String(U"platform_type"), String(U"9"));
    const std::string body = answerWith(R"({"vector_file_max_operation_history":"250","n":null})",
                                        R"(,"country_code":"JP","extra":[1, 2])");
    server->answer(kPage, {200, body});
    mkdir(data->settings().c_str(), 0700);
    writeFileText(data->settings() + "/initial_configuration.dat", "old");
    fetchAndWait(configuration);

    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateUpdated);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"updated", "fetched 2"}));
    EXPECT_EQ(configuration.getInt(String(U"vector_file_max_operation_history"), 0, nullptr), 250);
    EXPECT_EQ(configuration.getCountryCode(), String(U"JP"));
    EXPECT_EQ(ApplicationUtil::getCountryCode(), String(U"JP"));
    EXPECT_GT(lastFetchDate(), 0.0);
    EXPECT_FALSE(fileExists(data->settings() + "/initial_configuration.dat"));

    const auto requests = server->received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, "environment=0&last=0");
    ASSERT_EQ(requests[0].headers.count("X-InitialConfiguration-00"), 1u);
    const std::string header = requests[0].headers.find("X-InitialConfiguration-00")->second;
    EXPECT_TRUE(header == "platform_type=4/country_code=" || header == "country_code=/platform_type=4") << header;
    EXPECT_EQ(requests[0].headers.count("X-InitialConfiguration-01"), 0u);

    // The cache opens to the sent properties and the answer byte for byte.
    const std::string plain = servicetest::open(readFileText(cachePath()), servicetest::deviceUuid());
    EXPECT_EQ(plain, R"({"properties":{"country_code":"","platform_type":"4"},"response":)" + body + "}");
    EXPECT_FALSE(fileExists(cachePath() + ".tmp"));

    // The next run starts with it.
    InitialConfiguration next;
    EXPECT_EQ(next.getInt(String(U"vector_file_max_operation_history"), 0, nullptr), 250);
    EXPECT_EQ(next.getCountryCode(), String(U"JP"));
    EXPECT_GT(lastFetchDate(), 0.0);
}

TEST_F(InitialConfigurationTest, TheLastUpdateDateGoesBackOnlyForTheSameProperties) {
    ExposedConfiguration configuration;
    struct Case {
        const char* date;
        bool changeProperty;
        const char* expectedLastOfNext;
    };
    for (const Case& c : std::vector<Case>{{"12.9", false, "12"}, {"-12.9", false, "-12"}, {"12.9", true, "0"}}) {
        SCOPED_TRACE(c.date);
        configuration.setProperties({{String(U"a"), String(U"1")}});
        server->answer(kPage, {200, std::string(R"({"last_update_date":)") + c.date + R"(,"parameters":{}})"});
        setLastFetchDate(0.0);
        fetchAndWait(configuration);
        ASSERT_EQ(configuration.getState(), InitialConfiguration::kStateUpdated);
        configuration.setProperties({{String(U"a"), String(c.changeProperty ? U"2" : U"1")}});
        setLastFetchDate(0.0);
        fetchAndWait(configuration);
        EXPECT_EQ(server->received().back().query, std::string("environment=0&last=") + c.expectedLastOfNext);
    }
}

TEST_F(InitialConfigurationTest, EachAnswerEndsInItsState) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int state;
        bool datesFetch;
        bool keepsParameters;
    };
    const std::vector<Case> cases = {
        {"nothing changed", 204, "", InitialConfiguration::kStateNotUpdated, true, true},
        {"missing", 404, "", InitialConfiguration::kStateFailed, false, true},
        {"unavailable", 503, "Error=busy", InitialConfiguration::kStateFailed, false, true},
        {"not JSON", 200, "<html>", InitialConfiguration::kStateNotUpdated, true, true},
        {"not an object", 200, "[1]", InitialConfiguration::kStateNotUpdated, true, true},
        {"date as text", 200, R"({"last_update_date":"1","parameters":{}})", InitialConfiguration::kStateNotUpdated,
         true, true},
        {"parameters as list", 200, R"({"last_update_date":1,"parameters":[]})",
         InitialConfiguration::kStateNotUpdated, true, true},
        {"no parameters", 200, R"({"last_update_date":1})", InitialConfiguration::kStateNotUpdated, true, true},
        {"date out of range", 200, R"({"last_update_date":1e400,"parameters":{}})",
         InitialConfiguration::kStateNotUpdated, true, true},
        {"too large", 200, answerWith(R"({"k":")" + std::string(5 << 20, 'x') + "\"}"),
         InitialConfiguration::kStateFailed, false, true},
        {"empty parameters", 200, answerWith("{}"), InitialConfiguration::kStateUpdated, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExposedConfiguration configuration;
        ASSERT_TRUE(applyText(configuration, answerWith(R"({"k":"kept"})")));
        server->answer(kPage, {c.status, c.body});
        setLastFetchDate(0.0);
        fetchAndWait(configuration);
        EXPECT_EQ(configuration.getState(), c.state);
        EXPECT_EQ(lastFetchDate() > 0.0, c.datesFetch);
        EXPECT_EQ(configuration.getString(String(U"k"), nullptr) == String(U"kept"), c.keepsParameters);
    }
}

TEST_F(InitialConfigurationTest, ACutOffAnswerFailsAndAStalledOneEndsWhenItsWindowGoes) {
    ServiceSettings settings = ApplicationUtil::getServiceSettings();
    {
        brelo::testing::RawServer cut(brelo::testing::RawServer::Behaviour::CutOff);
        settings.baseUrl = String::fromUtf8Text(cut.url("/"));
        ApplicationUtil::setServiceSettings(settings);
        ExposedConfiguration configuration;
        fetchAndWait(configuration);
        EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateFailed);
        EXPECT_EQ(lastFetchDate(), 0.0);
    }
    brelo::testing::RawServer stall(brelo::testing::RawServer::Behaviour::Stall);
    settings.baseUrl = String::fromUtf8Text(stall.url("/"));
    ApplicationUtil::setServiceSettings(settings);
    brelo::testing::TestWindow window;
    ExposedConfiguration configuration;
    RecordingListener listener;
    configuration.addEventListener(listener.weak());
    configuration.setWindow(window.getWeak<brelo::HttpWindow>());
    configuration.setFetchEnabled();
    configuration.fetch();
    ASSERT_TRUE(stall.waitForRequest());
    configuration.setWindow(brelo::Weak<brelo::HttpWindow>());
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateCancelled);
    EXPECT_EQ(listener.log, std::vector<std::string>{"fetched 5"});
    EXPECT_TRUE(stall.waitForClosedConnection());
    EXPECT_EQ(lastFetchDate(), 0.0);
}

TEST_F(InitialConfigurationTest, APropertyTextIsCutIntoHeadersOfEightThousandCodePoints) {
    using Request = InitialConfigurationRequest;
    // "k=" and a non-ASCII value, counted in code points: a cut by bytes would show.
    for (size_t total : {size_t(7999), size_t(8000), size_t(8001)}) {
        SCOPED_TRACE(total);
        const String joined = Request::joinProperties({{String(U"k"), String(total - 2, U'\u00e9')}});
        ASSERT_EQ(joined.size(), total);
        const std::vector<std::string> pieces = Request::splitHeaderPieces(joined);
        ASSERT_EQ(pieces.size(), total > 8000 ? 2u : 1u);
        EXPECT_EQ(String::fromUtf8Text(pieces[0]).size(), std::min<size_t>(total, 8000));
        if (total > 8000) {
            EXPECT_EQ(pieces[1], "\xc3\xa9");
        }
    }
    EXPECT_TRUE(Request::splitHeaderPieces(Request::joinProperties({})).empty());

    // The service reads header lines of about 8 KiB: ASCII text on the wire.
    ExposedConfiguration configuration;
    configuration.setProperties({{String(U"k"), String(7999, U'a')}});
    server->answer(kPage, {204, ""});
    fetchAndWait(configuration);
    const auto requests = server->received();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].headers.count("X-InitialConfiguration-01"), 1u);
    EXPECT_EQ(requests[0].headers.find("X-InitialConfiguration-00")->second, "k=" + std::string(7998, 'a'));
    EXPECT_EQ(requests[0].headers.find("X-InitialConfiguration-01")->second, "a");

    // No properties: no header at all.
    ExposedConfiguration bare;
    setLastFetchDate(0.0);
    fetchAndWait(bare);
    EXPECT_EQ(server->received().back().headers.count("X-InitialConfiguration-00"), 0u);
}

TEST_F(InitialConfigurationTest, AServiceCountryWithALineBreakIsNotSentAsAHeader) {
    using Request = InitialConfigurationRequest;
    const std::vector<String> bad = {String(U"JP\r\nX-Injected: 1"), String(U"JP\n"), String(std::u32string(U"J\0P", 3))};
    for (const String& value : bad) {
        const String joined =
            Request::joinProperties({{String(U"country_code"), value}, {String(U"a"), String(U"1")}});
        EXPECT_EQ(joined, String(U"a=1"));
    }
    ExposedConfiguration configuration;
    ASSERT_TRUE(applyText(configuration, answerWith("{}", R"(,"country_code":"JP\r\nX-Injected: 1")")));
    configuration.setProperties(
        {{String(U"country_code"), configuration.getCountryCode()}, {String(U"a"), String(U"1")}});
    server->answer(kPage, {204, ""});
    fetchAndWait(configuration);
    const auto requests = server->received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].headers.count("X-Injected"), 0u);
    EXPECT_EQ(requests[0].headers.find("X-InitialConfiguration-00")->second, "a=1");
}

double fixedClockSeconds() {
    return 1700000000.0;
}

TEST_F(InitialConfigurationTest, AFetchBeforeTheIntervalHasPassedSendsNothing) {
    brelo::SystemClock::setPlatformClock(&fixedClockSeconds);
    const double now = fixedClockSeconds() * 1000.0;
    ExposedConfiguration configuration;
    RecordingListener listener;
    configuration.addEventListener(listener.weak());
    server->answer(kPage, {204, ""});

    // Not enabled yet: nothing at all.
    configuration.fetch();
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateNone);
    configuration.setFetchEnabled();

    setLastFetchDate(now - InitialConfiguration::kDefaultFetchInterval);
    configuration.fetch();
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateNotUpdated);
    EXPECT_EQ(listener.log, std::vector<std::string>{"fetched 3"});
    EXPECT_EQ(server->count(), 0u);

    setLastFetchDate(now - InitialConfiguration::kDefaultFetchInterval - 1);
    fetchAndWait(configuration);
    EXPECT_EQ(server->count(), 1u);
    EXPECT_EQ(lastFetchDate(), now);
}

TEST_F(InitialConfigurationTest, OneFetchAtATimeAndAWindowChangeRestartsAStalledOne) {
    brelo::testing::TestWindow first;
    brelo::testing::TestWindow second;
    ExposedConfiguration configuration;
    RecordingListener listener;
    configuration.addEventListener(listener.weak());
    configuration.setWindow(first.getWeak<brelo::HttpWindow>());
    server->answer(kPage, {200, answerWith(R"({"k":"v"})"), true});
    configuration.setFetchEnabled();
    configuration.fetch();
    ASSERT_TRUE(server->arrived.wait());
    configuration.fetch();
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateFetching);
    EXPECT_TRUE(listener.log.empty());

    server->answer(kPage, {200, answerWith(R"({"k":"second"})")});
    configuration.setWindow(second.getWeak<brelo::HttpWindow>());
    EXPECT_EQ(listener.log, std::vector<std::string>{"fetched 5"});
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateFetching);
    server->release.open();
    ASSERT_TRUE(second.pumpUntil([&] { return configuration.getState() != InitialConfiguration::kStateFetching; }));
    EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateUpdated);
    EXPECT_EQ(configuration.getString(String(U"k"), nullptr), String(U"second"));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"fetched 5", "updated", "fetched 2"}));
    configuration.setWindow(brelo::Weak<brelo::HttpWindow>());
}

TEST_F(InitialConfigurationTest, AListenerThatRemovesItselfIsNotToldAgainAndTheOthersStillAre) {
    ExposedConfiguration configuration;
    RecordingListener leaving;
    RecordingListener staying;
    leaving.removeSelf = true;
    configuration.addEventListener(leaving.weak());
    configuration.addEventListener(staying.weak());
    {
        RecordingListener gone;
        configuration.addEventListener(gone.weak());
    }
    server->answer(kPage, {204, ""});
    fetchAndWait(configuration);
    setLastFetchDate(0.0);
    fetchAndWait(configuration);
    EXPECT_EQ(leaving.log, std::vector<std::string>{"fetched 3"});
    EXPECT_EQ(staying.log, (std::vector<std::string>{"fetched 3", "fetched 3"}));
}

TEST_F(InitialConfigurationTest, AKillDuringACacheWriteLeavesTheOldOrTheNewParameters) {
    {
        ExposedConfiguration configuration;
        ASSERT_TRUE(applyText(configuration, answerWith(R"({"v":"old"})")));
        configuration.saveCacheFile(answerWith(R"({"v":"old"})"));
    }
    const std::string padding(200000, 'p');
    for (int64_t delay : {0, 300, 1000, 3000, 10000}) {
        SCOPED_TRACE(delay);
        const bool killed = brelo::test::killChildWhileWorking(
            [&](auto markReady) {
                ExposedConfiguration configuration;
                markReady();
                for (int i = 0;; ++i) {
                    const std::string value = i % 2 == 0 ? "new" : "old";
                    configuration.saveCacheFile(answerWith(R"({"v":")" + value + R"(","pad":")" + padding + "\"}"));
                }
            },
            delay);
        ASSERT_TRUE(killed);
        ExposedConfiguration reopened;
        const String value = reopened.getString(String(U"v"), nullptr);
        EXPECT_TRUE(value == String(U"old") || value == String(U"new")) << value.toUtf8();
    }
}

class RecordingRemoteListener : public RemoteParameterListener, public brelo::WeakProvider {
public:
    ~RecordingRemoteListener() override { setDestroyed<RemoteParameterListener>(); }
    void onRemoteParametersUpdated(RemoteParameterSource* source) override {
        int found = RemoteParameterSource::kSourceMissing;
        log.push_back("updated " + source->getString(String(U"k"), &found).toUtf8() + " " + std::to_string(found));
    }
    void onRemoteParametersFailed(RemoteParameterSource*) override { log.push_back("failed"); }
    brelo::Weak<RemoteParameterListener> weak() { return getWeak<RemoteParameterListener>(); }

    std::vector<std::string> log;
};

// The online services sit below the configuration and see it only through the installed source.
TEST_F(InitialConfigurationTest, TheOnlineServicesReadAndHearTheConfigurationThroughTheInstalledSource) {
    ExposedConfiguration configuration;
    RecordingRemoteListener listener;
    {
        RemoteParameterBridge bridge(&configuration);
        ASSERT_EQ(RemoteParameterSource::getInstance(), &bridge);
        RemoteParameterSource* source = RemoteParameterSource::getInstance();
        int found = -1;
        EXPECT_TRUE(source->getString(String(U"k"), &found).empty());
        EXPECT_EQ(found, RemoteParameterSource::kSourceMissing);
        EXPECT_EQ(source->getFloat(String(U"k"), 2.5f, nullptr), 2.5f);
        source->addEventListener(listener.weak());
        source->addEventListener(listener.weak());

        server->answer(kPage, {200, answerWith(R"({"k":"1.5"})")});
        fetchAndWait(configuration);
        EXPECT_EQ(source->getFloat(String(U"k"), 0.0f, &found), 1.5f);
        EXPECT_EQ(found, RemoteParameterSource::kSourceStored);

        // Only a failed fetch is a failure; one the interval skips is not.
        setLastFetchDate(0.0);
        server->answer(kPage, {503, "Error=busy"});
        fetchAndWait(configuration);
        EXPECT_EQ(configuration.getState(), InitialConfiguration::kStateFailed);

        source->removeEventListener(listener.weak());
        setLastFetchDate(0.0);
        server->answer(kPage, {200, answerWith(R"({"k":"2"})")});
        fetchAndWait(configuration);
    }
    EXPECT_EQ(listener.log, (std::vector<std::string>{"updated 1.5 2", "failed"}));
    EXPECT_EQ(RemoteParameterSource::getInstance(), nullptr);
}

}  // namespace
}  // namespace veskpaint
