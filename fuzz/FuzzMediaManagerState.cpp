#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/MediaManager.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

using namespace brelo;

// Arbitrary bytes as the media manager's saved requests: a damaged record throws and leaves
// nothing behind; what is read is written again and reads back to the same bytes count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MediaManager manager;
    ByteArrayInputStream bytes(data, static_cast<int32_t>(size));
    DataInputStream in(&bytes, false);
    try {
        manager.restoreState(&in);
    } catch (const Exception&) {
        MediaManager empty;
        ByteArrayOutputStream emptyOut;
        DataOutputStream emptyData(&emptyOut, false);
        manager.saveState(&emptyData);
        ByteArrayOutputStream reference;
        DataOutputStream referenceData(&reference, false);
        empty.saveState(&referenceData);
        if (emptyOut.getLength() != reference.getLength()) {
            std::abort();
        }
        return 0;
    }
    ByteArrayOutputStream first;
    DataOutputStream firstData(&first, false);
    try {
        manager.saveState(&firstData);
    } catch (const Exception&) {
        // A text read back may not fit the two-byte length again; nothing more to compare.
        return 0;
    }
    MediaManager copy;
    ByteArrayInputStream again(first.getBuffer(), first.getLength());
    DataInputStream againData(&again, false);
    copy.restoreState(&againData);
    ByteArrayOutputStream second;
    DataOutputStream secondData(&second, false);
    copy.saveState(&secondData);
    if (second.getLength() != first.getLength()) {
        std::abort();
    }
    return 0;
}
