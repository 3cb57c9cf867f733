#pragma once
// Depth sorting of card sprites: nearer cards draw over farther ones. Road
// cards sort by their distance along the road, playable cards by their depth
// in front of the camera, factory items by their height on a stack.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace engine {
class Renderer;
class Transform;
} // namespace engine

namespace Game {

class SpriteSorter : public engine::Component {
public:
    static constexpr int SPRITESORTINDEX = 30000;

    // What the sorter needs of the card its sprite belongs to.
    class Card {
    public:
        virtual ~Card() = default;
        virtual bool isPlayable() const = 0;
        // Distance along the road (0 until worked out).
        virtual float distance() const = 0;
        virtual void RecalculateDistance() = 0;
        // The level's finish has started: road cards keep their order from then on.
        virtual bool finishStarted() const = 0;
    };

    // The sprite (or the card's label) to sort.
    engine::Renderer* renderer = nullptr;
    bool isDynamic = false;
    bool isArcadeIdle = false;
    Card* cardController = nullptr;
    float refreshRate = 0.2f;
    // The owning factory item (arcade sprites).
    engine::Transform* transformParent = nullptr;
    // The camera the sprites are seen from (the main camera when empty).
    engine::Transform* cameraTransform = nullptr;
    // Set when the card is built: the run's start and each level load.
    engine::Event<>* gameplayStarted = nullptr;
    engine::Event<int>* levelLoaded = nullptr;

    // Every rule by the sprite's kind.
    void Sort();
    // The road-distance rule alone (skipped for playable cards and once the finish started).
    void SortByDistance();
    int originalOrder() const { return _originalOrder; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _originalOrder = 0;
    float _frameRate = 5.0f;
    bool _isCardPlayable = false;
    engine::EventToken _startedToken, _loadedToken;
    engine::Ref<engine::Renderer> _watched; // the renderer whose visibility the re-sort waits on
};

} // namespace Game
