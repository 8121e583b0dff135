#include "veskpaint/online/LogReporterSink.h"

#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/online/LogReporter.h"

namespace veskpaint {

namespace {
LogReporterSink processSink;
}

void LogReporterSink::install() {
    ConfigurationChunk::setErrorReporter(&processSink);
    brelo::FileUtil::setReportSink(&processSink);
}

void LogReporterSink::uninstall() {
    ConfigurationChunk::setErrorReporter(nullptr);
    brelo::FileUtil::setReportSink(nullptr);
}

void LogReporterSink::report(int32_t code, const brelo::String& text) {
    if (LogReporter* reporter = LogReporter::getInstance()) {
        reporter->report(code, text);
    }
}

void LogReporterSink::report(int32_t type, const brelo::String& text, bool oncePerType) {
    if (LogReporter* reporter = LogReporter::getInstance()) {
        reporter->report(type, text, oncePerType);
    }
}

}  // namespace veskpaint
