#pragma once

#include <mutex>
#include <string>
#include <vector>

// The conversion-tracking kit's client. Nothing leaves the machine here: the client records
// what it is given, and tests read the record.
namespace uet {

struct UetEvent {
    std::u16string name;
    std::u16string label;
    std::u16string category;
    double revenue = 0.0;
    std::u16string currency;
};

class UetClient {
public:
    UetClient(std::u16string applicationId, std::u16string productId, std::u16string tagId);
    ~UetClient();
    UetClient(const UetClient&) = delete;
    UetClient& operator=(const UetClient&) = delete;

    void trackEvent(const std::u16string& name, const std::u16string& label, const std::u16string& category,
                    double revenue, const std::u16string& currency);
    void shutdown();

    const std::u16string& getApplicationId() const { return applicationId; }
    const std::u16string& getProductId() const { return productId; }
    const std::u16string& getTagId() const { return tagId; }

    // The events tracked by every client of the process, oldest first, and the number of
    // clients alive.
    static std::vector<UetEvent> getRecordedEvents();
    static void clearRecordedEvents();
    static int getLiveClientCount();

private:
    std::u16string applicationId;
    std::u16string productId;
    std::u16string tagId;
    bool shutDown = false;
};

}  // namespace uet
