// Reads outside bytes as a stored report of the log reporter (a file in the fix-log folder
// that a crash or another version may have left damaged), and checks that a report that
// reads back is written and read again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brelo/engine/Exception.h"
#include "veskpaint/online/LogReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veskpaint::LogReporter::Report report;
    if (!veskpaint::LogReporter::parseReportData(data, size, &report)) {
        return 0;
    }
    std::vector<uint8_t> written;
    try {
        written = veskpaint::LogReporter::makeReportData(report);
    } catch (const brelo::Exception&) {
        return 0;
    }
    veskpaint::LogReporter::Report again;
    if (report.message.toStdString().size() <= veskpaint::LogReporter::kMaxMessageBytes &&
        (!veskpaint::LogReporter::parseReportData(written.data(), written.size(), &again) ||
         again.type != report.type || again.appliVersion != report.appliVersion)) {
        std::abort();
    }
    return 0;
}
