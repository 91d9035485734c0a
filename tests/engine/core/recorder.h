#pragma once

// Recorder: a component that writes every hook it gets into the current journal, as
// "<object name>.<hook>". A Journal makes itself the current one while it lives.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::testing {

struct Journal {
    static inline Journal* current = nullptr;

    std::vector<std::string> entries;

    Journal() { current = this; }
    ~Journal() { current = nullptr; }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void clear() { entries.clear(); }
    // The entries of every hook but one (physics steps depend on the accumulated time).
    std::vector<std::string> without(const std::string& hook) const {
        std::vector<std::string> out;
        const std::string suffix = "." + hook;
        for (const auto& e : entries) {
            bool match = e.size() >= suffix.size() &&
                         e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (!match) out.push_back(e);
        }
        return out;
    }
    // The entries of one hook, in order.
    std::vector<std::string> of(const std::string& hook) const {
        std::vector<std::string> out;
        const std::string suffix = "." + hook;
        for (const auto& e : entries) {
            if (e.size() >= suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        }
        return out;
    }
};

class Recorder : public Component {
protected:
    void note(const char* hook) {
        if (Journal::current != nullptr) Journal::current->entries.push_back(name() + "." + hook);
    }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_first_frame() override { note("first_frame"); }
    void on_frame() override { note("frame"); }
    void on_physics_step() override { note("physics"); }
    void on_late_frame() override { note("late"); }
    void on_pause(bool paused) override { note(paused ? "pause" : "resume"); }
    void on_destroy() override { note("destroy"); }
};

}  // namespace engine::testing
