#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>
#include <utility>

namespace game {

// Small game-wide helpers. Static only. The pure ones live in Helper.cpp; helpers that need a
// scene are declared in their own section below and defined in their own source file, so this
// header stays free of scene includes (forward-declare what they take).
class Helper {
public:
    Helper() = delete;

    // --- Number parsing (invariant: '.' is the decimal point) ---

    // White space at both ends, a leading sign, digits with ',' thousands separators in the
    // integer part, a fraction and an exponent; or "Infinity", "-Infinity", "NaN".
    // Throws FormatError for malformed text, OverflowError beyond float's range.
    static float ParseFloat(std::string_view str);
    // Lenient form for user-typed numbers: every ',' counts as a decimal point ("3,75" -> 3.75),
    // so thousands separators are not accepted. On failure sets result to 0 and returns false.
    static bool TryParseFloat(std::string_view str, float& result);
    // Optional sign and decimal digits, white space at both ends.
    // Throws FormatError for malformed text, OverflowError outside 32-bit range.
    static int ParseInt(std::string_view str);
    // "x,y,z,w" with each piece parsed as by ParseFloat; any other piece count gives the zero
    // vector. A malformed piece throws.
    static engine::Vec4 ParseVector4(std::string_view str);

    // --- Random vectors from engine::Random, components drawn x, y, z over [min, max] ---

    static engine::Vec3 RandVector3(float min, float max);
    static engine::Vec2 RandVector2(float min, float max);

    // --- Math ---

    // Counter-clockwise rotation by `degrees`.
    static engine::Vec2 Rotate(engine::Vec2 v, float degrees);
    // ((s - a1) * (b2 - b1)) / (a2 - a1) + b1; no guard for a1 == a2.
    static float ReMap(float s, float a1, float a2, float b1, float b2);

    // --- Hashing ---

    // MD5 of the text as 7-bit ASCII (each non-ASCII code point of the UTF-8 input becomes one
    // '?'), as 32 upper-case hex digits.
    static std::string CreateMD5(std::string_view input);

    // --- Scene helpers (HelperScene.cpp) ---

    // Depth-first from `root` (itself first); inactive objects only with `find_hided`.
    // The first object named exactly `withName`, or none.
    static engine::SceneObject* getChildObject(engine::SceneObject& root, std::string_view withName,
                                               bool find_hided);
    // A new root copy of the template registered under `str`; none (and a log line) when there
    // is no such template.
    static engine::SceneObject* CreateFromResources(std::string_view str);
    // One at a time: none when an active object with a T already exists; otherwise the T of a
    // new copy (none if the copy has none). One already on its way out (destroyed at the end of
    // this frame) does not count, so a screen's close callback can open the next of its kind.
    template <class T> static T* CreateFromResourcesOnce(std::string_view str) {
        engine::Scene* scene = engine::Scene::Current();
        if (!scene)
            return nullptr;
        for (T* existing : scene->FindComponents<T>())
            if (!IsLeaving(existing->Owner()))
                return nullptr;
        engine::SceneObject* copy = CreateFromResources(str);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // True when `object` or an ancestor is to be destroyed at the end of the frame.
    static bool IsLeaving(const engine::SceneObject& object);
    // (width, height) of the screen in pixels.
    static std::pair<int, int> GetScreenSize();
};

} // namespace game
