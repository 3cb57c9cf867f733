/*
 * Runs a curve through control points in world space and answers queries by arc length, so a
 * percent is a share of the length and not of the curve parameter. Edits only mark the data dirty;
 * percent and distance queries first call EnsureUpToDate, which rebuilds after an edit or a real
 * move of the object. A rebuild makes one cubic per segment and then samples them into a distance
 * table. Queries turn distance into the parameter u, whose whole part is the segment and whose
 * fraction is the place in it.
 */
#include "platform/spline/SplineComputer.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// CurrentMatrix returns a reference, so it needs a lasting matrix to refer to when there is no
// game object.
const Matrix4x4 kIdentity;

// Two points 4 units apart get an interval of 2 here, or 1 for the uniform type.
float KnotInterval(Vector3 a, Vector3 b, SplineComputer::Type type) {
    if (type == SplineComputer::Type::Uniform) return 1.0f;
    return std::sqrt((b - a).magnitude()); // centripetal: |d|^0.5
}

// Up for a frame with this forward: the reference made perpendicular to it.
Vector3 FrameUp(Vector3 forward, Vector3 reference) {
    // Takes away the part of the reference that lies along forward, which must have unit length.
    // Forward (0, 0, 1) with reference (0, 1, 1) leaves (0, 1, 0).
    Vector3 up = reference - forward * Vector3::Dot(reference, forward);
    if (up.sqrMagnitude() < 1e-10f) {
        // Forward runs along the reference: lean the top backwards (towards -Z
        // going up, +Z going down), which keeps right = +X.
        Vector3 fallback{0.0f, 0.0f, forward.y >= 0.0f ? -1.0f : 1.0f};
        up = fallback - forward * Vector3::Dot(fallback, forward);
    }
    return up.normalized();
}

// The rotation whose axes are this orthonormal frame: what
// Quaternion::LookRotation(forward, up) returns, without rebuilding the frame.
Quaternion RotationFromFrame(Vector3 r, Vector3 u, Vector3 f) {
    // Each branch computes the largest quaternion component first and divides by four times it, so
    // the divisor stays well away from zero. An identity frame has trace 3, giving s = 4 and w =
    // 1; a half turn about Y has trace -1, takes the u.y branch and gives y = 1.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

} // namespace

// --- control points ---

SplinePoint SplineComputer::GetPoint(int index) const {
    if (index < 0 || index >= pointCount()) return {};
    return _points[static_cast<size_t>(index)];
}

void SplineComputer::SetPoint(int index, const SplinePoint& point) {
    if (index < 0 || index >= pointCount()) return;
    _points[static_cast<size_t>(index)] = point;
    MarkDirty();
}

void SplineComputer::SetPoints(std::span<const SplinePoint> points) {
    _points.assign(points.begin(), points.end());
    MarkDirty();
}

void SplineComputer::AddPoint(const SplinePoint& point) {
    _points.push_back(point);
    MarkDirty();
}

void SplineComputer::ClearPoints() {
    _points.clear();
    MarkDirty();
}

Vector3 SplineComputer::GetPointPosition(int index, Space space) const {
    // A bad index yields the object's own position in world space, or zero in local space.
    if (index < 0 || index >= pointCount())
        return space == Space::World ? CurrentMatrix().GetPosition() : Vector3();
    Vector3 local = _points[static_cast<size_t>(index)].position;
    return space == Space::World ? CurrentMatrix().MultiplyPoint3x4(local) : local;
}

void SplineComputer::SetPointPosition(int index, Vector3 position, Space space) {
    if (index < 0 || index >= pointCount()) return;
    // Points are stored in local space, so a world position goes back through the inverse of the
    // current pose.
    Vector3 local = space == Space::World ? CurrentMatrix().inverse().MultiplyPoint3x4(position) : position;
    _points[static_cast<size_t>(index)].position = local;
    MarkDirty();
}

// --- settings ---

void SplineComputer::SetType(Type type) {
    // Setting the same value again must not cause a rebuild or raise the version.
    if (type == _type) return;
    _type = type;
    MarkDirty();
}

void SplineComputer::SetSampleRate(int samplesPerSegment) {
    // The rate is used as a divisor and sets the table size, so it has to be at least 1 and is
    // capped: 10 segments at 256 already need 2561 entries.
    int rate = std::clamp(samplesPerSegment, 1, 256);
    if (rate == _sampleRate) return;
    _sampleRate = rate;
    MarkDirty();
}

