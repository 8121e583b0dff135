#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"

namespace veskpaint {

class RemoteParameterListener;

// What the online services read of the remote initial configuration, which lives above this
// library: the configuration installs itself (setInstance) while it exists. The typed
// getters may be called from any thread.
class RemoteParameterSource {
public:
    // Where a getter's value came from.
    static constexpr int kSourceMissing = 0;
    static constexpr int kSourceDefault = 1;
    static constexpr int kSourceStored = 2;

    virtual ~RemoteParameterSource() = default;

    // Empty with source kSourceMissing when the key is not stored; source may be null.
    virtual brelo::String getString(const brelo::String& key, int* source) = 0;
    // The default when the key is missing or not a number.
    virtual float getFloat(const brelo::String& key, float defaultValue, int* source) = 0;
    // Registers the listener unless it is registered already.
    virtual void addEventListener(const brelo::Weak<RemoteParameterListener>& listener) = 0;
    virtual void removeEventListener(const brelo::Weak<RemoteParameterListener>& listener) = 0;

    // Null while no configuration is installed.
    static RemoteParameterSource* getInstance();
    static void setInstance(RemoteParameterSource* source);
};

}  // namespace veskpaint
