#pragma once
// Writes and reads save records field by field through their field tables.
//
// When created it loads every record created after it (SaveData::OnCreated) and
// saves every record that asks for it (SaveData::OnDestroyed), so it must be
// created before any record. Loading a field takes the stored value when the
// key holds one of the field's type; otherwise it writes the field's current
// value, so the file holds every key after the first load.
#include <string>
#include <string_view>

#include "persistence/RecordField.h"
#include "persistence/SaveData.h"
#include "persistence/SaveFile.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Save {

class SaveManager : public engine::Component {
public:
    static inline SaveManager* Instance = nullptr;

    // Stores every saved field of the record.
    void SaveData(Save::SaveData& record);
    // Loads every saved field of the record, writing the keys that are missing.
    static void LoadSaveData(Save::SaveData& record);

    // One value under a key of its own.
    template <class T> static void SaveField(std::string_view name, const T& value) {
        FieldTraits<T>::Save(SaveFile::Store(), name, value);
    }
    // Loads the value under name into target when there is one of T's type; otherwise
    // leaves target unchanged.
    template <class T> static void LoadField(std::string_view name, T& target) {
        FieldTraits<T>::Load(SaveFile::Store(), name, target);
    }

    // The key of a record's field: object name immediately followed by field name.
    static std::string Key(const Save::SaveData& record, const RecordField& field);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _saveToken;
    engine::EventToken _loadToken;
};

} // namespace Save
