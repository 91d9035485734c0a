#pragma once

// Tag names the scene gives its objects.
class Tag {
public:
    static constexpr const char* ModelTouch = "ModelTouch";
};
