#pragma once
// Save record of the factory as a whole; it has no fields of its own yet.
#include "persistence/SaveData.h"

namespace Game {

class FactorySaveData : public Save::SaveData {};

} // namespace Game
