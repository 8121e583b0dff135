#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Button;
class Label;
class ProgressBar;
class WaitIndicator;

// The bar that shows a file download: a spinning indicator, a progress bar, a status text,
// the received and total sizes, the downloads still waiting and a cancel button. It only
// displays; the owner sets the numbers and listens to the cancel button. Main thread only.
class DownloadProgressControl : public Control, public ButtonBaseEventListener {
public:
    static constexpr float kFontSize = 16.0f;
    static constexpr float kNarrowWidth = 400.0f;
    static constexpr int32_t kCancelBackgroundSprite = 25;
    // The text rows start lower on the devices this build runs on.
    static constexpr float kTextTop = 24.0f;

    DownloadProgressControl();
    ~DownloadProgressControl() override;

    // A negative total means none is known.
    void setReceivedBytes(int64_t value);
    void setTotalBytes(int64_t value);
    void setStatusText(const String& text);
    void setRestCount(int64_t count);
    void setIsRestVisible(bool value);
    void startIndicator();
    void stopIndicator();
    bool isNarrowLayout() const;

    int64_t getReceivedBytes() const { return receivedBytes; }
    int64_t getTotalBytes() const { return totalBytes; }
    WaitIndicator* getWaitIndicator() const { return waitIndicator; }
    ProgressBar* getProgressBar() const { return progressBar; }
    Label* getStatusLabel() const { return statusLabel; }
    Label* getRestLabel() const { return restLabel; }
    Label* getSizeLabel() const { return sizeLabel; }

    void layoutSubComponents() override;

    // Owned through the children; the owner makes itself its listener.
    Button* cancelButton = nullptr;

private:
    void updateSizes();

    WaitIndicator* waitIndicator = nullptr;
    ProgressBar* progressBar = nullptr;
    Label* statusLabel = nullptr;
    Label* restLabel = nullptr;
    Label* sizeLabel = nullptr;
    int64_t totalBytes = 0;
    int64_t receivedBytes = 0;
};

}  // namespace brelo
