#pragma once
// A building told when its site has been built.
namespace Game {

class IActivation {
public:
    virtual ~IActivation() = default;
    virtual void Activate() = 0;
};

} // namespace Game
