#include "veskpaint/app/StylusSettings.h"

#include <atomic>

namespace veskpaint {

namespace {
std::atomic<StylusSettings*> installed{nullptr};
}  // namespace

void StylusSettings::install(StylusSettings* settings) { installed.store(settings); }

StylusSettings* StylusSettings::get() { return installed.load(); }

}  // namespace veskpaint
