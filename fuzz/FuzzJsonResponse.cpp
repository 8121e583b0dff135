// The answers of the service's JSON requests: any bytes of a 2xx body, and of a failed
// answer, are read without a crash, a hang or an exception leaving the request.
#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "brelo/net/HttpRequest.h"
#include "veskpaint/app/JsonHttpRequest.h"

namespace {

// Walks whatever arrived the way a concrete request reads its answer, typed getters included.
class WalkingRequest : public veskpaint::JsonHttpRequest {
public:
    ~WalkingRequest() override { setDestroyed<brelo::HttpRequestEventListener>(); }
    std::string getRequestUrl() override { return "http://127.0.0.1/"; }
    bool createRequestBody(brelo::HttpRequest*) override { return true; }
    void parseJsonResponse(const picojson::value& value, int32_t) override {
        walk(value, 0);
        if (value.is<picojson::object>()) {
            // Throws on a member of another type, which the base turns into a failure.
            (void)value.get("name").get<std::string>();
            succeeded = true;
        }
    }
    void onRequestStart() override {}
    void onRequestComplete() override {}
    void onRequestFail(brelo::String, int) override {}
    void onRequestCancel() override {}

private:
    static void walk(const picojson::value& value, int depth) {
        if (depth > 200) {
            return;
        }
        if (value.is<picojson::array>()) {
            for (const picojson::value& item : value.get<picojson::array>()) {
                walk(item, depth + 1);
            }
        } else if (value.is<picojson::object>()) {
            for (const auto& [key, item] : value.get<picojson::object>()) {
                (void)key.size();
                walk(item, depth + 1);
            }
        } else {
            (void)value.to_str();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    WalkingRequest request;
    request.prepareRequest();
    request.parseResponse(nullptr, 200, body);
    request.takeErrorMessageFromBody(503, body);
    request.takeErrorMessageFromBody(500, body);
    return 0;
}
