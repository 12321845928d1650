#include "game/presentation/BeatableMarks.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/capture/PointsInteraction.h"
#include "game/core/EventsManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/PinPoint.h"

namespace game {

namespace {

constexpr const char* kBadgeName = "BeatBadge";

// Pins with a guard or a castle on them: the only ones whose fight can go either way, so the
// only ones whose mark says something.
bool FightsBack(const PinPoint& pin) {
    return pin.Type() == PinType::Enemy || pin.Type() == PinType::EnemyAdd;
}

} // namespace

void BeatableMarks::OnCreated() {
    EventsManager::OnLevelLoaded.Subscribe(this, &BeatableMarks::OnLevelLoaded);
    EventsManager::OnPointCaptured.Subscribe(this, &BeatableMarks::OnPointCaptured);
    Hero::OnScoreChanged.Subscribe(this, &BeatableMarks::OnScoreChanged);
    subscribed_ = true;
}

void BeatableMarks::OnDestroyed() {
    if (!subscribed_)
        return;
    EventsManager::OnLevelLoaded.Unsubscribe(this, &BeatableMarks::OnLevelLoaded);
    EventsManager::OnPointCaptured.Unsubscribe(this, &BeatableMarks::OnPointCaptured);
    Hero::OnScoreChanged.Unsubscribe(this, &BeatableMarks::OnScoreChanged);
    subscribed_ = false;
}

engine::Text* BeatableMarks::BadgeOf(const PinPoint& pin) {
    const engine::Text* label = pin._text.Get();
    if (!label)
        return nullptr;
    engine::Transform* badge = label->GetTransform().Find(kBadgeName);
    return badge ? badge->Owner().GetComponent<engine::Text>() : nullptr;
}

void BeatableMarks::OnAfterFrame() {
    if (!pins_)
        return;
    for (const engine::Handle<PinPoint>& handle : *pins_) {
        const PinPoint* pin = handle.Get();
        engine::Text* badge = pin ? BadgeOf(*pin) : nullptr;
        const engine::Text* label = pin ? pin->_text.Get() : nullptr;
        if (!badge || !label)
            continue;
        const bool shown = !label->GetText().empty();
        if (badge->Owner().ActiveSelf() != shown)
            badge->Owner().SetActive(shown);
    }
}

void BeatableMarks::OnLevelLoaded(const SharedPinList& pins) {
    pins_ = pins;
    if (pins_)
        for (const engine::Handle<PinPoint>& handle : *pins_) {
            PinPoint* pin = handle.Get();
            engine::Text* label = pin ? pin->_text.Get() : nullptr;
            if (!label || !FightsBack(*pin) || BadgeOf(*pin))
                continue;
            // A child of the number: it faces the camera with it and goes with it once the
            // hero owns the pin. Two empty lines under the badge lift it over the number.
            engine::SceneObject* badge =
                GetScene().CreateObject(kBadgeName, &label->GetTransform());
            auto* text = badge->AddComponent<engine::Text>();
            text->fontSize = _badgeSize;
            text->richText = false;
        }
    Refresh();
}

void BeatableMarks::OnScoreChanged(int score) {
    if (!pins_)
        return;
    for (const engine::Handle<PinPoint>& handle : *pins_)
        if (PinPoint* pin = handle.Get())
            Mark(*pin, score);
}

void BeatableMarks::OnPointCaptured(PinPoint*, bool) {
    // A lost fight changes the pin's points after the score: ask again with both settled.
    Refresh();
}

void BeatableMarks::Refresh() {
    const Hero* hero = HeroController::CurrentHero();
    OnScoreChanged(hero ? hero->Score : 0);
}

void BeatableMarks::Mark(PinPoint& pin, int heroScore) {
    engine::Text* badge = FightsBack(pin) ? BadgeOf(pin) : nullptr;
    engine::Text* label = pin._text.Get();
    if (!badge || !label)
        return;
    const bool can = PointsInteraction::IfCanWin(pin, heroScore);
    label->color = can ? _canColor : _cannotColor;
    badge->color = can ? _canBadgeColor : _cannotColor;
    badge->SetText((can ? _canBadge : _cannotBadge) + "\n\n");
}

} // namespace game
