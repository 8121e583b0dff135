#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/config/ConfigurationErrorReporter.h"

namespace veskpaint {

// Hands the reports of the lower libraries (the configuration's load and save failures, the
// file utilities' unconvertible paths) to the process's log reporter while it exists.
class LogReporterSink : public ConfigurationErrorReporter, public brelo::FileUtil::ReportSink {
public:
    // Installs the process's sink in both libraries; uninstall removes it again.
    static void install();
    static void uninstall();

    void report(int32_t code, const brelo::String& text) override;
    void report(int32_t type, const brelo::String& text, bool oncePerType) override;
};

}  // namespace veskpaint
