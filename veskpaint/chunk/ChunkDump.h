#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/image/Color.h"

namespace veskpaint {

// Text pieces shared by the records' log dumps.
class ChunkDump {
public:
    // Local date and time "yyyy/mm/dd hh:mm:ss" of seconds since 1970.
    static brelo::String formatDateTime(double seconds);
    // "0x" and R<<24|G<<16|B<<8|A as eight hex digits, then the channels: "0xff0000ff (255, 0, 0, 255)".
    static brelo::String formatColor(const brelo::Color& color);
    // A format version V as V/100 "." (V%100)/10 "." V%10: 1400 is 14.0.0.
    static brelo::String formatVersion(int32_t version);
    // One element of a sub-chunk list in a parent's long dump.
    static brelo::String listItem(int32_t index, const brelo::String& shortText);
    static brelo::String formatDouble(double value);
};

}  // namespace veskpaint
