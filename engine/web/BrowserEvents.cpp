/*
 * Checks the page's touch, mouse and key reports against what is currently held and queues those
 * that change something until Poll takes them. A press is recorded as held, and a release counts
 * only if it finds that record; ReleaseAll empties the records, so late reports of those presses
 * fall away. Positions are converted on arrival with the canvas sizes known then, so SetSizes has
 * to come before the events. KeyFromCode stands apart: it turns the page's key codes into the keys
 * that KeyChanged takes.
 */
#include "engine/web/BrowserEvents.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

// Appends after whatever the caller's vector already holds, in order of arrival, and hands each
// event over once.
void BrowserEvents::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

void BrowserEvents::Push(InputEvent::Kind kind, Vec2 position, int touchId, Key key) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.touchId = touchId;
    e.key = key;
    queue_.push_back(e);
}

std::vector<BrowserEvents::HeldTouch>::iterator BrowserEvents::FindTouch(int id) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [&](const HeldTouch& t) { return t.id == id; });
}

void BrowserEvents::TouchStarted(int id, double x, double y) {
    const Vec2 at = canvas_.ToScreen(x, y);
    auto it = FindTouch(id);
    if (it != touches_.end()) {
        // The browser reuses an id whose end never came (it went while focus was elsewhere):
        // the old press ends before the new one begins.
        Push(InputEvent::Kind::TouchEnd, it->position, id);
        // The record is reused, not added again, so an id is held at most once: two starts of id 3
        // queue begin, end, begin.
        it->position = at;
    } else {
        touches_.push_back({id, at});
    }
    Push(InputEvent::Kind::TouchBegin, at, id);
}

void BrowserEvents::TouchMoved(int id, double x, double y) {
    auto it = FindTouch(id);
    if (it == touches_.end())
        return;
    const Vec2 at = canvas_.ToScreen(x, y);
    if (at == it->position)
        return; // the browser lists every finger on each move, only some of them moved
    it->position = at;
    Push(InputEvent::Kind::TouchMove, at, id);
}

void BrowserEvents::TouchEnded(int id, double x, double y) {
    auto it = FindTouch(id);
    if (it == touches_.end())
        return;
    touches_.erase(it);
    // The lift brings its own position, which may differ from the last move's, so the erased
    // record is not needed here.
    Push(InputEvent::Kind::TouchEnd, canvas_.ToScreen(x, y), id);
}

void BrowserEvents::TouchCanceled(int id, double x, double y) {
    auto it = FindTouch(id);
    if (it == touches_.end())
        return;
    touches_.erase(it);
    Push(InputEvent::Kind::TouchCancel, canvas_.ToScreen(x, y), id);
}

void BrowserEvents::MouseDown(double x, double y) {
    if (mouseHeld_)
        return;
    mouseHeld_ = true;
    // Kept up to date here too, so a move reported at the same spot afterwards queues nothing.
    cursor_ = canvas_.ToScreen(x, y);
    Push(InputEvent::Kind::MouseDown, cursor_);
}

// Moves are queued whether or not the button is held.
void BrowserEvents::MouseMoved(double x, double y) {
    const Vec2 at = canvas_.ToScreen(x, y);
    if (at == cursor_)
        return;
    cursor_ = at;
    Push(InputEvent::Kind::MouseMove, cursor_);
}

void BrowserEvents::MouseUp(double x, double y) {
    if (!mouseHeld_)
        return;
    mouseHeld_ = false;
    cursor_ = canvas_.ToScreen(x, y);
    Push(InputEvent::Kind::MouseUp, cursor_);
}

void BrowserEvents::KeyChanged(Key key, bool pressed) {
    if (key == Key::Unknown)
        return;
    auto it = std::find(keys_.begin(), keys_.end(), key);
    // Equal means no change: a press of a key already held, or a release of one that is not.
    if (pressed == (it != keys_.end()))
        return;
    if (pressed)
        keys_.push_back(key);
    else
        keys_.erase(it);
    Push(pressed ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, cursor_, 0, key);
}

// No page event supplies positions here, so each release goes out at the last one recorded.
void BrowserEvents::ReleaseAll() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        Push(InputEvent::Kind::MouseUp, cursor_);
    }
    // The page took the fingers away, as a system gesture does: no release acts on where they were.
    for (const HeldTouch& t : touches_)
        Push(InputEvent::Kind::TouchCancel, t.position, t.id);
    touches_.clear();
    for (Key key : keys_)
        Push(InputEvent::Kind::KeyUp, cursor_, 0, key);
    keys_.clear();
}

namespace {

// Offsets from a first key of a run, e.g. "Digit" + '0'..'9'.
Key InRun(Key first, int offset) {
    // Holds only while the keys of a run have consecutive values in Key.
    return static_cast<Key>(static_cast<int>(first) + offset);
}

} // namespace

Key KeyFromCode(std::string_view code) {
    // Gives an empty view when the prefix does not match, which the length checks below then
    // reject.
    auto tail = [&](std::string_view prefix) -> std::string_view {
        return code.starts_with(prefix) ? code.substr(prefix.size()) : std::string_view{};
    };
    if (std::string_view letter = tail("Key");
        letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z')
        return InRun(Key::A, letter[0] - 'A');
    // "Digit3" and "Numpad3" both give the key for 3; "NumpadEnter" leaves "Enter", too long for a
    // digit, and goes on to the table.
    for (std::string_view prefix : {std::string_view{"Digit"}, std::string_view{"Numpad"}})
        if (std::string_view digit = tail(prefix);
            digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9')
            return InRun(Key::Digit0, digit[0] - '0');
    // "F5" gives n = 5, four past F1; "F13" and "F05" are unknown. Returning early is fine because
    // no name in the table starts with F.
    if (std::string_view number = tail("F"); !number.empty() && number.size() <= 2) {
        int n = 0;
        for (char c : number) {
            if (c < '0' || c > '9')
                return Key::Unknown;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12 && number[0] != '0')
            return InRun(Key::F1, n - 1);
        return Key::Unknown;
    }
    static constexpr std::array<std::pair<std::string_view, Key>, 10> kNamed{{
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
    }};
    for (const auto& [name, key] : kNamed)
        if (name == code)
            return key;
    return Key::Unknown;
}

} // namespace engine
