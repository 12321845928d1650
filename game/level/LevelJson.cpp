#include "game/level/LevelJson.h"

#include "engine/store/JsonLimits.h"
#include "engine/text/AsciiCase.h"
#include "game/level/LevelLoadError.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

namespace game {

namespace {

// Keeps the file's key order: of two keys that match a field only ignoring case, the first
// one written wins, and the writer puts keys in the order level files use.
using Json = nlohmann::ordered_json;
// Prints a float in its shortest form.
using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

constexpr std::size_t kShownLength = 40;

// The shipped levels have a few dozen pins, 4 levels of nesting and a few kilobytes.
constexpr engine::JsonLimits kLevelLimits{LevelJson::kMaxBytes, 64, 100000};

// Reads the whole text and keeps the first error with its position; the parser's own tree
// builder would throw the position of a number overflow away.
class Checker : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const Json::exception& error) override {
        failed_ = true;
        position_ = position;
        words_ = error.what();
        return false;
    }

    bool Failed() const { return failed_; }
    // Characters read when the parser gave up, the offending one included.
    std::size_t Position() const { return position_; }
    // The parser's description without its error code and its own position.
    std::string Words() const {
        std::string words = words_;
        if (std::size_t end = words.find("] ");
            words.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            words.erase(0, end + 2);
        if (std::size_t colon = words.find(": ");
            words.rfind("parse error", 0) == 0 && colon != std::string::npos)
            words.erase(0, colon + 2);
        return words;
    }

private:
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string words_;
};

struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Line and column (from 1, in bytes) of the character at `position` characters read.
Place PlaceOf(std::string_view text, std::size_t position) {
    std::size_t index = position == 0 ? 0 : std::min(position - 1, text.size());
    Place place;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == '\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = index - lineStart + 1;
    return place;
}

bool IsBlank(std::string_view text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.remove_prefix(3);
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A value as a message shows it: scalars as written, containers by kind.
std::string Shown(const Json& value) {
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    std::string text = value.dump();
    if (text.size() > kShownLength) {
        std::size_t cut = kShownLength - 3;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 sequence
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// The value of an integral number; none for any other value. Values beyond 64 bits saturate,
// which is still out of range for every field.
std::optional<std::int64_t> Whole(const Json& value) {
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return u > top ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d)
            return std::nullopt;
        if (d >= 9.2e18)
            return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::string KindChoices() {
    std::string names;
    for (PinType type : EnumValues<PinType>::values)
        names += (names.empty() ? "" : ", ") + std::string(PinTypeName(type));
    return "0..4 or one of " + names;
}

class Reader {
public:
    explicit Reader(std::string_view name) : name_(name) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw LevelLoadError("Level \"" + name_ + "\": " + what);
    }

    LevelModel Level(const Json& doc) const {
        if (!doc.is_object())
            Fail("the text is " + Shown(doc) + "; expected a JSON object");
        LevelModel model;
        if (Found f = Field(doc, "", "StartScore"))
            model.StartScore = Int(f);
        if (Found f = Field(doc, "", "Pins"); f && !f.value->is_null())
            model.Pins = Pins(f);
        if (Found f = Field(doc, "", "FirstPinIndex"))
            model.FirstPinIndex = Int(f);
        if (Found f = Field(doc, "", "CameraShift"); f && !f.value->is_null())
            model.CameraShift = Vector(f);
        return model;
    }

private:
    struct Found {
        const Json* value = nullptr;
        std::string path; // as the file spells it, e.g. Pins[2].Type
        explicit operator bool() const { return value != nullptr; }
    };

    // The exact key, else the first key equal to it ignoring case.
    static Found Field(const Json& object, const std::string& parent, std::string_view key) {
        auto prefix = [&](const std::string& spelled) {
            return parent.empty() ? spelled : parent + "." + spelled;
        };
        if (auto it = object.find(std::string(key)); it != object.end())
            return {&it.value(), prefix(it.key())};
        for (auto it = object.begin(); it != object.end(); ++it)
            if (engine::EqualsIgnoringCase(it.key(), key))
                return {&it.value(), prefix(it.key())};
        return {};
    }

    [[noreturn]] void Wrong(const Found& f, const std::string& expected) const {
        Fail(f.path + " is " + Shown(*f.value) + "; expected " + expected);
    }

    int Int(const Found& f) const {
        std::optional<std::int64_t> whole = Whole(*f.value);
        if (!whole)
            Wrong(f, "a whole number");
        if (*whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
            Wrong(f, "a whole number from -2147483648 to 2147483647");
        return static_cast<int>(*whole);
    }

    float Float(const Found& f) const {
        if (!f.value->is_number())
            Wrong(f, "a number");
        // Halfway between the largest float and the next power of two: anything smaller
        // rounds to a finite float (the largest float's own shortest spelling lies above it).
        constexpr double limit = 0x1.ffffffp+127;
        double d = f.value->get<double>();
        if (std::fabs(d) >= limit)
            Wrong(f, "a number within float range");
        return static_cast<float>(d);
    }

    bool Bool(const Found& f) const {
        if (!f.value->is_boolean())
            Wrong(f, "true or false");
        return f.value->get<bool>();
    }

    PinType Kind(const Found& f) const {
        if (f.value->is_string()) {
            const auto& text = f.value->get_ref<const std::string&>();
            for (PinType type : EnumValues<PinType>::values)
                if (engine::EqualsIgnoringCase(text, PinTypeName(type)))
                    return type;
        } else if (std::optional<std::int64_t> whole = Whole(*f.value)) {
            if (std::optional<PinType> type = PinTypeFromInt(*whole))
                return *type;
        }
        Wrong(f, KindChoices());
    }

    LevelModel::Vec3 Vector(const Found& f) const {
        if (!f.value->is_object())
            Wrong(f, "an object with x, y and z");
        LevelModel::Vec3 v;
        if (Found c = Field(*f.value, f.path, "x"))
            v.x = Float(c);
        if (Found c = Field(*f.value, f.path, "y"))
            v.y = Float(c);
        if (Found c = Field(*f.value, f.path, "z"))
            v.z = Float(c);
        return v;
    }

    std::vector<LevelModel::PinModel> Pins(const Found& f) const {
        if (!f.value->is_array())
            Wrong(f, "an array of pins");
        if (f.value->size() > LevelJson::kMaxPins)
            Fail(f.path + " holds " + std::to_string(f.value->size()) +
                 " pins; a level has at most " + std::to_string(LevelJson::kMaxPins));
        std::vector<LevelModel::PinModel> pins;
        pins.reserve(f.value->size());
        for (std::size_t i = 0; i < f.value->size(); ++i)
            pins.push_back(Pin({&(*f.value)[i], f.path + "[" + std::to_string(i) + "]"}));
        return pins;
    }

    LevelModel::PinModel Pin(const Found& f) const {
        if (!f.value->is_object())
            Wrong(f, "a pin object");
        LevelModel::PinModel pin;
        if (Found c = Field(*f.value, f.path, "P"); c && !c.value->is_null())
            pin.P = Vector(c);
        if (Found c = Field(*f.value, f.path, "Type"))
            pin.Type = Kind(c);
        if (Found c = Field(*f.value, f.path, "Score"))
            pin.Score = Int(c);
        if (Found c = Field(*f.value, f.path, "IfHasCrown"))
            pin.IfHasCrown = Bool(c);
        return pin;
    }

    std::string name_;
};

// The number to write for a position: the float's shortest spelling when that reads back as
// the same float through a double (all but a handful of floats), else the float's exact
// value, which always does.
double Written(float f, const std::string& path) {
    if (!std::isfinite(f))
        throw std::invalid_argument(path + " is not a finite number; a level file cannot hold it");
    double shortest = Json::parse(FloatJson(f).dump()).get<double>();
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

Json VectorJson(const LevelModel::Vec3& v, const std::string& path) {
    Json out = Json::object();
    out["x"] = Written(v.x, path + ".x");
    out["y"] = Written(v.y, path + ".y");
    out["z"] = Written(v.z, path + ".z");
    return out;
}

} // namespace

LevelModel LevelJson::Parse(std::string_view text, std::string_view name) {
    if (IsBlank(text))
        return {};
    Reader reader(name);
    // Checked before the parser: its tree's copies and dumps recurse once per level.
    if (std::string limit = engine::CheckJsonLimits(text, kLevelLimits); !limit.empty())
        reader.Fail("the text is " + limit);
    Checker checker;
    Json::sax_parse(text.begin(), text.end(), &checker);
    if (checker.Failed()) {
        Place place = PlaceOf(text, checker.Position());
        reader.Fail("not valid JSON at line " + std::to_string(place.line) + ", column " +
                    std::to_string(place.column) + " (" + checker.Words() + ")");
    }
    return reader.Level(Json::parse(text.begin(), text.end()));
}

std::string LevelJson::Write(const LevelModel& model) {
    Json doc = Json::object();
    doc["StartScore"] = model.StartScore;
    Json pins = Json::array();
    for (std::size_t i = 0; i < model.Pins.size(); ++i) {
        const LevelModel::PinModel& pin = model.Pins[i];
        const std::string path = "Pins[" + std::to_string(i) + "]";
        const auto type = static_cast<std::int32_t>(pin.Type);
        if (!PinTypeFromInt(type))
            throw std::invalid_argument(path + ".Type is " + std::to_string(type) +
                                        ", not a kind of pin");
        Json out = Json::object();
        out["P"] = VectorJson(pin.P, path + ".P");
        out["Type"] = type;
        out["Score"] = pin.Score;
        out["IfHasCrown"] = pin.IfHasCrown;
        pins.push_back(std::move(out));
    }
    doc["Pins"] = std::move(pins);
    doc["FirstPinIndex"] = model.FirstPinIndex;
    if (model.CameraShift)
        doc["CameraShift"] = VectorJson(*model.CameraShift, "CameraShift");
    return doc.dump(2) + "\n";
}

} // namespace game
