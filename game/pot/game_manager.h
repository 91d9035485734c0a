#pragma once

// GameManager: the scene's one manager. When the scene loads it starts the two outside
// services the game reports to: a child "FBManager" that starts the social-network SDK, and
// the analytics SDK.

#include "engine/core/ref.h"
#include "framework/foundations/mono_singleton.h"

class GameManager : public Patterns::MonoSingleton<GameManager> {
public:
    // The child made by InitFB; none before that.
    engine::Ref<engine::SceneObject> FBManager;

protected:
    // Takes the place of the holder's duplicate check.
    void on_create() override;

private:
    void InitFB();
    void InitGA();
};
