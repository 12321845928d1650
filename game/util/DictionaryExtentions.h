#pragma once

#include <utility>

namespace game {

class DictionaryExtentions {
public:
    DictionaryExtentions() = delete;

    // Inserts value, or when key is present replaces the stored value by
    // addFunc(value, stored). Works with std::map and std::unordered_map.
    template <class Map, class K, class V, class AddFunc>
    static void CustomAdd(Map& dict, const K& key, const V& value, AddFunc addFunc) {
        auto it = dict.find(key);
        if (it != dict.end()) {
            it->second = addFunc(value, it->second);
        } else {
            dict.emplace(key, value);
        }
    }
};

} // namespace game