// --- world data ---

const Matrix4x4& SplineComputer::CurrentMatrix() const {
    return gameObject() ? transform()->localToWorldMatrix() : kIdentity;
}

void SplineComputer::EnsureUpToDate() const {
    if (GameObject* go = gameObject()) {
        const Transform* t = go->transform();
        if (t->version() != _transformVersion) {
            // The version moves on any change that may have moved the object;
            // rebuild only when the pose really differs.
            _transformVersion = t->version();
            if (std::memcmp(t->localToWorldMatrix().m, _matrix.m, sizeof(_matrix.m)) != 0) _dirty = true;
        }
    }
    if (_dirty) BuildWorldData();
}

void SplineComputer::Rebuild() {
    EnsureUpToDate();
}

uint32_t SplineComputer::version() const {
    // Refreshing first makes a moved object show up in the returned number, even if nothing else
    // has been queried since.
    EnsureUpToDate();
    return _version;
}

// Fills every cached field in dependency order: pose, world points, segments, table. The private
// helpers PositionAt, SampleAt, ParameterAtDistance and DistanceAtParameter read these fields
// without calling EnsureUpToDate, so their callers must have done so.
void SplineComputer::BuildWorldData() const {
    _dirty = false;
    ++_version;
    if (GameObject* go = gameObject()) _transformVersion = go->transform()->version();
    _matrix = CurrentMatrix();
    _origin = _matrix.GetPosition();
    _fallbackForward = _matrix.MultiplyVector(Vector3::forward()).normalized();
    // A zero scale along Z leaves no direction to normalise.
    if (_fallbackForward.sqrMagnitude() == 0.0f) _fallbackForward = Vector3::forward();

    const size_t n = _points.size();
    // Normals need the inverse transpose to stay perpendicular to the surface under uneven scale.
    const Matrix4x4 normalMatrix = _matrix.inverse().transpose();
    _worldUps.resize(n);
    _hasNormals = false;
    std::vector<Vector3>& world = _worldPoints;
    world.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const SplinePoint& p = _points[i];
        world[i] = _matrix.MultiplyPoint3x4(p.position);
        Vector3 up =
            p.normal.sqrMagnitude() > 0.0f ? normalMatrix.MultiplyVector(p.normal).normalized() : Vector3();
        // One usable normal is enough to make SampleAt blend ups along the curve; points without
        // one then take part with world up.
        if (up.sqrMagnitude() > 0.0f)
            _hasNormals = true;
        else
            up = Vector3::up();
        _worldUps[i] = up;
    }

    // The test comes before the subtraction because n is unsigned and 0 - 1 would wrap to a huge
    // size.
    _segments.resize(n >= 2 ? n - 1 : 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector3 p1 = world[i], p2 = world[i + 1];
        Cubic& s = _segments[i];
        if (_type == Type::Linear) {
            // A straight line is a cubic with zero a and b, so the evaluation code needs no
            // special case.
            s = {Vector3(), Vector3(), p2 - p1, p1};
            continue;
        }
        // At either end the missing neighbour is mirrored: with p1 = 0 and p2 = 10, p0 becomes
        // -10, so the end tangent follows the segment.
        Vector3 p0 = i > 0 ? world[i - 1] : p1 * 2.0f - p2;
        Vector3 p3 = i + 2 < n ? world[i + 2] : p2 * 2.0f - p1;
        float d1 = KnotInterval(p1, p2, _type);
        // Coincident points give an interval of zero, which is a divisor below. The middle
        // interval falls back to 1 and the outer ones to the middle one.
        if (d1 < 1e-4f) d1 = 1.0f;
        float d0 = KnotInterval(p0, p1, _type);
        if (d0 < 1e-4f) d0 = d1;
        float d2 = KnotInterval(p2, p3, _type);
        if (d2 < 1e-4f) d2 = d1;
        // Tangents of the non-uniform Catmull-Rom, scaled to this segment's interval.
        Vector3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
        Vector3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
        // Hermite form expanded into powers of t: t = 0 gives p1, and the four coefficients sum to
        // p2 at t = 1, so neighbouring segments meet exactly at the control points.
        s.a = p1 * 2.0f - p2 * 2.0f + m1 + m2;
        s.b = p2 * 3.0f - p1 * 3.0f - m1 * 2.0f - m2;
        s.c = m1;
        s.d = p1;
    }

    // Arc-length table.
    const size_t entries = _segments.empty() ? (n == 1 ? 1 : 0) : _segments.size() * _sampleRate + 1;
    Vector3 single = n == 1 ? world[0] : _origin;
    // Each segment adds _sampleRate steps and one last entry closes the curve: 3 segments at rate
    // 10 give 31 entries, with entry i at u = i / 10.
    _tablePosition.resize(entries);
    _tableDistance.resize(entries);
    if (entries > 0) {
        _tablePosition[0] = _segments.empty() ? single : _segments[0].d;
        _tableDistance[0] = 0.0f;
    }
    const float inv = 1.0f / static_cast<float>(_sampleRate);
    for (size_t i = 1; i < entries; ++i) {
        _tablePosition[i] = PositionAt(static_cast<float>(i) * inv);
        // A running sum of chord lengths, so distances never decrease, which the search in
        // ParameterAtDistance relies on. The total is the length of this polyline, marginally less
        // than that of a bent curve.
        _tableDistance[i] =
            _tableDistance[i - 1] + Vector3::Distance(_tablePosition[i], _tablePosition[i - 1]);
    }
    _length = entries > 0 ? _tableDistance.back() : 0.0f;
}

