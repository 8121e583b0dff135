#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "compat/webview2/WebView2.h"
#include "tests/veskpaint/app/ServiceTestServer.h"
#include "veskpaint/app/ApplicationSettingsReader.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "veskpaint/app/ServiceSettings.h"

namespace veskpaint {
namespace {

using brelo::String;

ServiceSettings settingsFor(const std::string& domain) {
    ServiceSettings settings = ServiceSettings::load();
    settings.domain = String::fromUtf8Text(domain);
    return settings;
}

// Points the service at a domain for one test and restores the shipped settings after.
class ServiceSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationUtil::initialize(); }
    void TearDown() override {
        ApplicationUtil::setServiceSettings(ServiceSettings::load());
        ApplicationUtil::setRemoteCountrySource(nullptr);
        ApplicationUtil::setSettingsReader(nullptr);
    }
};

TEST_F(ServiceSettingsTest, TheShippedFileNamesAnHttpsServiceWithoutAStore) {
    const ServiceSettings shipped = ServiceSettings::load();
    EXPECT_EQ(shipped.domain.toUtf8(), "service.veskpaint.example");
    EXPECT_EQ(shipped.baseUrl.toUtf8(), "https://service.veskpaint.example/");
    EXPECT_EQ(ApplicationUtil::getServiceUrl().toUtf8(), "https://service.veskpaint.example/");
    EXPECT_TRUE(ApplicationUtil::getStoreReviewUrl().empty());
    EXPECT_EQ(ApplicationUtil::getFacebookApplicationId().size(), 15u);
    EXPECT_EQ(ApplicationUtil::getSupportUrl().toUtf8(),
              "https://support.veskpaint.example/support/Entry?svid=25&lang=en");
    EXPECT_EQ(ApplicationUtil::getArtPageUrl(1234).toUtf8(), "https://service.veskpaint.example/art/1234/");
}

TEST(ServiceSettingsParseTest, LinesAreNameEqualsValue) {
    const ServiceSettings settings = ServiceSettings::parse(
        "# comment = ignored\n  domain =  Example.TEST \r\nbase_url=http://127.0.0.1:8080\nnonsense\n"
        "unknown = x\nstore_product_id = 9ABCDEF12345\nsupport_url = https://s.test/?lang=%ls\n"
        "resource_key_seed = AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=");
    EXPECT_EQ(settings.domain.toUtf8(), "example.test");
    EXPECT_EQ(settings.baseUrl.toUtf8(), "http://127.0.0.1:8080/");
    EXPECT_EQ(settings.storeProductId.toUtf8(), "9ABCDEF12345");
    EXPECT_EQ(settings.supportUrlFormat.toUtf8(), "https://s.test/?lang=%ls");
    EXPECT_TRUE(settings.facebookApplicationId.empty());
    EXPECT_EQ(settings.resourceKeySeed.toUtf8(), "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=");
    EXPECT_TRUE(ServiceSettings::parse("").domain.empty());
    // The shipped settings carry no deployment secret.
    EXPECT_TRUE(ServiceSettings::load().resourceKeySeed.empty());
}

