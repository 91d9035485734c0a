#include "engine/ui/pointer_trigger.h"

namespace engine {

bool PointerTrigger::handles(PointerEventType type) const {
    for (const Entry& entry : triggers)
        if (entry.event_id == type) return true;
    return false;
}

void PointerTrigger::on_pointer_event(PointerEventType type, PointerEventData& data) {
    // A listener may add entries: run the ones there were when the event came.
    std::size_t count = triggers.size();
    for (std::size_t i = 0; i < count && i < triggers.size(); ++i) {
        if (triggers[i].event_id != type) continue;
        Event<PointerEventData&> callback = triggers[i].callback;
        callback.invoke(data);
    }
}

}  // namespace engine
