#pragma once
// Base of every save record: a component whose listed fields are stored in the
// save file, each under the record object's name followed by the field's name
// (a record named "Chest" stores currentKeyCount under "ChestcurrentKeyCount").
//
// A record announces itself through OnCreated when it is created (the save
// manager loads it then) and through OnDestroyed whenever its owner calls
// Save() (the save manager writes it then). Nothing saves a record by itself.
#include <span>

#include "persistence/RecordField.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Save {

class SaveData : public engine::Component {
public:
    // Raised by every record when it is created.
    static inline engine::Event<SaveData&> OnCreated;
    // Raised by Save().
    static inline engine::Event<SaveData&> OnDestroyed;
    // Raised by Save() just before OnDestroyed, while the file still holds the old values.
    static inline engine::Event<SaveData&> OnSaving;

    // Asks for the record's fields to be written now.
    void Save() {
        OnSaving.Raise(*this);
        OnDestroyed.Raise(*this);
    }

    // The record's field table (see RecordField.h), inherited fields included; none by default.
    virtual std::span<const RecordField> Fields() const { return {}; }

protected:
    // Raises OnCreated. A record that prepares its fields when created does so first,
    // then calls this.
    void Awake() override { OnCreated.Raise(*this); }
    void OnDestroy() override {}
};

} // namespace Save