TEST(ServiceSettingsParseTest, OnlyAnAnsweringHostCountsAsADeployedService) {
    struct Case {
        const char* baseUrl;
        bool deployed;
    };
    const Case cases[] = {
        {"", false},
        {"https://service.veskpaint.example/", false},
        {"https://SERVICE.Example./", false},
        {"http://api.invalid:8080/", false},
        {"https://test/", false},
        {"not a url", false},
        {"http://127.0.0.1:8080/", true},
        {"https://service.example.com/", true},
        {"https://contest.net/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseUrl);
        ServiceSettings settings;
        settings.baseUrl = String::fromUtf8Text(c.baseUrl);
        EXPECT_EQ(settings.isDeployed(), c.deployed);
    }
    // The shipped file names no service until the program is deployed with one.
    EXPECT_FALSE(ServiceSettings::load().isDeployed());
}

TEST_F(ServiceSettingsTest, StoreReviewAddressNeedsAProduct) {
    ServiceSettings settings = ServiceSettings::load();
    settings.storeProductId = String(U"9ABCDEF12345");
    ApplicationUtil::setServiceSettings(settings);
    EXPECT_EQ(ApplicationUtil::getStoreReviewUrl().toUtf8(), "ms-windows-store://review/?ProductId=9ABCDEF12345");
}

TEST_F(ServiceSettingsTest, TheHeaderGoesOnlyToTheServiceDomainAndItsSubDomains) {
    ApplicationUtil::setServiceSettings(settingsFor("domain.example"));
    struct Case {
        const char* url;
        bool header;
    };
    const Case cases[] = {
        {"https://domain.example/", true},
        {"https://api.domain.example/path", true},
        {"https://a.b.domain.example:8443/x?y=1", true},
        {"https://DOMAIN.Example/", true},
        {"https://domain.example./", true},
        {"https://api.domain.example./", true},
        {"http://domain.example/", true},
        {"https://user:pass@domain.example/", true},
        {"https://evil-domain.example/", false},
        {"https://evildomain.example/", false},
        {"https://domain.example.evil.test/", false},
        {"https://domain.example@evil.test/", false},
        {"https://user@domain.example:pw@evil.test/", false},
        {"https://evil.test/domain.example", false},
        {"https://evil.test/?h=.domain.example", false},
        {"https://evil.test#.domain.example", false},
        {"https://cdn.example/", false},
        {"https://example/", false},
        {"https://domain.example../", false},
        {"https://.domain.example/", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ApplicationUtil::isServiceUrl(c.url), c.header);
    }
    struct HostCase {
        const char32_t* host;
        bool service;
    };
    const HostCase hosts[] = {
        {U"domain.example", true},     {U"x.domain.example", true},     {U"DOMAIN.EXAMPLE.", true},
        {U"xdomain.example", false},   {U"evil-domain.example", false}, {U"domain.example.evil.test", false},
        {U"a@domain.example", false},  {U"evil.test/.domain.example", false}, {U"evil.test%2F.domain.example", false},
        {U"", false},                  {U".", false},                   {U"domain.example:443", false},
    };
    for (const HostCase& h : hosts) {
        SCOPED_TRACE(String(h.host).toUtf8());
        EXPECT_EQ(ApplicationUtil::isServiceHost(String(h.host)), h.service);
    }
    ApplicationUtil::setServiceSettings(settingsFor(""));
    EXPECT_FALSE(ApplicationUtil::isServiceHost(String(U"domain.example")));
    EXPECT_FALSE(ApplicationUtil::isServiceHost(String(U"")));
}

// Sends one request and returns what the server saw of the header, or "(none)".
std::string headerSeenBy(testing::ServiceTestServer& server, const std::string& host) {
    brelo::HttpRequest request(server.url("/headers", host));
    request.immediateMode = true;
    ApplicationUtil::addServiceHeader(&request);
    request.startImmediate();
    const auto* body = dynamic_cast<brelo::ByteArrayOutputStream*>(request.getOutputStream());
    if (body == nullptr) {
        return "(no body)";
    }
    return std::string(reinterpret_cast<const char*>(body->getBuffer()), static_cast<size_t>(body->getLength()));
}

TEST_F(ServiceSettingsTest, ARequestToTheServiceCarriesTheIdentification) {
    testing::ServiceTestServer server;
    server.routes().Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.has_header("X-VeskPaint") ? request.get_header_value("X-VeskPaint") : "(none)",
                             "text/plain");
    });
    server.start();
    EXPECT_EQ(ApplicationUtil::getServiceHeaderValue(), "4/1/140001/0");
    ApplicationUtil::setServiceSettings(settingsFor("127.0.0.1"));
    EXPECT_EQ(headerSeenBy(server, "127.0.0.1"), "4/1/140001/0");
    ApplicationUtil::setServiceSettings(settingsFor("localhost"));
    EXPECT_EQ(headerSeenBy(server, "127.0.0.1"), "(none)");
    ApplicationUtil::addServiceHeader(nullptr);
}

// The browser's header collection, as the request of a resource-request handler gives it.
class RecordingHeaders : public ICoreWebView2HttpRequestHeaders {
public:
    HRESULT QueryInterface(const IID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    HRESULT GetHeader(LPCWSTR name, LPWSTR* value) override {
        const auto found = values.find(name);
        if (found == values.end()) {
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        }
        auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((found->second.size() + 1) * sizeof(char16_t)));
        found->second.copy(copy, found->second.size());
        copy[found->second.size()] = 0;
        *value = copy;
        return S_OK;
    }
    HRESULT SetHeader(LPCWSTR name, LPCWSTR value) override {
        values[name] = value;
        return S_OK;
    }
    HRESULT RemoveHeader(LPCWSTR name) override {
        values.erase(name);
        return S_OK;
    }

    std::map<std::u16string, std::u16string> values;
    uint32_t references = 1;
};

