#include "game/pot/fb_manager.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/sdk/sdk.h"

namespace SDKManagers {

void FBManager::Init() {
    engine::Log::info("FB Init Started.");
    // The SDK answers on a later frame; a manager destroyed by then (the scene reloaded)
    // is not called.
    engine::sdk::Social::init([self = engine::Ref<FBManager>(this)] {
        if (self) self->FBInitCallback();
    });
}

void FBManager::FBInitCallback() {
    if (!engine::sdk::Social::is_initialized()) return;
    engine::Log::info("FB Initialized.");
    engine::sdk::Social::activate_app();
    engine::Log::info("FB Activated.");
}

void FBManager::on_pause(bool paused) {
    if (paused || !engine::sdk::Social::is_initialized()) return;
    engine::sdk::Social::activate_app();
    engine::Log::info("FB Activated.");
}

}  // namespace SDKManagers
