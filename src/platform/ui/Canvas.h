#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the 3D
// scene. Its RectTransform covers the screen (engine::Screen) in canvas units;
// with ScaleWithScreenSize one canvas unit is scaleFactor() pixels, where the
// factor blends (in log space) the width and height ratios of the screen to
// the reference resolution by matchWidthOrHeight (0 = width, 1 = height).
// The canvas Transform is placed so that world units are screen pixels.
//
// A canvas keeps a flat draw list of its visible graphics and a raycast list
// of its raycast targets, both in draw order, and rebuilds them only when
// something changed: UI components report changes (structure, layout,
// content) and a cheap walk over the tree catches moved transforms, sibling
// reordering and re-parenting. Root canvases draw in increasing sortingOrder:
// a backend walks EventSystem::canvases() and draws each drawList() in turn,
// after the 3D scene.
// A Canvas below another canvas is treated as part of the enclosing one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UIDrawCommand.h"

namespace engine {

class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;

class Canvas final : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // A new root canvas object (GameObject + RectTransform + Canvas).
    static Canvas* Create(std::string name = "Canvas", Transform* parent = nullptr);

    ScaleMode scaleMode() const { return _scaleMode; }
    void SetScaleMode(ScaleMode m);
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    // The factor used in ConstantPixelSize mode.
    float constantScaleFactor() const { return _constantScale; }
    void SetConstantScaleFactor(float f);
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas rectangle size in canvas units.
    Vector2 size() const;
    bool isRootCanvas() const;

    // Screen pixels <-> the canvas's local coordinates (origin at its pivot, canvas units).
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
    float ScreenToCanvasLength(float pixels) const { return pixels / scaleFactor(); }
    float CanvasToScreenLength(float units) const { return units * scaleFactor(); }

    // Follows the screen, runs layout and rebuilds the lists when something changed.
    void UpdateCanvas();
    // Updates every canvas of the current world now.
    static void ForceUpdateCanvases();
    // The visible graphics in draw order (up to date).
    const std::vector<UIDrawCommand>& drawList();
    // The topmost raycast target under a screen point, or nullptr (uses the lists as of the last update).
    Graphic* Raycast(Vector2 screenPoint) const;

    // Change reports from UI components.
    void SetStructureDirty() { _structureDirty = true; }
    void SetLayoutDirty() { _layoutDirty = true; }
    void SetContentDirty() { _contentDirty = true; }

    // Statistics: how often the lists and the layout were rebuilt.
    int rebuildCount() const { return _rebuilds; }
    int layoutCount() const { return _layouts; }
    // Registration order, the tie-break between equal sorting orders.
    uint64_t serial() const { return _serial; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    struct Node {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        ContentSizeFitter* fitter = nullptr;
        Selectable* selectable = nullptr;
        bool mask = false;
        int parent = -1;
    };
    struct NodeState {
        CanvasGroup::State group;
        bool clipped = false;
        Rect clip;
    };
    struct RaycastEntry {
        Graphic* graphic = nullptr;
        Rect localRect;
        Vector2 origin, axisX, axisY;
        bool clipped = false;
        Rect clip;
    };

    void FollowScreen();
    void CollectNodes();
    void CollectFrom(Transform* t, int parent);
    void RunLayout();
    void BuildLists();
    void AddGraphic(const Node& node, const NodeState& state);
    void HashTree(uint64_t& structure, uint64_t& versions) const;
    void Register();
    void Unregister();

    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 0.0f;
    float _constantScale = 1.0f;
    int _sortingOrder = 0;

    bool _structureDirty = true;
    bool _layoutDirty = true;
    bool _contentDirty = true;
    uint64_t _structureHash = 0;
    uint64_t _versionHash = 0;
    int _screenW = 0, _screenH = 0;
    float _appliedScale = 0.0f;
    uint32_t _appliedTransformVersion = 0;
    bool _poseApplied = false;
    bool _registered = false;
    uint64_t _serial = 0;
    int _rebuilds = 0;
    int _layouts = 0;

    std::vector<Node> _nodes;
    std::vector<NodeState> _states;
    std::vector<UIDrawCommand> _drawList;
    std::vector<RaycastEntry> _raycastList;

    friend class EventSystem;
};

} // namespace engine
