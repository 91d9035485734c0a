/*
 * Starts the outside services when the manager's object is created: the social SDK through a
 * component on a new child object, then the analytics SDK directly.
 */
#include "game/pot/game_manager.h"

#include "engine/core/scene_object.h"
#include "engine/sdk/sdk.h"
#include "game/pot/fb_manager.h"

void GameManager::on_create() {
    InitFB();
    InitGA();
}

void GameManager::InitFB() {
    engine::SceneObject& child = engine::SceneObject::create();
    FBManager = child;
    child.set_name("FBManager");
    child.transform().set_parent(&transform(), false);
    child.add_component<SDKManagers::FBManager>().Init();
}

void GameManager::InitGA() {
    engine::sdk::Analytics::initialize();
}
