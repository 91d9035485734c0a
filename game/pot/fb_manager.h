#pragma once

// FBManager: starts the social-network SDK and reports an app activation once the SDK is
// ready, and again each time the application comes back to the foreground.

#include "engine/core/component.h"

namespace SDKManagers {

class FBManager : public engine::Component {
public:
    void Init();

protected:
    void on_pause(bool paused) override;

private:
    void FBInitCallback();
};

}  // namespace SDKManagers
