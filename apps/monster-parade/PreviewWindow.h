#pragma once
#include <cstdint>
#include <string>

// Shows one level in a window with a camera flying along its road; with a
// screenshot path, writes an overview of the whole road to that PNG and stops.
// Returns the process exit code (see RunLevelPreview).
int RunPreviewWindow(int levelId, const std::string& screenshotPath, uint32_t seed,
                     const std::string& assetsDir);
