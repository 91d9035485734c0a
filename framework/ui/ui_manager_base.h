#pragma once

// UIManagerBase: the base of the game's window manager, which creates windows from their
// templates (UIResourceDefine), shows and closes them by id. How it loads templates, keeps
// its windows and drives OnWindowShow and OnWindowClose is the game's.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/ui/window_base.h"
#include "framework/ui/window_data.h"
#include "framework/ui/window_id.h"

namespace GameUtils::UI {

class UIManagerBase : public engine::Component {
public:
    virtual void ShowWindow(WindowID windowID,
                            std::shared_ptr<BaseWindowContextData> data = {}) = 0;
    virtual void CloseWindow(WindowID windowID) = 0;
    virtual bool HasShowWindow(WindowID windowID) = 0;

protected:
    // When the manager's object is created; a manager overrides it to set itself up.
    void on_create() override {}
    virtual engine::Ref<WindowBase> GetWindowBase(WindowID windowID) = 0;

    // Every window the manager has made, under a key of the manager's choosing.
    std::map<std::int32_t, engine::Ref<WindowBase>> dicAllWindows;
    std::map<WindowID, engine::Ref<WindowBase>> dicShowWindows;
};

}  // namespace GameUtils::UI
