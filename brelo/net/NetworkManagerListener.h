#pragma once

namespace brelo {

class NetworkManager;

class NetworkManagerListener {
public:
    virtual ~NetworkManagerListener() = default;
    // On the main thread; networkType is one of NetworkManager's types.
    virtual void onNetworkStatusChanged(NetworkManager* manager, int networkType) {}
};

}  // namespace brelo
