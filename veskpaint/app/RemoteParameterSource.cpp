#include "veskpaint/app/RemoteParameterSource.h"

#include <atomic>

namespace veskpaint {

namespace {
std::atomic<RemoteParameterSource*> installedSource{nullptr};
}

RemoteParameterSource* RemoteParameterSource::getInstance() { return installedSource.load(); }

void RemoteParameterSource::setInstance(RemoteParameterSource* source) { installedSource.store(source); }

}  // namespace veskpaint
