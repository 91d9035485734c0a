#pragma once

// The records passed around when a window is shown: the request (ShowWindowData) and the
// data handed to the window (BaseWindowContextData, which game records derive from). The
// request's flags belong to the game's window manager and its navigation.

#include <any>
#include <memory>
#include <vector>

class BaseWindowContextData {
public:
    virtual ~BaseWindowContextData() = default;

    // Three empty slots to begin with.
    std::vector<std::any> parameter = std::vector<std::any>(3);
};

struct ShowWindowData {
    bool forceResetWindow = false;
    bool forceClearBackSeqData = false;
    std::shared_ptr<BaseWindowContextData> contextData;
    bool executeNavLogic = true;
    bool checkNavigation = false;
    bool ignoreAddNavData = false;
};