Vector3 SplineComputer::PositionAt(float u) const {
    if (_segments.empty()) return _tablePosition.empty() ? _origin : _tablePosition[0];
    // With 3 segments, u = 2.25 is a quarter into the third. The end, u = 3, is held to the last
    // segment with t = 1.
    size_t seg = std::min(static_cast<size_t>(Mathf::Max(u, 0.0f)), _segments.size() - 1);
    float t = Mathf::Clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
    const Cubic& c = _segments[seg];
    return ((c.a * t + c.b) * t + c.c) * t + c.d;
}

float SplineComputer::ParameterAtDistance(float distance) const {
    const size_t n = _tableDistance.size();
    if (n < 2) return 0.0f;
    if (distance <= 0.0f) return 0.0f;
    // Past this line the distance lies strictly between 0 and _length, so the division below can't
    // be by zero.
    if (distance >= _length) return static_cast<float>(_segments.size());
    // Table entries are nearly evenly spaced: start from the proportional
    // guess and walk to the interval [lo, lo + 1] holding the distance.
    size_t lo = std::min(static_cast<size_t>(distance / _length * static_cast<float>(n - 1)), n - 2);
    while (lo > 0 && _tableDistance[lo] > distance)
        --lo;
    // Moves past entries at equal distance, as left by coincident points, and stops while lo + 1
    // is still a valid entry.
    while (lo + 2 < n && _tableDistance[lo + 1] <= distance)
        ++lo;
    size_t hi = lo + 1;
    float span = _tableDistance[hi] - _tableDistance[lo];
    // If entries 12 and 13 lie at 6.0 and 6.5 and the rate is 10, a distance of 6.25 gives f = 0.5
    // and u = 1.25.
    float f = span > 0.0f ? (distance - _tableDistance[lo]) / span : 0.0f;
    return (static_cast<float>(lo) + f) / static_cast<float>(_sampleRate);
}

float SplineComputer::DistanceAtParameter(float u) const {
    const size_t n = _tableDistance.size();
    if (n < 2) return 0.0f;
    float x = Mathf::Clamp(u * static_cast<float>(_sampleRate), 0.0f, static_cast<float>(n - 1));
    // At the very end x equals n - 1; holding lo one lower gives f = 1 and reads the last entry.
    size_t lo = std::min(static_cast<size_t>(x), n - 2);
    float f = x - static_cast<float>(lo);
    return _tableDistance[lo] + (_tableDistance[lo + 1] - _tableDistance[lo]) * f;
}

