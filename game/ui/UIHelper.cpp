/*
 * Counts a label's number to a target by tweening a progress value and working out each shown
 * integer from the start and span captured at the call. The label's current text is the only
 * record of where a count begins.
 */
#include "game/ui/UIHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/util/Helper.h"
#include "game/util/ParseErrors.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

// Text that ParseInt rejects counts as 0, including the empty text Show writes for 0 or less.
int ShownNumber(const std::string& text) {
    try {
        return Helper::ParseInt(text);
    } catch (const FormatError&) {
    } catch (const OverflowError&) {
    }
    return 0;
}

void Show(engine::Text& text, int value) {
    text.SetText(value > 0 ? std::to_string(value) : std::string());
}

} // namespace

void UIHelper::Print(engine::Text* textObj, int num, float time) {
    if (!textObj)
        return;
    // Negated so that a NaN time also takes the immediate path.
    if (!(time > 0.0f)) {
        Show(*textObj, num);
        return;
    }
    const int from = ShownNumber(textObj->GetText());
    // Progress from 0 to 1 rather than the number itself: a float cannot hold every int, and
    // the end then lands exactly on `num`.
    const std::int64_t span = std::int64_t{num} - from;
    engine::Handle<engine::Text> label(textObj);
    auto tween = engine::tweens::To<float>([] { return 0.0f; },
                                           [label, from, span](float progress) {
                                               if (engine::Text* text = label.Get()) {
                                                   // From 10 to 20, progress 0.25 gives llround(2.5) =
                                                   // 3 and shows 13.
                                                   const auto step = std::llround(
                                                       static_cast<double>(span) * progress);
                                                   Show(*text, static_cast<int>(from + step));
                                               }
                                           },
                                           1.0f, time);
    tween->SetEase(engine::Ease::Linear).SetTarget(textObj->Owner());
}

} // namespace game
