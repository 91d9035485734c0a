#pragma once

// MonoSingleton<T>: holder of the one component of type T in the loaded scenes. It makes
// nothing: the component is found on demand, found again once the held one is destroyed,
// and a second component of the kind removes itself when it is created.
//
//   class GameManager : public Patterns::MonoSingleton<GameManager> { ... };

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace Patterns {

template <class T>
class MonoSingleton : public engine::Component {
public:
    // The held component, searching the loaded scenes for an active one when there is
    // none (a destroyed one counts as none); null when the scenes have none.
    static T* Instance() {
        engine::check_main_thread("A scene singleton holder");
        if (!mInstance) mInstance = engine::find_active_component<T>();
        return mInstance.get();
    }

    bool IsSingleton() const { return Instance() == static_cast<const T*>(this); }

protected:
    MonoSingleton() = default;

    // The duplicate check. A derived class that overrides on_create replaces it.
    // The duplicate goes at once, so it takes no further part in the frame it was made in
    // (no enable, first-frame or frame hooks); its memory is freed at the end of the frame.
    void on_create() override {
        if (Instance() != nullptr && !IsSingleton()) {
            engine::Log::info("A GO is destroyed ==> {}", scene_object().name());
            engine::destroy_immediate(*this);
        }
    }

private:
    static inline engine::Ref<T> mInstance;
};

}  // namespace Patterns
