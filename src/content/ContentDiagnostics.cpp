/*
 * Keeps distinct problems in the order they were first reported, and prints and searches them
 * through one shared text format.
 */
#include "content/ContentDiagnostics.h"

namespace Game {

void ContentDiagnostics::Error(std::string file, std::string field, std::string message) {
    // A problem seen by both the loader and the checker is said once.
    for (const Problem& p : _problems)
        if (p.file == file && p.field == field && p.message == message) return;
    _problems.push_back({std::move(file), std::move(field), std::move(message)});
}

std::string ContentDiagnostics::Format(const Problem& p) {
    std::string s = p.file;
    // A problem about a whole file has no field and prints as "file: message".
    if (!p.field.empty()) s += ": " + p.field;
    return s + ": " + p.message;
}

bool ContentDiagnostics::Contains(std::string_view fragment) const {
    // Texts are searched one at a time, so a fragment cannot match across two problems.
    for (const Problem& p : _problems)
        if (Format(p).find(fragment) != std::string::npos) return true;
    return false;
}

std::string ContentDiagnostics::Report() const {
    std::string s;
    for (const Problem& p : _problems)
        s += Format(p) + "\n";
    return s;
}

} // namespace Game
