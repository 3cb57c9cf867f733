#include "persistence/SaveManager.h"

#include "platform/core/Log.h"

namespace Save {

namespace {

// Reused between fields so saving a record does not allocate a key each time.
std::string& KeyBuffer(const Save::SaveData& record, const RecordField& field) {
    static std::string key;
    const std::string& objectName = record.name();
    key.assign(objectName).append(field.name);
    return key;
}

} // namespace

void SaveManager::Awake() {
    _saveToken = Save::SaveData::OnDestroyed.Subscribe(this, &SaveManager::SaveData);
    _loadToken = Save::SaveData::OnCreated.Subscribe(&SaveManager::LoadSaveData);
    Instance = this;
}

void SaveManager::OnDestroy() {
    Save::SaveData::OnDestroyed.Unsubscribe(_saveToken);
    Save::SaveData::OnCreated.Unsubscribe(_loadToken);
    if (Instance == this) Instance = nullptr;
}

void SaveManager::SaveData(Save::SaveData& record) {
    engine::SaveFileStore& store = SaveFile::Store();
    for (const RecordField& field : record.Fields()) {
        if (!field.saved) continue;
        field.save(record, store, KeyBuffer(record, field));
    }
}

void SaveManager::LoadSaveData(Save::SaveData& record) {
    engine::SaveFileStore& store = SaveFile::Store();
    for (const RecordField& field : record.Fields()) {
        if (!field.saved) continue;
        const std::string& key = KeyBuffer(record, field);
        if (field.load(record, store, key)) continue;
        // Missing, or stored as another type by an older build: the field keeps its value,
        // and the file gets it.
        if (store.HasKey(key))
            engine::Log::Warning(engine::Log::Str("Save key of another type replaced: ", key));
        field.save(record, store, key);
    }
}

std::string SaveManager::Key(const Save::SaveData& record, const RecordField& field) {
    return record.name() + std::string(field.name);
}

} // namespace Save
