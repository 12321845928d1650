#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/UiRect.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine::testing {

// A runtime with scripted input and pointer dispatch, on the reference phone screen, where one
// canvas unit is one pixel.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::SetSize(1080, 1920);
        runtime.GetInput().SetSource(&script);
    }
    ~UiFixture() override { Screen::SetSize(1080, 1920); }

    Scene& scene() { return runtime.GetScene(); }

    Canvas* NewCanvas(const std::string& name = "Canvas", int sortOrder = 0,
                      Transform* parent = nullptr) {
        auto* canvas = scene().CreateObject(name, parent)->AddComponent<Canvas>();
        canvas->sortOrder = sortOrder;
        return canvas;
    }
    // A rectangle of `size` whose centre sits `center` pixels from its parent's centre.
    SceneObject* NewRect(const std::string& name, SceneObject& parent, Vec2 center, Vec2 size) {
        SceneObject* o = scene().CreateObject(name, &parent.GetTransform());
        o->AddComponent<UiRect>()->size = size;
        o->GetTransform().SetLocalPosition({center.x, center.y, 0});
        return o;
    }
    // A button counting its clicks into `clicks`.
    Button* NewButton(const std::string& name, SceneObject& parent, Vec2 center, Vec2 size,
                      int& clicks) {
        auto* button = NewRect(name, parent, center, size)->AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // A full-screen backdrop that catches the pointer.
    Image* NewBackdrop(const std::string& name, SceneObject& parent) {
        SceneObject* o = scene().CreateObject(name, &parent.GetTransform());
        o->AddComponent<UiRect>()->Stretch();
        return o->AddComponent<Image>();
    }

    // Screen point `offset` pixels from the screen centre.
    static Vec2 At(Vec2 offset = {}) { return Vec2{540, 960} + offset; }

    void Tap(Vec2 p) {
        script.Press(p);
        script.Release(p);
        runtime.Step();
    }
    void Press(Vec2 p) {
        script.Press(p);
        runtime.Step();
    }
    void Move(Vec2 p) {
        script.Move(p);
        runtime.Step();
    }
    void Release(Vec2 p) {
        script.Release(p);
        runtime.Step();
    }

    ScriptedInput script;
    Runtime runtime;
    InterfaceInput& ui = runtime.GetInterface();
    // Last, so it covers the test itself and not the building or teardown of the members above.
    LogCapture log;
};

// Names parameterised cases after their `name` field, and prints them by it.
template <class T>
requires requires(const T& c) {
    c.name;
}
void PrintTo(const T& c, std::ostream* os) {
    *os << c.name;
}

struct CaseName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& param) const {
        return param.param.name;
    }
};

} // namespace engine::testing
