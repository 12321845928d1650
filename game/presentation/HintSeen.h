#pragma once

#include <string_view>

namespace game {

// Which hints the player has been shown, kept in the key-value store so each shows once
// across restarts. Every read goes to the store.
class HintSeen {
public:
    HintSeen() = delete;

    // The saved keys, one per hint (int 1 once shown).
    static constexpr std::string_view kMultiplier = "hint_multiplier";
    static constexpr std::string_view kCastle = "hint_castle";
    static constexpr std::string_view kCrownEnemy = "hint_crown_enemy";
    static constexpr std::string_view kTenCrowns = "hint_ten_crowns";
    static constexpr std::string_view kFirstLoss = "hint_first_loss";

    static bool IfSeen(std::string_view key);
    static void MarkSeen(std::string_view key);
};

} // namespace game
