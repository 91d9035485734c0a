#pragma once

// What the inspector shows beside a component's fields. A class lists its fields' headings,
// tooltips, slider ranges and hidden flags in a table of its own,
//   static constexpr GameUtils::UI::EditorField kEditorFields[] = {
//       {.field = "ClickInterval", .heading = "点击间隔", .range = EditorRange{0.0f, 1.0f}},
//   };
// and a component offered in the add-component menu names its entry in kEditorMenu.

#include <optional>

namespace GameUtils::UI {

struct EditorRange {
    float min;
    float max;
};

struct EditorField {
    const char* field;  // the member's name
    const char* heading = nullptr;
    const char* tooltip = nullptr;
    std::optional<EditorRange> range = std::nullopt;
    bool hidden = false;
};

}  // namespace GameUtils::UI