// The parameter and the distance must describe the same place: the first gives the pose, the
// second only the percent.
void SplineComputer::SampleAt(float u, float distance, SplineSample& out) const {
    out.percent = _length > 0.0f ? Mathf::Clamp01(distance / _length) : 0.0;
    // With one point or none there is no tangent, so the frame follows the object's own forward
    // axis.
    if (_segments.empty()) {
        out.position = PositionAt(0.0f);
        out.forward = _fallbackForward;
        const SplinePoint* p = _points.empty() ? nullptr : &_points[0];
        out.up = FrameUp(out.forward, p ? _worldUps[0] : Vector3::up());
        out.size = p ? p->size : 1.0f;
        out.color = p ? p->color : Color::white();
    } else {
        size_t seg = std::min(static_cast<size_t>(Mathf::Max(u, 0.0f)), _segments.size() - 1);
        float t = Mathf::Clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
        const Cubic& c = _segments[seg];
        out.position = ((c.a * t + c.b) * t + c.c) * t + c.d;
        // Derivative of the cubic, 3at² + 2bt + c.
        Vector3 tangent = (c.a * (3.0f * t) + c.b * 2.0f) * t + c.c;
        if (tangent.sqrMagnitude() < 1e-12f) {
            // A stationary point (coincident control points): use the table's chord.
            size_t i =
                std::min(static_cast<size_t>(u * static_cast<float>(_sampleRate)), _tablePosition.size() - 2);
            tangent = _tablePosition[i + 1] - _tablePosition[i];
        }
        // If even the chord has no length, the object's forward axis stands in.
        out.forward = tangent.sqrMagnitude() > 0.0f ? tangent.normalized() : _fallbackForward;
        const SplinePoint& p1 = _points[seg];
        const SplinePoint& p2 = _points[seg + 1];
        Vector3 reference =
            _hasNormals ? Vector3::LerpUnclamped(_worldUps[seg], _worldUps[seg + 1], t) : Vector3::up();
        // The blended reference is neither of unit length nor square to forward, and FrameUp
        // corrects both.
        out.up = FrameUp(out.forward, reference);
        out.size = Mathf::LerpUnclamped(p1.size, p2.size, t);
        out.color = Color::LerpUnclamped(p1.color, p2.color, t);
    }
    // Up and forward are perpendicular unit vectors, so their cross product needs no normalising;
    // (0, 1, 0) and (0, 0, 1) give +X.
    out.right = Vector3::Cross(out.up, out.forward);
    out.rotation = RotationFromFrame(out.right, out.up, out.forward);
}

// --- queries ---

float SplineComputer::CalculateLength(double from, double to) const {
    EnsureUpToDate();
    double a = std::clamp(from, 0.0, 1.0), b = std::clamp(to, 0.0, 1.0);
    // The order of the ends doesn't matter: 0.75 to 0.25 on a length of 40 is 20.
    return static_cast<float>(std::fabs(b - a) * _length);
}

