#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// The level caption, "World: N" with N counted from 1.
class LevelName : public engine::Component {
public:
    engine::Handle<engine::Text> _text; // designer value

    static std::string Caption(int levelNum);
    void OnLevelNumChanged(int levelNum);

protected:
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Show(int levelNum);
};

} // namespace game
