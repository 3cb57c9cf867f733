#pragma once
// Reads typed fields out of one content file's JSON, reporting every missing
// field and wrong type against the file and the field's path ("levels[3].startMoney").
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentDiagnostics.h"
#include "game/battle/CardController.h"
#include "game/battle/FollowerController.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Game {

class ContentReader {
public:
    using Json = nlohmann::json;

    ContentReader(ContentDiagnostics& diagnostics, std::string file)
        : _diag(diagnostics), _file(std::move(file)) {}

    const std::string& file() const { return _file; }
    void Error(std::string field, std::string message) {
        _diag.Error(_file, std::move(field), std::move(message));
    }

    // Parses text; reports the parse error with its line and column and returns false.
    bool Parse(std::string_view text, Json& out);

    // Each reads obj[key] into out. A missing key is reported when required (and
    // leaves out as it was); a value of the wrong type is always reported.
    // `at` is the path of obj ("" for the file's root). True when out was set.
    // Numbers beyond ±MaxMagnitude (or not finite) are reported: no designed quantity is that
    // large, and it would overflow the game's arithmetic. Fields have tighter bounds of their own.
    static constexpr double MaxMagnitude = 1e6;
    bool Int(const Json& obj, std::string_view at, const char* key, int& out, bool required = true);
    bool Float(const Json& obj, std::string_view at, const char* key, float& out, bool required = true);
    bool Bool(const Json& obj, std::string_view at, const char* key, bool& out, bool required = true);
    bool String(const Json& obj, std::string_view at, const char* key, std::string& out,
                bool required = true);
    // [x, y, z].
    bool Vec3(const Json& obj, std::string_view at, const char* key, engine::Vector3& out,
              bool required = true);
    // "#RRGGBB" or "#RRGGBBAA".
    bool Color(const Json& obj, std::string_view at, const char* key, engine::Color& out,
               bool required = true);
    // The optional free-text "note" a designer may add to any record: only checked to be text.
    void Note(const Json& obj, std::string_view at) {
        std::string ignored;
        String(obj, at, "note", ignored, false);
    }
    // A value name (any case) or its number.
    bool Type(const Json& obj, std::string_view at, const char* key, FollowerType& out, bool required = true);
    bool Type(const Json& value, std::string_view at, FollowerType& out);
    // "Tier1".."Tier4".
    bool Tier(const Json& obj, std::string_view at, const char* key, CardTier& out, bool required = true);
    // The array under key (nullptr, reported when required, when it is missing or not an array).
    const Json* Array(const Json& obj, std::string_view at, const char* key, bool required = true);
    const Json* Object(const Json& obj, std::string_view at, const char* key, bool required = true);

    // False (and reported) when value is not an object.
    bool IsObject(const Json& value, std::string_view at) {
        if (value.is_object()) return true;
        Error(std::string(at), "expected an object, found " + value.dump().substr(0, 60));
        return false;
    }
    // Reports every key of obj that is not in `known` (a misspelt optional field would
    // otherwise be read as its default without a word).
    void OnlyKeys(const Json& obj, std::string_view at, std::initializer_list<std::string_view> known);

    static std::string Path(std::string_view at, std::string_view key);
    static std::string Index(std::string_view at, size_t i);

private:
    const Json* Find(const Json& obj, std::string_view at, const char* key, bool required);

    ContentDiagnostics& _diag;
    std::string _file;
};

} // namespace Game