void SplineComputer::Evaluate(double percent, SplineSample& out) const {
    EnsureUpToDate();
    double p = std::clamp(percent, 0.0, 1.0);
    float distance = static_cast<float>(p * _length);
    SampleAt(ParameterAtDistance(distance), distance, out);
    // Replaces the percent SampleAt derived from a float distance with the exact value asked for.
    out.percent = p;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const {
    EnsureUpToDate();
    double p = std::clamp(percent, 0.0, 1.0);
    return PositionAt(ParameterAtDistance(static_cast<float>(p * _length)));
}

// Finds the nearest point in two stages: a scan of the table's polyline picks the step, then
// bisection on the curve refines it. The ends may come in either order, and the result lies
// between them. Without any length it returns the clamped from.
double SplineComputer::Project(Vector3 point, double from, double to) const {
    EnsureUpToDate();
    const size_t n = _tablePosition.size();
    if (n < 2 || _length <= 0.0f) return std::clamp(from, 0.0, 1.0);
    double pa = std::clamp(std::min(from, to), 0.0, 1.0), pb = std::clamp(std::max(from, to), 0.0, 1.0);
    const float ua = ParameterAtDistance(static_cast<float>(pa * _length));
    const float ub = ParameterAtDistance(static_cast<float>(pb * _length));
    const float rate = static_cast<float>(_sampleRate);

    // Nearest point of the table's polyline, restricted to [ua, ub].
    size_t first = std::min(static_cast<size_t>(ua * rate), n - 2);
    size_t last = std::min(static_cast<size_t>(std::ceil(ub * rate)), n - 1);
    // Equal ends can leave no step at all, and the scan needs at least one.
    if (last <= first) last = first + 1;
    float bestU = ua, bestSqr = Mathf::Infinity;
    for (size_t i = first; i < last; ++i) {
        // The outer steps are trimmed to the range. At rate 10 with ua = 0.25 and ub = 0.5 the
        // scan covers entries 2 to 5, and its first step starts at 0.25 instead of 0.2.
        float u0 = Mathf::Max(static_cast<float>(i) / rate, ua);
        float u1 = Mathf::Min(static_cast<float>(i + 1) / rate, ub);
        if (u1 < u0) continue;
        Vector3 a = u0 > ua ? _tablePosition[i] : PositionAt(u0);
        Vector3 b = u1 < ub ? _tablePosition[i + 1] : PositionAt(u1);
        Vector3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        float f = len2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(point - a, ab) / len2) : 0.0f;
        float d2 = (a + ab * f - point).sqrMagnitude();
        // The strict comparison keeps the earlier of two equally near places.
        if (d2 < bestSqr) {
            bestSqr = d2;
            bestU = f <= 0.0f ? u0 : (f >= 1.0f ? u1 : u0 + (u1 - u0) * f);
        }
    }

    float u = bestU;
    if (bestU > ua && bestU < ub) {
        // Refine on the curve itself: the nearest point is where the offset to
        // it is square to the tangent. Bisect on that along-track offset (a
        // distance, not a squared one, so it stays precise far from the origin).
        auto along = [&](float x) {
            size_t seg = std::min(static_cast<size_t>(x), _segments.size() - 1);
            float t = Mathf::Clamp(x - static_cast<float>(seg), 0.0f, 1.0f);
            const Cubic& c = _segments[seg];
            Vector3 tangent = (c.a * (3.0f * t) + c.b * 2.0f) * t + c.c;
            return Vector3::Dot(((c.a * t + c.b) * t + c.c) * t + c.d - point, tangent.normalized());
        };
        // One table step on either side of the polyline's answer, held within the range.
        float lo = Mathf::Max(bestU - 1.0f / rate, ua), hi = Mathf::Min(bestU + 1.0f / rate, ub);
        float gLo = along(lo), gHi = along(hi);
        // The offset is already non-negative at the start of the range, so the curve is moving
        // away from the point and the start itself is nearest. The next branch mirrors this at the
        // end.
        if (gLo >= 0.0f && lo == ua) {
            u = ua;
        } else if (gHi <= 0.0f && hi == ub) {
            u = ub;
        } else if (gLo < 0.0f && gHi > 0.0f) {
            for (int it = 0; it < 32; ++it) {
                float mid = 0.5f * (lo + hi);
                if (along(mid) < 0.0f)
                    lo = mid;
                else
                    hi = mid;
            }
            u = 0.5f * (lo + hi);
        }
    }
    // Exact ends: a point beyond an end must read as that end.
    if (u <= ua) return pa;
    if (u >= ub) return pb;
    return std::clamp(static_cast<double>(DistanceAtParameter(u)) / _length, pa, pb);
}

void SplineComputer::Project(Vector3 point, SplineSample& out, double from, double to) const {
    Evaluate(Project(point, from, to), out);
}

double SplineComputer::Travel(double from, float distance, Direction direction) const {
    float moved = 0.0f;
    return Travel(from, distance, direction, moved);
}

double SplineComputer::Travel(double from, float distance, Direction direction, float& moved) const {
    EnsureUpToDate();
    double start = std::clamp(from, 0.0, 1.0);
    if (_length <= 0.0f) {
        moved = 0.0f;
        return start;
    }
    double signedDistance = direction == Direction::Forward ? distance : -distance;
    // Travel stops at the ends, so moved can be less than asked: from 0.9 on a length of 40, going
    // 10 forward ends at 1.0 with moved = 4. A negative distance runs against the direction, and
    // moved is still positive.
    double end = std::clamp(start + signedDistance / _length, 0.0, 1.0);
    moved = static_cast<float>(std::fabs(end - start) * _length);
    return end;
}

float SplineComputer::PercentToDistance(double percent) const {
    EnsureUpToDate();
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * _length);
}

double SplineComputer::DistanceToPercent(float distance) const {
    EnsureUpToDate();
    // Distances beyond the ends clamp to 0 or 1, and a spline without length gives 0 instead of
    // dividing by zero.
    return _length > 0.0f ? std::clamp(static_cast<double>(distance) / _length, 0.0, 1.0) : 0.0;
}

} // namespace engine
