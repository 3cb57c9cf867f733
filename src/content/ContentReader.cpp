/*
 * Turns parsed JSON into checked C++ values and reports whatever does not fit. Parse comes first;
 * the typed readers then fetch their value through Find, which deals with an absent key, and check
 * type and range themselves. They write to out only once the checks have passed, so a default the
 * caller put there survives a bad or absent field. A failed read reports at most one error, under
 * a path built by Path and Index, and reading can go on with the next field.
 */
#include "content/ContentReader.h"

#include <cmath>
#include <limits>

namespace Game {

// An empty at gets no leading dot: ("", "levels") gives "levels", while ("levels[3]", "name")
// gives "levels[3].name".
std::string ContentReader::Path(std::string_view at, std::string_view key) {
    if (at.empty()) return std::string(key);
    std::string s(at);
    s += '.';
    s += key;
    return s;
}

std::string ContentReader::Index(std::string_view at, size_t i) {
    return std::string(at) + "[" + std::to_string(i) + "]";
}

void ContentReader::OnlyKeys(const Json& obj, std::string_view at,
                             std::initializer_list<std::string_view> known) {
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || k == it.key();
        if (!ok) Error(Path(at, it.key()), "unknown field");
    }
}

bool ContentReader::Parse(std::string_view text, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        // The library's message already names the line and column.
        std::string what = e.what();
        // The message starts with a bracketed id such as "[json.exception.parse_error.101]"; its
        // underscore keeps it from matching, so the cut lands on the readable "parse error at line
        // ...". Other errors, such as a number too large for a double, lack those words and are
        // kept whole.
        size_t cut = what.find("parse error");
        Error("", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
        return false;
    }
}

const ContentReader::Json* ContentReader::Find(const Json& obj, std::string_view at, const char* key,
                                               bool required) {
    if (!obj.is_object()) {
        // Reported even for an optional key, because the record itself is wrong. Each further read
        // on the same value reports it again, so test IsObject once beforehand.
        Error(std::string(at), "expected an object");
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) Error(Path(at, key), "missing");
        return nullptr;
    }
    // Points into obj, so it holds only while obj lives and is not changed.
    return &*it;
}

bool ContentReader::Int(const Json& obj, std::string_view at, const char* key, int& out, bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    constexpr auto Max = static_cast<long long>(MaxMagnitude);
    // Unsigned comes first because is_number_integer is also true for unsigned values. The
    // comparison stays unsigned: 18446744073709551615 read as signed would become -1 and pass the
    // range check.
    if (v->is_number_unsigned()) {
        if (v->get<unsigned long long>() <= static_cast<unsigned long long>(Max)) {
            out = static_cast<int>(v->get<unsigned long long>());
            return true;
        }
    } else if (v->is_number_integer()) {
        const long long n = v->get<long long>();
        if (n >= -Max && n <= Max) {
            out = static_cast<int>(n);
            return true;
        }
    } else {
        // A float lands here even when its value is whole: 3.0 is refused, 3 is accepted.
        Error(Path(at, key), "expected a whole number, found " + v->dump());
        return false;
    }
    Error(Path(at, key), "expected a whole number from -1000000 to 1000000, found " + v->dump());
    return false;
}

bool ContentReader::Float(const Json& obj, std::string_view at, const char* key, float& out, bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    if (!v->is_number()) {
        Error(Path(at, key), "expected a number, found " + v->dump());
        return false;
    }
    // Written as a negated <= so that NaN, which fails every ordered comparison, is refused too.
    // The check runs on the double, before it is narrowed to float.
    if (!(std::fabs(v->get<double>()) <= MaxMagnitude)) {
        Error(Path(at, key), "expected a number from -1000000 to 1000000, found " + v->dump());
        return false;
    }
    out = v->get<float>();
    return true;
}

bool ContentReader::Bool(const Json& obj, std::string_view at, const char* key, bool& out, bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    if (!v->is_boolean()) {
        Error(Path(at, key), "expected true or false, found " + v->dump());
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ContentReader::String(const Json& obj, std::string_view at, const char* key, std::string& out,
                           bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    if (!v->is_string()) {
        Error(Path(at, key), "expected a text, found " + v->dump());
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ContentReader::Vec3(const Json& obj, std::string_view at, const char* key, engine::Vector3& out,
                         bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    // The size is tested before the elements are touched, as indexing a const array past its end
    // is undefined.
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number()) {
        Error(Path(at, key), "expected [x, y, z], found " + v->dump());
        return false;
    }
    for (const Json& c : *v)
        if (!(std::fabs(c.get<double>()) <= MaxMagnitude)) {
            Error(Path(at, key), "expected [x, y, z] within 1000000, found " + v->dump());
            return false;
        }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    return true;
}

bool ContentReader::Color(const Json& obj, std::string_view at, const char* key, engine::Color& out,
                          bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    engine::Color c;
    if (!v->is_string() || !engine::Color::TryParseHex(v->get<std::string>(), c)) {
        Error(Path(at, key), "expected a colour \"#RRGGBB\", found " + v->dump());
        return false;
    }
    out = c;
    return true;
}

bool ContentReader::Type(const Json& value, std::string_view at, FollowerType& out) {
    if (value.is_string()) {
        if (FollowerController::TryParseType(value.get<std::string>(), out)) return true;
        Error(std::string(at), "unknown monster kind " + value.dump());
        return false;
    }
    // True for signed and unsigned numbers alike. An unsigned value too big for long long turns
    // negative in the conversion and so fails n >= 0.
    if (value.is_number_integer()) {
        long long n = value.get<long long>();
        if (n >= 0 && n < FollowerController::kFollowerTypeCount) {
            out = static_cast<FollowerType>(n);
            return true;
        }
        Error(std::string(at), "monster kind number " + value.dump() + " is outside 0..73");
        return false;
    }
    Error(std::string(at), "expected a monster kind name, found " + value.dump());
    return false;
}

bool ContentReader::Type(const Json& obj, std::string_view at, const char* key, FollowerType& out,
                         bool required) {
    const Json* v = Find(obj, at, key, required);
    // Find has already dealt with an absent key, and the && keeps its null from being
    // dereferenced.
    return v && Type(*v, Path(at, key), out);
}

bool ContentReader::Tier(const Json& obj, std::string_view at, const char* key, CardTier& out,
                         bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return false;
    static constexpr std::string_view kTiers[] = {"Tier1", "Tier2", "Tier3", "Tier4"};
    // The match is exact, case included, and the index becomes the enum value: "Tier3" is index 2.
    // Non-strings and unmatched strings both fall through to the one error below.
    if (v->is_string())
        for (int i = 0; i < 4; ++i)
            if (v->get<std::string>() == kTiers[i]) {
                out = static_cast<CardTier>(i);
                return true;
            }
    Error(Path(at, key), "expected \"Tier1\" to \"Tier4\", found " + v->dump());
    return false;
}

const ContentReader::Json* ContentReader::Array(const Json& obj, std::string_view at, const char* key,
                                                bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return nullptr;
    if (!v->is_array()) {
        // Cut to 60 characters, since a whole record could stand here by mistake.
        Error(Path(at, key), "expected a list, found " + v->dump().substr(0, 60));
        return nullptr;
    }
    return v;
}

const ContentReader::Json* ContentReader::Object(const Json& obj, std::string_view at, const char* key,
                                                 bool required) {
    const Json* v = Find(obj, at, key, required);
    if (!v) return nullptr;
    if (!v->is_object()) {
        Error(Path(at, key), "expected an object, found " + v->dump().substr(0, 60));
        return nullptr;
    }
    return v;
}

} // namespace Game
