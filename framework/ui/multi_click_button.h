#pragma once

// MultiClickButton: counts presses that follow one another within ClickInterval seconds of
// real time, and raises OnMultiClick on every press once a run has reached ClickCount. The
// first press of a run never raises it (so a count of 1 acts as 2).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer.h"
#include "framework/ui/editor_meta.h"

namespace GameUtils::UI {

class MultiClickButton : public engine::Component {
public:
    // Set in the editor.
    std::int32_t ClickCount = 2;
    float ClickInterval = 0.5f;  // seconds

    engine::Event<> OnMultiClick;

    static constexpr EditorField kEditorFields[] = {
        {.field = "ClickCount", .heading = "点击次数"},
        {.field = "ClickInterval", .heading = "点击间隔", .range = EditorRange{0.0f, 1.0f}},
        {.field = "OnMultiClick", .heading = "多次点击事件"},
    };

protected:
    void on_create() override;

private:
    void OnMultiClicked(engine::PointerEventData& e);

    // Real time of the press before; starting at 0, a first press soon after start-up
    // counts as the second of a run.
    float _lastCkicledTime = 0.0f;
    // Presses of the current run after its first.
    std::int32_t _count = 0;
};

}  // namespace GameUtils::UI
