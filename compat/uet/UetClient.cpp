#include "compat/uet/UetClient.h"

#include <utility>

namespace uet {

namespace {

struct Record {
    std::mutex mutex;
    std::vector<UetEvent> events;
    int liveClients = 0;
};

Record& record() {
    static Record instance;
    return instance;
}

}  // namespace

UetClient::UetClient(std::u16string applicationIdValue, std::u16string productIdValue, std::u16string tagIdValue)
    : applicationId(std::move(applicationIdValue)), productId(std::move(productIdValue)), tagId(std::move(tagIdValue)) {
    std::lock_guard<std::mutex> hold(record().mutex);
    ++record().liveClients;
}

UetClient::~UetClient() {
    std::lock_guard<std::mutex> hold(record().mutex);
    --record().liveClients;
}

void UetClient::trackEvent(const std::u16string& name, const std::u16string& label, const std::u16string& category,
                           double revenue, const std::u16string& currency) {
    if (shutDown) {
        return;
    }
    std::lock_guard<std::mutex> hold(record().mutex);
    record().events.push_back(UetEvent{name, label, category, revenue, currency});
}

void UetClient::shutdown() {
    shutDown = true;
}

std::vector<UetEvent> UetClient::getRecordedEvents() {
    std::lock_guard<std::mutex> hold(record().mutex);
    return record().events;
}

void UetClient::clearRecordedEvents() {
    std::lock_guard<std::mutex> hold(record().mutex);
    record().events.clear();
}

int UetClient::getLiveClientCount() {
    std::lock_guard<std::mutex> hold(record().mutex);
    return record().liveClients;
}

}  // namespace uet
