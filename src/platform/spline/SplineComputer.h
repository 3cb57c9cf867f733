#pragma once
// A smooth path through control points kept in the object's local space.
//
// The curve is a Catmull-Rom spline through every point (centripetal by
// default; the ends get mirrored phantom points, so two points make a straight
// line) or a polyline. All queries answer in world space: the points are
// transformed by the object's transform, and an arc-length table turns
// "percent" (the fraction of the length, 0..1) into a place on the curve, so
// equal steps of percent are equal distances.
//
// World data is rebuilt lazily: changing points or settings marks it dirty,
// and every query first compares the transform's version (then its matrix)
// with the pose it was built for. Rebuild() does the same work at once, e.g.
// right after moving the object, so later queries cost nothing extra.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace engine {

class SplineComputer : public Component {
public:
    enum class Type { Centripetal, Uniform, Linear };
    enum class Direction { Forward, Backward };

    SplineComputer() = default;

    // --- control points (local space) ---
    int pointCount() const { return static_cast<int>(_points.size()); }
    const std::vector<SplinePoint>& points() const { return _points; }
    // The point at index (a default point when out of range).
    SplinePoint GetPoint(int index) const;
    void SetPoint(int index, const SplinePoint& point);
    void SetPoints(std::span<const SplinePoint> points);
    void SetPoints(const std::vector<SplinePoint>& points) {
        SetPoints(std::span<const SplinePoint>(points));
    }
    void AddPoint(const SplinePoint& point);
    void ClearPoints();
    Vector3 GetPointPosition(int index, Space space = Space::World) const;
    void SetPointPosition(int index, Vector3 position, Space space = Space::World);
    // World position of the last control point (the object's position when empty).
    Vector3 lastPointPosition() const { return GetPointPosition(pointCount() - 1); }

    // --- settings ---
    Type type() const { return _type; }
    void SetType(Type type);
    // Table entries per segment between two control points (1..256, default 16).
    int sampleRate() const { return _sampleRate; }
    void SetSampleRate(int samplesPerSegment);

    // Brings the world data up to date now.
    void Rebuild();
    // Bumped each time the world data changes (points, settings or pose).
    uint32_t version() const;

    // --- queries (world space; percents are clamped to 0..1) ---
    float length() const { return CalculateLength(); }
    float CalculateLength(double from = 0.0, double to = 1.0) const;
    SplineSample Evaluate(double percent) const {
        SplineSample s;
        Evaluate(percent, s);
        return s;
    }
    void Evaluate(double percent, SplineSample& out) const;
    Vector3 EvaluatePosition(double percent) const;
    // Percent of the nearest point of the curve between from and to; points
    // beyond either end project onto that end exactly.
    double Project(Vector3 worldPoint, double from = 0.0, double to = 1.0) const;
    void Project(Vector3 worldPoint, SplineSample& out, double from = 0.0, double to = 1.0) const;
    // Percent reached by moving `distance` metres along the curve from
    // `from`, stopping at the ends; `moved` gets the distance actually covered.
    double Travel(double from, float distance, Direction direction = Direction::Forward) const;
    double Travel(double from, float distance, Direction direction, float& moved) const;
    float PercentToDistance(double percent) const;
    double DistanceToPercent(float distance) const;

private:
    // World-space cubic of one segment: p(t) = ((a t + b) t + c) t + d, t in 0..1.
    struct Cubic {
        Vector3 a, b, c, d;
    };

    void MarkDirty() { _dirty = true; }
    void EnsureUpToDate() const;
    void BuildWorldData() const;
    // Global curve parameter (segment index + t) at a distance along the curve.
    float ParameterAtDistance(float distance) const;
    float DistanceAtParameter(float u) const;
    Vector3 PositionAt(float u) const;
    void SampleAt(float u, float distance, SplineSample& out) const;
    const Matrix4x4& CurrentMatrix() const;

    std::vector<SplinePoint> _points;
    Type _type = Type::Centripetal;
    int _sampleRate = 16;

    // World data, rebuilt on demand.
    mutable bool _dirty = true;
    mutable uint32_t _version = 0;
    mutable uint32_t _transformVersion = 0;
    mutable Matrix4x4 _matrix;
    mutable std::vector<Cubic> _segments;
    mutable std::vector<Vector3> _worldPoints;
    mutable std::vector<Vector3> _worldUps; // per point; world up where a point has no normal
    mutable bool _hasNormals = false;
    mutable std::vector<float> _tableDistance; // cumulative length at u = i / _sampleRate
    mutable std::vector<Vector3> _tablePosition;
    mutable float _length = 0.0f;
    mutable Vector3 _fallbackForward = Vector3::forward();
    mutable Vector3 _origin;

    friend class SplineMesh;
};

} // namespace engine
