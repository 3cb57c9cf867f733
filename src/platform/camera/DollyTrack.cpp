/*
 * Evaluates a Catmull-Rom curve through the waypoints and converts between path units and distance
 * along it. Each evaluation first becomes path units, then a local point, then a world one.
 * Distances come from a table of cumulative world lengths, built on demand and rebuilt when the
 * edit counter, the transform's version or the resolution differs from what it was built with.
 * Code that changes _waypoints or _looped must therefore raise _edits.
 */
#include "platform/camera/DollyTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine {

void DollyTrack::SetWaypoints(std::vector<Vector3> waypoints) {
    _waypoints = std::move(waypoints);
    ++_edits;
}

void DollyTrack::SetWaypoint(int index, Vector3 p) {
    if (index < 0 || index >= waypointCount()) return;
    _waypoints[static_cast<size_t>(index)] = p;
    ++_edits;
}

void DollyTrack::AddWaypoint(Vector3 p) {
    _waypoints.push_back(p);
    ++_edits;
}

void DollyTrack::SetLooped(bool looped) {
    if (looped == _looped) return;
    _looped = looped;
    ++_edits;
}

// Number of segments: 4 waypoints give 3, or 4 when looped because the last one joins the first.
// Fewer than 2 waypoints make no curve and give 0.
float DollyTrack::maxPathUnits() const {
    int n = waypointCount();
    if (n < 2) return 0.0f;
    return static_cast<float>(_looped ? n : n - 1);
}

float DollyTrack::Standardize(float u) const {
    float max = maxPathUnits();
    if (max <= 0.0f) return 0.0f;
    if (_looped) return Mathf::Repeat(u, max);
    return Mathf::Clamp(u, 0.0f, max);
}

Vector3 DollyTrack::EvaluateLocalPosition(float u) const {
    int n = waypointCount();
    if (n == 0) return Vector3::zero();
    if (n == 1) return _waypoints[0];
    u = Standardize(u);
    // The end of an open track belongs to the last segment: with 4 waypoints, u = 3 gives segment
    // 2 and t = 1, not a segment 3 that does not exist.
    int seg = Mathf::Min(static_cast<int>(std::floor(u)), _looped ? n - 1 : n - 2);
    float t = u - static_cast<float>(seg);
    auto at = [&](int i) {
        // Neighbours run from seg - 1 to seg + 2. A loop wraps them, so -1 means the last
        // waypoint; the double modulo is needed because % keeps the sign. An open track repeats
        // its end waypoints.
        if (_looped) return _waypoints[static_cast<size_t>(((i % n) + n) % n)];
        return _waypoints[static_cast<size_t>(Mathf::Clamp(i, 0, n - 1))];
    };
    Vector3 p0 = at(seg - 1), p1 = at(seg), p2 = at(seg + 1), p3 = at(seg + 2);
    // Uniform Catmull-Rom: passes through p1 at t = 0 and p2 at t = 1.
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Must run before _distances or _tableResolution is read; PathLength does this for both
// conversions.
void DollyTrack::EnsureTable() const {
    uint32_t tv = transform()->version();
    int res = Mathf::Max(1, resolution);
    if (_tableEdits == _edits && _tableTransform == tv && _tableResolution == res && !_distances.empty())
        return;
    _tableEdits = _edits;
    _tableTransform = tv;
    _tableResolution = res;
    float max = maxPathUnits();
    // One sample more than the steps, to include the end: 3 segments at resolution 50 give 151. A
    // track without segments gets a single 0.
    int samples = static_cast<int>(max) * res + 1;
    _distances.assign(static_cast<size_t>(Mathf::Max(samples, 1)), 0.0f);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 prev = m.MultiplyPoint3x4(EvaluateLocalPosition(0.0f));
    for (int i = 1; i < samples; ++i) {
        Vector3 p =
            m.MultiplyPoint3x4(EvaluateLocalPosition(static_cast<float>(i) / static_cast<float>(res)));
        _distances[static_cast<size_t>(i)] =
            _distances[static_cast<size_t>(i - 1)] + Vector3::Distance(prev, p);
        prev = p;
    }
}

float DollyTrack::PathLength() const {
    if (maxPathUnits() <= 0.0f) return 0.0f;
    EnsureTable();
    return _distances.back();
}

// Path units pass through unchanged, without clamping or wrapping; EvaluateLocalPosition does that
// itself. The other units are wrapped or clamped as a distance, so Normalized 1.25 on a loop means
// a quarter of the way round.
float DollyTrack::ToPathUnits(float pos, PositionUnits units) const {
    if (units == PositionUnits::PathUnits) return pos;
    float length = PathLength();
    if (length <= 0.0f) return 0.0f;
    float d = units == PositionUnits::Normalized ? pos * length : pos;
    d = _looped ? Mathf::Repeat(d, length) : Mathf::Clamp(d, 0.0f, length);
    // Finds the first sample beyond d, so d lies between samples i - 1 and i. At resolution 50,
    // with 4.0 m at sample 10 and 4.5 m at sample 11, d = 4.25 gives (10 + 0.5) / 50 = 0.21. The
    // full length has no sample beyond it and gives the end of the track.
    auto it = std::upper_bound(_distances.begin(), _distances.end(), d);
    size_t i = static_cast<size_t>(it - _distances.begin());
    if (i == 0) return 0.0f;
    if (i >= _distances.size()) return maxPathUnits();
    float a = _distances[i - 1], b = _distances[i];
    float f = b > a ? (d - a) / (b - a) : 0.0f;
    return (static_cast<float>(i - 1) + f) / static_cast<float>(_tableResolution);
}

float DollyTrack::FromPathUnits(float u, PositionUnits units) const {
    if (units == PositionUnits::PathUnits) return u;
    float length = PathLength();
    if (length <= 0.0f) return 0.0f;
    u = Standardize(u);
    // The reverse lookup: u = 0.21 at resolution 50 is 10.5, halfway between samples 10 and 11.
    // The last sample has no successor to interpolate with.
    float s = u * static_cast<float>(_tableResolution);
    size_t i = static_cast<size_t>(std::floor(s));
    float d;
    if (i + 1 >= _distances.size()) {
        d = _distances.back();
    } else {
        float f = s - static_cast<float>(i);
        d = Mathf::LerpUnclamped(_distances[i], _distances[i + 1], f);
    }
    return units == PositionUnits::Normalized ? d / length : d;
}

Vector3 DollyTrack::EvaluatePosition(float pos, PositionUnits units) const {
    return transform()->TransformPoint(EvaluateLocalPosition(ToPathUnits(pos, units)));
}

Vector3 DollyTrack::EvaluateTangent(float pos, PositionUnits units) const {
    float u = ToPathUnits(pos, units);
    float max = maxPathUnits();
    if (max <= 0.0f) return transform()->forward();
    const float h = 1e-3f;
    // Takes the slope from two points close around u. At the ends of an open track one of them
    // stays on the end, making the difference one-sided; on a loop they may cross the seam, since
    // evaluation wraps them.
    float a = _looped ? u - h : Mathf::Max(0.0f, u - h);
    float b = _looped ? u + h : Mathf::Min(max, u + h);
    Vector3 d = transform()->TransformVector(EvaluateLocalPosition(b) - EvaluateLocalPosition(a));
    Vector3 n = d.normalized();
    // Coinciding waypoints can leave no direction, so the object's forward stands in.
    return n == Vector3::zero() ? transform()->forward() : n;
}

Quaternion DollyTrack::EvaluateOrientation(float pos, PositionUnits units) const {
    return Quaternion::LookRotation(EvaluateTangent(pos, units), transform()->up());
}

} // namespace engine
