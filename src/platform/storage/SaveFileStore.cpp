/*
 * Encodes typed values for the save-file part of the shared database and decodes them again.
 * Single values go to the database directly; lists are first packed into _scratch, which the list
 * setters share and each one clears before use. Getters run inside a database callback that checks
 * the stored type and shape before touching the caller's variable, so a false result leaves it
 * unchanged. The helpers at the top define the byte layout, and writer and reader must change
 * together.
 */
#include "platform/storage/SaveFileStore.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Lists are stored as little-endian blobs: ints as int32, floats as their IEEE-754
// bits, strings as a uint32 byte length followed by the bytes.
void AppendU32(std::vector<std::byte>& out, uint32_t value) {
    // Shifting puts the lowest byte first whatever the host's byte order: 0x01020304 is appended
    // as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::byte>((value >> shift) & 0xFF));
}

uint32_t ReadU32(const std::byte* in) {
    uint32_t value = 0;
    // Each byte is widened to uint32_t before the shift, so a top byte of 0x80 or more cannot run
    // into the sign bit of an int.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

template <class T> bool DecodeWords(std::span<const std::byte> bytes, std::vector<T>& out) {
    // Checked before the resize, so a blob with a partial last word leaves out as it was.
    if (bytes.size() % 4 != 0) return false;
    out.resize(bytes.size() / 4);
    // The bits are reinterpreted, not converted: FF FF FF FF decodes to -1 as an int, and 00 00 80
    // 3F to 1.0 as a float.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::bit_cast<T>(ReadU32(bytes.data() + 4 * i));
    return true;
}

// Calls emit(string_view) for each string; false when the blob is malformed.
template <class Emit> bool WalkStrings(std::span<const std::byte> bytes, Emit&& emit) {
    size_t at = 0;
    // at never passes bytes.size(), so the unsigned subtractions below cannot wrap.
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return false;
        const size_t length = ReadU32(bytes.data() + at);
        at += 4;
        // Compares with what is left instead of adding length to at, which a huge stored length
        // could overflow. In a 6-byte blob whose prefix says 5, only 2 bytes remain and the walk
        // fails.
        if (bytes.size() - at < length) return false;
        emit(std::string_view(reinterpret_cast<const char*>(bytes.data() + at), length));
        at += length;
    }
    return true;
}

std::string_view AsText(std::span<const std::byte> bytes) {
    return bytes.empty() ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

bool SaveFileStore::Set(std::string_view key, int value) {
    return _database.WriteInteger(OwnStore, key, ValueType::Int, value);
}

bool SaveFileStore::Set(std::string_view key, float value) {
    return _database.WriteReal(OwnStore, key, value);
}

bool SaveFileStore::Set(std::string_view key, bool value) {
    // Bool has its own type tag, so a stored bool does not load through the int getter, nor an int
    // through the bool getter.
    return _database.WriteInteger(OwnStore, key, ValueType::Bool, value ? 1 : 0);
}

bool SaveFileStore::Set(std::string_view key, std::string_view value) {
    return _database.WriteText(OwnStore, key, value);
}

bool SaveFileStore::Set(std::string_view key, std::span<const int> values) {
    // clear() keeps the capacity, so later lists of similar size reuse the buffer.
    _scratch.clear();
    for (int value : values)
        AppendU32(_scratch, static_cast<uint32_t>(value));
    return _database.WriteBlob(OwnStore, key, ValueType::IntList, _scratch);
}

bool SaveFileStore::Set(std::string_view key, std::span<const float> values) {
    _scratch.clear();
    for (float value : values)
        AppendU32(_scratch, std::bit_cast<uint32_t>(value));
    return _database.WriteBlob(OwnStore, key, ValueType::FloatList, _scratch);
}

bool SaveFileStore::Set(std::string_view key, std::span<const std::string> values) {
    _scratch.clear();
    for (const std::string& value : values) {
        // The length prefix lets strings hold zero bytes and keeps empty ones: "ab" and "" become
        // 02 00 00 00 61 62 00 00 00 00.
        AppendU32(_scratch, static_cast<uint32_t>(value.size()));
        const auto* bytes = reinterpret_cast<const std::byte*>(value.data());
        _scratch.insert(_scratch.end(), bytes, bytes + value.size());
    }
    return _database.WriteBlob(OwnStore, key, ValueType::StringList, _scratch);
}

bool SaveFileStore::Get(std::string_view key, int& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::Int) return false;
        out = static_cast<int>(value.integer);
        return true;
    });
}

bool SaveFileStore::Get(std::string_view key, float& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::Float) return false;
        out = static_cast<float>(value.real);
        return true;
    });
}

bool SaveFileStore::Get(std::string_view key, bool& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::Bool) return false;
        out = value.integer != 0;
        return true;
    });
}

bool SaveFileStore::Get(std::string_view key, std::string& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::String) return false;
        out.assign(AsText(value.bytes));
        return true;
    });
}

bool SaveFileStore::Get(std::string_view key, std::vector<int>& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::IntList || value.bytes.size() % 4 != 0) return false;
        return DecodeWords(value.bytes, out);
    });
}

bool SaveFileStore::Get(std::string_view key, std::vector<float>& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::FloatList || value.bytes.size() % 4 != 0) return false;
        return DecodeWords(value.bytes, out);
    });
}

bool SaveFileStore::Get(std::string_view key, std::vector<std::string>& out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        if (value.type != ValueType::StringList) return false;
        size_t count = 0;
        // The first walk only validates and counts. A malformed tail is found before out is
        // resized, so no half-loaded list reaches the caller.
        if (!WalkStrings(value.bytes, [&](std::string_view) { ++count; })) return false;
        // Reuse the existing strings' buffers.
        out.resize(count);
        size_t i = 0;
        // These are the same bytes that just passed, so this walk emits exactly count strings and
        // i stays within out.
        WalkStrings(value.bytes, [&](std::string_view text) { out[i++].assign(text); });
        return true;
    });
}

bool SaveFileStore::Get(std::string_view key, std::span<float> out) const {
    return _database.Read(OwnStore, key, [&](const Database::StoredValue& value) {
        // A span cannot be resized, so the byte count must match exactly: three floats need 12
        // bytes, and a stored list of four is refused. The check also keeps the reads below inside
        // the blob.
        if (value.type != ValueType::FloatList || value.bytes.size() != 4 * out.size()) return false;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = std::bit_cast<float>(ReadU32(value.bytes.data() + 4 * i));
        return true;
    });
}

bool SaveFileStore::HasKey(std::string_view key) const {
    return _database.Contains(OwnStore, key);
}

bool SaveFileStore::DeleteKey(std::string_view key) {
    return _database.Delete(OwnStore, key);
}

bool SaveFileStore::DeleteAll() {
    return _database.DeleteAll(OwnStore);
}

std::vector<std::string> SaveFileStore::Keys(std::string_view prefix) const {
    return _database.Keys(OwnStore, prefix);
}

} // namespace engine
