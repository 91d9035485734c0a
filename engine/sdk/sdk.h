#pragma once

// Stand-ins for the analytics SDK and the social-network SDK the game reports to. They keep
// the SDKs' shape — initialisation, the social SDK's completion arriving on a later frame,
// its is-initialised query, app activations — and do their inner work here: log it and
// count it. Their state lives with the runtime, so it outlasts scene loads as the real
// SDKs outlast them, and a new runtime starts with fresh SDKs. Tests make the social SDK's
// initialisation fail or come late.

#include <functional>
#include <vector>

#include "engine/core/system.h"

namespace engine::sdk {

class Analytics {
public:
    static void initialize();
    static int initializations();
};

class Social {
public:
    // The completion is called at the end of a later frame (see set_behaviour), never
    // during the call.
    static void init(std::function<void()> on_init_complete);
    static bool is_initialized();
    // The app-activation event; counted.
    static void activate_app();
    static int activations();

    struct Behaviour {
        bool succeeds = true;
        int frames_late = 1;  // frames until the completion comes (at least 1)
    };
    static void set_behaviour(Behaviour behaviour);
};

// Where the SDKs' state lives; delivers the social SDK's completions on their frames.
class SdkSystem : public System {
public:
    void on_frame_end() override;

private:
    friend class Analytics;
    friend class Social;

    struct Pending {
        std::function<void()> callback;
        int frames_left;
    };

    int analytics_ = 0;
    bool social_initialized_ = false;
    int activations_ = 0;
    Social::Behaviour behaviour_;
    std::vector<Pending> pending_;
};

}  // namespace engine::sdk
