/*
 * Validates a wheel that has already been read and reports each problem against its field, without
 * stopping at the first or changing the data.
 */
#include "content/FortuneWheelChecker.h"

#include <string>

#include "content/ContentReader.h"
#include "content/FortuneWheelLoader.h"

namespace Game {

bool FortuneWheelChecker::Check(const FortuneWheelData& wheel, ContentDiagnostics& diagnostics) {
    // Comparing counts at the end makes the result cover this check alone, even when the
    // diagnostics already hold earlier problems.
    const int before = diagnostics.count();
    const std::string file = FortuneWheelLoader::kFile;
    const int count = static_cast<int>(wheel.slices.size());
    if (count < kMinSlices || count > kMaxSlices)
        diagnostics.Error(file, "slices",
                          "a wheel has " + std::to_string(kMinSlices) + " to " + std::to_string(kMaxSlices) +
                              " slices, found " + std::to_string(count));
    // Negative weights are reported and left out of the sum: 0, -2 and 5 give one error and a
    // total of 5.
    int total = 0;
    for (size_t i = 0; i < wheel.slices.size(); ++i) {
        const FortuneWheelSlice& s = wheel.slices[i];
        const std::string at = ContentReader::Index("slices", i);
        if (s.weight < 0)
            diagnostics.Error(file, at + ".weight", "must be 0 or more, found " + std::to_string(s.weight));
        else
            total += s.weight;
        if (s.reward.amount <= 0)
            diagnostics.Error(file, at + ".reward.amount",
                              "a prize pays at least 1, found " + std::to_string(s.reward.amount));
    }
    // An empty wheel is skipped here because the slice count has already been reported.
    if (count > 0 && total <= 0) diagnostics.Error(file, "slices", "no slice has a weight above 0");
    // Testing for the valid range and negating it also rejects NaN, which fails every comparison.
    if (!(wheel.maxTurns >= 1.0f && wheel.maxTurns <= 20.0f))
        diagnostics.Error(file, "maxTurns", "must be from 1 to 20");
    if (!(wheel.turnDuration > 0.5f && wheel.turnDuration <= 20.0f))
        diagnostics.Error(file, "turnDuration", "must be above 0.5 and at most 20 seconds");
    return diagnostics.count() == before;
}

} // namespace Game
