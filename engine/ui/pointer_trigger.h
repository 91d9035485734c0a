#pragma once

// PointerTrigger: listeners by pointer event type, set up in code. Every entry of the type
// runs, in the order the entries were added; an entry's listeners run in the order added.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer.h"

namespace engine {

class PointerTrigger : public Component, public PointerHandler {
public:
    struct Entry {
        PointerEventType event_id;
        Event<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    Entry& add(PointerEventType type) {
        triggers.push_back({type, {}});
        return triggers.back();
    }

    bool handles(PointerEventType type) const override;
    void on_pointer_event(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine
