/*
 * Supplies the component through which tests watch hook calls: each override appends an entry to a
 * vector the test owns, and onFrame lets the test act in the middle of a frame.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// Writes "<name>:<hook>" into a shared journal for every hook it receives.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    std::function<void()> onFrame;

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstActive() override { Note("first"); }
    void OnFrame() override {
        // Noted before the callback, so a throw cannot lose the entry.
        Note("frame");
        if (onFrame)
            onFrame();
    }
    void OnAfterFrame() override { Note("after"); }
    void OnDraw() override { Note("draw"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* hook) { journal_.push_back(name_ + ":" + hook); }

    // The vector must outlive the component, whose last hooks still write to it.
    std::vector<std::string>& journal_;
    std::string name_;
};

} // namespace engine::testing
