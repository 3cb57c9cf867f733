#pragma once
// One entry of a save record's field table. A record lists its fields once, in
// the order they are saved:
//
//     std::span<const RecordField> GiftBoxSave::Fields() const {
//         static constexpr RecordField fields[] = {
//             RecordField::Of<&GiftBoxSave::unlockList>("unlockList"),
//             RecordField::Of<&GiftBoxSave::currentKeyCount>("currentKeyCount"),
//         };
//         return fields;
//     }
//
// Each entry names the field, points at it (a member, a class-wide member, or a
// getter/setter pair), knows the field's stored type, and says whether it is
// saved: entries marked NotSaved{} are never written or read, whatever their type.
//
// Stored types: int, float, bool, std::string, engine::Vector3 (three floats),
// enumerations (as int), std::vector of int, float, std::string or an enumeration,
// and std::vector<T> of any T with a SaveCodec<T> (a fixed number of ints each).
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/storage/SaveFileStore.h"

namespace Save {

class SaveData;

// Marks a field that is neither saved nor loaded.
struct NotSaved {};

// Specialise for a struct stored in a list: each element becomes Width ints.
//     template <> struct SaveCodec<Item> {
//         static constexpr int Width = 2;
//         static void Encode(const Item& item, int* out) { out[0] = item.kind; out[1] = item.count; }
//         static void Decode(const int* in, Item& item) { item.kind = in[0]; item.count = in[1]; }
//     };
template <class T> struct SaveCodec;

enum class FieldType { Int, Float, Bool, String, Vector3, IntList, FloatList, StringList, Unsaved };

// How a field type is written to and read from the save file. Load leaves value
// untouched and returns false unless the key holds a value of the field's type.
template <class T> struct FieldTraits;

template <> struct FieldTraits<int> {
    static constexpr FieldType type = FieldType::Int;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const int& v) { return s.Set(k, v); }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, int& v) { return s.Get(k, v); }
};
template <> struct FieldTraits<float> {
    static constexpr FieldType type = FieldType::Float;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const float& v) { return s.Set(k, v); }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, float& v) { return s.Get(k, v); }
};
template <> struct FieldTraits<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const bool& v) { return s.Set(k, v); }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, bool& v) { return s.Get(k, v); }
};
template <> struct FieldTraits<std::string> {
    static constexpr FieldType type = FieldType::String;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const std::string& v) {
        return s.Set(k, std::string_view(v));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, std::string& v) {
        return s.Get(k, v);
    }
};
template <> struct FieldTraits<engine::Vector3> {
    static constexpr FieldType type = FieldType::Vector3;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const engine::Vector3& v) {
        const float xyz[3] = {v.x, v.y, v.z};
        return s.Set(k, std::span<const float>(xyz));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, engine::Vector3& v) {
        float xyz[3];
        if (!s.Get(k, std::span<float>(xyz))) return false;
        v = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
};
template <class T>
requires(std::is_same_v<T, int> || std::is_same_v<T, float> ||
         std::is_same_v<T, std::string>) struct FieldTraits<std::vector<T>> {
    static constexpr FieldType type = std::is_same_v<T, int>     ? FieldType::IntList
                                      : std::is_same_v<T, float> ? FieldType::FloatList
                                                                 : FieldType::StringList;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const std::vector<T>& v) {
        return s.Set(k, std::span<const T>(v));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, std::vector<T>& v) {
        return s.Get(k, v);
    }
};
template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static constexpr FieldType type = FieldType::Int;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const E& v) {
        return s.Set(k, static_cast<int>(v));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, E& v) {
        int raw = 0;
        if (!s.Get(k, raw)) return false;
        v = static_cast<E>(raw);
        return true;
    }
};
template <class E>
requires std::is_enum_v<E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldType type = FieldType::IntList;
    static bool Save(engine::SaveFileStore& s, std::string_view k, const std::vector<E>& v) {
        std::vector<int> raw(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            raw[i] = static_cast<int>(v[i]);
        return s.Set(k, std::span<const int>(raw));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, std::vector<E>& v) {
        std::vector<int> raw;
        if (!s.Get(k, raw)) return false;
        v.resize(raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
            v[i] = static_cast<E>(raw[i]);
        return true;
    }
};
template <class T>
requires(SaveCodec<T>::Width > 0) struct FieldTraits<std::vector<T>> {
    static constexpr FieldType type = FieldType::IntList;
    static constexpr size_t width = static_cast<size_t>(SaveCodec<T>::Width);
    static bool Save(engine::SaveFileStore& s, std::string_view k, const std::vector<T>& v) {
        std::vector<int> raw(v.size() * width);
        for (size_t i = 0; i < v.size(); ++i)
            SaveCodec<T>::Encode(v[i], raw.data() + i * width);
        return s.Set(k, std::span<const int>(raw));
    }
    static bool Load(const engine::SaveFileStore& s, std::string_view k, std::vector<T>& v) {
        std::vector<int> raw;
        if (!s.Get(k, raw) || raw.size() % width != 0) return false;
        v.assign(raw.size() / width, T{});
        for (size_t i = 0; i < v.size(); ++i)
            SaveCodec<T>::Decode(raw.data() + i * width, v[i]);
        return true;
    }
};

namespace detail {

// Reaches a field from its record: instance members through the record, class-wide
// members directly.
template <auto Member> struct FieldAccess;
template <class C, class T, T C::*Member> struct FieldAccess<Member> {
    using Type = T;
    static constexpr bool classWide = false;
    static T& Get(SaveData& record) { return static_cast<C&>(record).*Member; }
    static const T& Get(const SaveData& record) { return static_cast<const C&>(record).*Member; }
};
template <class T, T* Member> struct FieldAccess<Member> {
    using Type = T;
    static constexpr bool classWide = true;
    static T& Get(const SaveData&) { return *Member; }
};

template <auto Member> struct MemberThunks {
    using Access = FieldAccess<Member>;
    using Traits = FieldTraits<std::remove_cv_t<typename Access::Type>>;
    static bool Save(const SaveData& record, engine::SaveFileStore& store, std::string_view key) {
        return Traits::Save(store, key, Access::Get(record));
    }
    static bool Load(SaveData& record, const engine::SaveFileStore& store, std::string_view key) {
        return Traits::Load(store, key, Access::Get(record));
    }
};

template <class C, class R> C GetterClass(R (C::*)() const);
template <class C, class R> R GetterResult(R (C::*)() const);

template <auto Getter, auto Setter> struct AccessorThunks {
    using Class = decltype(GetterClass(Getter));
    using Type = std::remove_cvref_t<decltype(GetterResult(Getter))>;
    using Traits = FieldTraits<Type>;
    static bool Save(const SaveData& record, engine::SaveFileStore& store, std::string_view key) {
        const Type value = (static_cast<const Class&>(record).*Getter)();
        return Traits::Save(store, key, value);
    }
    static bool Load(SaveData& record, const engine::SaveFileStore& store, std::string_view key) {
        Type value = (static_cast<const Class&>(record).*Getter)();
        if (!Traits::Load(store, key, value)) return false;
        (static_cast<Class&>(record).*Setter)(std::move(value));
        return true;
    }
};

} // namespace detail

struct RecordField {
    using SaveFn = bool (*)(const SaveData& record, engine::SaveFileStore& store, std::string_view key);
    using LoadFn = bool (*)(SaveData& record, const engine::SaveFileStore& store, std::string_view key);

    std::string_view name;
    FieldType type = FieldType::Unsaved;
    bool saved = false;
    bool classWide = false;
    SaveFn save = nullptr; // both null when not saved
    LoadFn load = nullptr;

    // A member field (or a class-wide member, given as &Record::field) that is saved.
    template <auto Member> static constexpr RecordField Of(std::string_view name) {
        using Thunks = detail::MemberThunks<Member>;
        return {name, Thunks::Traits::type, true, Thunks::Access::classWide, &Thunks::Save, &Thunks::Load};
    }
    // A field of any type that is neither saved nor loaded.
    template <auto Member> static constexpr RecordField Of(std::string_view name, NotSaved) {
        return {name, FieldType::Unsaved, false, detail::FieldAccess<Member>::classWide, nullptr, nullptr};
    }
    // A value reached through a const getter and a setter; loading passes the stored value
    // to the setter.
    template <auto Getter, auto Setter> static constexpr RecordField Accessor(std::string_view name) {
        using Thunks = detail::AccessorThunks<Getter, Setter>;
        return {name, Thunks::Traits::type, true, false, &Thunks::Save, &Thunks::Load};
    }
};

} // namespace Save
