#include "game/presentation/LabelLayout.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/hero/Character.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroController.h"
#include "game/level/LevelLoader.h"
#include "game/level/PinPoint.h"
#include "game/level/ScoreVisualOne.h"
#include "game/presentation/LabelBox.h"
#include "game/presentation/LevelExtent.h"

#include <algorithm>
#include <optional>

namespace game {

namespace {

struct Entry {
    engine::Transform* label = nullptr;
    engine::Vec3 centre;
    LabelBox box;
    ScreenBox screen;
    float depth = 0;
    bool lifted = false;
};

// Raises `e` along world up until its bottom edge is clearly `gap` pixels over `top` (a pixel
// more, so the next test does not find it touching again by a rounding error).
void LiftOver(const engine::Camera& camera, Entry& e, float top, float gap) {
    const float below = top + gap + 1.0f - e.screen.y0;
    if (!(below > 0))
        return;
    const float perUnit = camera.WorldToScreenPoint(e.centre + engine::Vec3{0, 1, 0}).y -
                          camera.WorldToScreenPoint(e.centre).y;
    if (!(perUnit > 1e-3f))
        return;
    e.centre.y += below / perUnit;
    e.screen = ScreenBox::Of(camera, e.centre, e.box);
    e.lifted = true;
}

// Lifts `e` over every label of `placed` it would touch, the lowest first.
void Clear(const engine::Camera& camera, Entry& e, const std::vector<Entry>& placed, float gap) {
    for (int round = 0; round < 8; ++round) {
        const Entry* hit = nullptr;
        for (const Entry& p : placed)
            if (e.screen.Overlaps(p.screen, gap) && (!hit || p.screen.y1 < hit->screen.y1))
                hit = &p;
        if (!hit)
            return;
        LiftOver(camera, e, hit->screen.y1, gap);
    }
}

} // namespace

void LabelLayout::OnDestroyed() {
    PutBack();
}

void LabelLayout::PutBack() {
    for (const Moved& m : moved_)
        if (engine::Transform* t = m.label.Get())
            t->SetLocalPosition(m.restLocal);
    moved_.clear();
}

void LabelLayout::OnDraw() {
    PutBack();
    const engine::Camera* camera = engine::Camera::Main();
    const LevelLoader* loader = _loader.Get();
    if (!camera || !loader)
        return;
    auto entryOf = [&](const engine::Text* text) -> std::optional<Entry> {
        if (!text || !text->IsActiveAndEnabled())
            return std::nullopt;
        Entry e;
        e.label = &text->Owner().GetTransform();
        e.centre = e.label->Position();
        e.box = LabelBox::Of(*text);
        e.screen = ScreenBox::Of(*camera, e.centre, e.box);
        e.depth = engine::Vec3::Dot(e.centre - camera->GetTransform().Position(),
                                    camera->GetTransform().Forward());
        if (!e.screen.valid)
            return std::nullopt;
        return e;
    };

    std::vector<Entry> pins;
    for (const engine::Handle<PinPoint>& handle : *loader->CreatedPins)
        if (const PinPoint* pin = handle.Get())
            if (std::optional<Entry> e = entryOf(pin->_text.Get()))
                pins.push_back(*e);
    std::optional<Entry> heroLabel;
    ScreenBox figure;
    const Hero* hero = HeroController::CurrentHero();
    if (hero && hero->IsActiveAndEnabled()) {
        if (const auto* visual = hero->Owner().GetComponent<ScoreVisualOne>())
            heroLabel = entryOf(visual->_text.Get());
        if (const Character* character = hero->Character()) {
            const float h = character->Height();
            figure =
                ScreenBox::Of(*camera, hero->GetTransform().Position() + engine::Vec3{0, h / 2, 0},
                              {LevelExtent::FigureHalfWidth, h / 2});
        }
    }
    if (pins.empty() && !heroLabel)
        return;

    auto gapOf = [&](const Entry& e) {
        return (e.screen.y1 - e.screen.y0) / (2 * LabelBox::HalfHeightEms) * _gap;
    };
    // The nearest pins keep their labels where they are; farther ones give way upward.
    std::sort(pins.begin(), pins.end(),
              [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    std::vector<Entry> placed;
    placed.reserve(pins.size());
    for (Entry& e : pins) {
        if (e.screen.Overlaps(figure, 0))
            LiftOver(*camera, e, figure.y1, gapOf(e));
        Clear(*camera, e, placed, gapOf(e));
        placed.push_back(e);
    }
    if (heroLabel)
        Clear(*camera, *heroLabel, placed, gapOf(*heroLabel));

    auto apply = [&](const Entry& e) {
        if (!e.lifted)
            return;
        moved_.push_back({e.label, e.label->LocalPosition()});
        e.label->SetPosition(e.centre);
    };
    for (const Entry& e : placed)
        apply(e);
    if (heroLabel)
        apply(*heroLabel);
}

} // namespace game
