#include <cstddef>
#include <cstdint>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"

using namespace brelo;

// The first byte picks a sequence of read operations, the rest is the data they read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t program = data[0];
    ByteArrayInputStream source(data + 1, static_cast<int32_t>(size - 1));
    DataInputStream in(&source, false);
    uint8_t buffer[64];
    try {
        for (int step = 0; step < 256; ++step) {
            switch ((program + step * 7) % 12) {
                case 0: in.readBoolean(); break;
                case 1: in.readByte(); break;
                case 2: in.readShort(); break;
                case 3: in.readUnsignedShort(); break;
                case 4: in.readInt(); break;
                case 5: in.readLong(); break;
                case 6: in.readFloat(); break;
                case 7: in.readDouble(); break;
                case 8: in.readUTF().toUtf8(); break;
                case 9: in.readFully(buffer, 0, static_cast<int32_t>(program % sizeof buffer)); break;
                case 10: in.skipBytes(program % 5); break;
                default: in.read(buffer, 3, 17); break;
            }
        }
    } catch (const Exception&) {
        // Running out of data and malformed texts end here, as they must.
    }
    return 0;
}
