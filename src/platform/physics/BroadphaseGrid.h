#pragma once
// Uniform hashed grid over world space for the broad phase: an item is listed
// in every cell its bounds touch, so two items whose bounds overlap share a cell.
// Cells stay allocated once used, so steady-state updates allocate nothing.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

class BroadphaseGrid {
public:
    struct Range {
        int32_t x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = -1, z1 = -1;
        bool operator==(const Range&) const = default;
        int64_t cellCount() const {
            if (x1 < x0 || y1 < y0 || z1 < z0) return 0;
            return int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1);
        }
    };

    explicit BroadphaseGrid(float cellSize = 4.0f) { SetCellSize(cellSize); }

    // Only valid while the grid is empty.
    void SetCellSize(float cellSize);
    float cellSize() const { return _cellSize; }

    Range RangeOf(Vector3 mn, Vector3 mx) const {
        return {Coord(mn.x), Coord(mn.y), Coord(mn.z), Coord(mx.x), Coord(mx.y), Coord(mx.z)};
    }
    void Insert(uint32_t item, const Range& r);
    void Remove(uint32_t item, const Range& r);
    bool empty() const { return _itemCount == 0; }
    // Changes whenever an item is inserted or removed: lists gathered from the grid
    // stay valid while it is unchanged.
    uint64_t epoch() const { return _epoch; }

    // Calls f(item) for every entry of every cell in r (an item may come more than once).
    template <class F> void ForEach(const Range& r, F&& f) const {
        for (int32_t z = r.z0; z <= r.z1; ++z)
            for (int32_t y = r.y0; y <= r.y1; ++y)
                for (int32_t x = r.x0; x <= r.x1; ++x) {
                    int32_t cell = Find(Key(x, y, z));
                    if (cell < 0) continue;
                    for (uint32_t item : _cells[static_cast<size_t>(cell)])
                        f(item);
                }
    }

private:
    static constexpr int32_t kLimit = (1 << 20) - 1;
    int32_t Coord(float v) const {
        float c = v * _inverse;
        if (!(c > -kLimit)) return -kLimit; // also catches NaN
        if (c > kLimit) return kLimit;
        int32_t i = static_cast<int32_t>(c); // truncates towards zero: step down for negatives
        return c < static_cast<float>(i) ? i - 1 : i;
    }
    static uint64_t Key(int32_t x, int32_t y, int32_t z) {
        auto u = [](int32_t v) { return static_cast<uint64_t>(v + (1 << 20)) & 0x1FFFFF; };
        return u(x) | (u(y) << 21) | (u(z) << 42);
    }
    static size_t Hash(uint64_t key) {
        key ^= key >> 31;
        key *= 0x7fb5d329728ea185ull;
        key ^= key >> 27;
        key *= 0x81dadef4bc2dd44dull;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }
    int32_t Find(uint64_t key) const;
    int32_t FindOrAdd(uint64_t key);
    void Grow();

    static constexpr uint64_t kEmpty = ~uint64_t{0};
    float _cellSize = 4.0f;
    float _inverse = 0.25f;
    std::vector<uint64_t> _keys;  // open addressing, power-of-two size
    std::vector<int32_t> _values; // index into _cells
    std::vector<std::vector<uint32_t>> _cells;
    size_t _itemCount = 0;
    uint64_t _epoch = 0;
};

} // namespace engine