class RecordingRequest : public ICoreWebView2WebResourceRequest {
public:
    HRESULT QueryInterface(const IID&, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    HRESULT get_Uri(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT get_Method(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** out) override {
        if (failure != S_OK) {
            return failure;
        }
        headers.AddRef();
        *out = &headers;
        return S_OK;
    }

    RecordingHeaders headers;
    HRESULT failure = S_OK;
};

class FixedDevice : public ApplicationSettingsReader {
public:
    String getDeviceUuid() const override { return String(U"0f8fad5b-d9cb-469f-a165-70867728950e"); }
    bool isProvideAnalyticsData() const override { return false; }
};

TEST_F(ServiceSettingsTest, BrowserRequestsToTheServiceGetTheMissingHeaders) {
    ApplicationUtil::setServiceSettings(settingsFor("domain.example"));
    ApplicationUtil::setSettingsReader(std::make_shared<FixedDevice>());

    RecordingRequest request;
    request.headers.values[u"X-UIType"] = u"own";
    ApplicationUtil::addServiceHeaders(String(U"www.domain.example"), &request, true);
    EXPECT_EQ(request.headers.values[u"X-VeskPaint"], u"4/1/140001");
    EXPECT_EQ(request.headers.values[u"X-UIType"], u"own");
    EXPECT_EQ(request.headers.values[u"X-UUID"], u"0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(request.headers.references, 1u);

    RecordingRequest withoutUuid;
    ApplicationUtil::addServiceHeaders(String(U"domain.example"), &withoutUuid, false);
    EXPECT_EQ(withoutUuid.headers.values.size(), 2u);
    EXPECT_TRUE(withoutUuid.headers.values[u"X-UIType"] == u"phone" ||
                withoutUuid.headers.values[u"X-UIType"] == u"tablet");

    for (const char32_t* host : {U"evil-domain.example", U"domain.example.evil.test", U""}) {
        RecordingRequest other;
        ApplicationUtil::addServiceHeaders(String(host), &other, true);
        EXPECT_TRUE(other.headers.values.empty());
    }
    ApplicationUtil::addServiceHeaders(String(U"domain.example"), nullptr, true);

    RecordingRequest failing;
    failing.failure = E_FAIL;
    try {
        ApplicationUtil::addServiceHeaders(String(U"domain.example"), &failing, true);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8().rfind("Failed to get the header object from the request: ", 0), 0u);
    }
}

class FixedCountry : public RemoteCountrySource {
public:
    explicit FixedCountry(const char32_t* countryValue) : country(countryValue) {}
    String getCountry() const override { return country; }

private:
    String country;
};

TEST_F(ServiceSettingsTest, PrivacyPolicyFollowsTheRegion) {
    struct Case {
        const char32_t* country;
        const char* page;
    };
    const Case cases[] = {{U"US", "ccpa.jsp"}, {U"GB", "gdpr.jsp"}, {U"de", "gdpr.jsp"},
                          {U"JP", "privacy.jsp"}, {U"CA", "privacy.jsp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>(c.country));
        EXPECT_EQ(ApplicationUtil::getPrivacyPolicyUrl().toUtf8(), std::string("https://service.veskpaint.example/") + c.page);
    }
}

TEST(ServiceTextTest, NativeAddressesAndErrorLines) {
    EXPECT_TRUE(ApplicationUtil::isNativeUrl(String(U"veskpaint-native://open?x=1")));
    EXPECT_FALSE(ApplicationUtil::isNativeUrl(String(U"VESKPAINT-NATIVE://open")));
    EXPECT_FALSE(ApplicationUtil::isNativeUrl(String(U" veskpaint-native://open")));
    EXPECT_FALSE(ApplicationUtil::isNativeUrl(String(U"veskpaint-native:/")));

    struct Case {
        const char* text;
        bool isError;
        const char* message;
    };
    const Case cases[] = {
        {"Error=", true, ""},
        {"Error=  Maintenance in progress  ", true, "Maintenance in progress"},
        {"Error=\xE3\x81\x82", true, "\xE3\x81\x82"},
        // A malformed answer used to throw out of the reading of the failure.
        {"Error=\xF4\xF4 fUnder\xE3\x81", true, "\xEF\xBF\xBD\xEF\xBF\xBD fUnder\xEF\xBF\xBD\xEF\xBF\xBD"},
        {" Error=x", false, "(kept)"},
        {"error=x", false, "(kept)"},
        {"", false, "(kept)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String message(U"(kept)");
        EXPECT_EQ(ApplicationUtil::parseErrorText(c.text, &message), c.isError);
        EXPECT_EQ(message.toUtf8(), c.message);
        EXPECT_EQ(ApplicationUtil::parseErrorText(c.text, nullptr), c.isError);
    }
}

}  // namespace
}  // namespace veskpaint
