#pragma once
// A camera track: a smooth curve (Catmull-Rom) through waypoints given in the
// object's local space. Positions on it can be given in three units:
//   PathUnits  - waypoint index: 0 is the first waypoint, 1 the second, ...
//                (maxPathUnits() is count - 1, or count when looped);
//   Distance   - metres along the curve in world space (0..PathLength());
//   Normalized - fraction of the length (0..1).
// Out-of-range positions clamp to the ends, or wrap when the track is looped.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace engine {

class DollyTrack : public Component {
public:
    enum class PositionUnits { PathUnits, Distance, Normalized };

    DollyTrack() = default;
    explicit DollyTrack(std::vector<Vector3> waypoints) : _waypoints(std::move(waypoints)) {}

    // Samples per segment of the distance table.
    int resolution = 50;

    const std::vector<Vector3>& waypoints() const { return _waypoints; }
    int waypointCount() const { return static_cast<int>(_waypoints.size()); }
    void SetWaypoints(std::vector<Vector3> waypoints);
    // Ignored when index is out of range.
    void SetWaypoint(int index, Vector3 localPosition);
    void AddWaypoint(Vector3 localPosition);
    bool looped() const { return _looped; }
    void SetLooped(bool looped);

    float maxPathUnits() const;
    float PathLength() const;
    float ToPathUnits(float position, PositionUnits units) const;
    float FromPathUnits(float pathUnits, PositionUnits units) const;

    // World-space point, unit tangent and orientation (forward along the tangent,
    // up towards the track object's up).
    Vector3 EvaluatePosition(float position, PositionUnits units = PositionUnits::PathUnits) const;
    Vector3 EvaluateTangent(float position, PositionUnits units = PositionUnits::PathUnits) const;
    Quaternion EvaluateOrientation(float position, PositionUnits units = PositionUnits::PathUnits) const;
    // Local-space point at a position in path units.
    Vector3 EvaluateLocalPosition(float pathUnits) const;

private:
    float Standardize(float pathUnits) const;
    void EnsureTable() const;

    std::vector<Vector3> _waypoints;
    bool _looped = false;
    uint32_t _edits = 1;
    // Cumulative world distance at each sample (resolution per segment).
    mutable std::vector<float> _distances;
    mutable uint32_t _tableEdits = 0;
    mutable uint32_t _tableTransform = 0;
    mutable int _tableResolution = 0;
};

} // namespace engine
