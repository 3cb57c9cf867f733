#pragma once
// Problems found while loading or checking content, each naming the file (relative
// to the assets folder) and the field it is about.
#include <string>
#include <vector>

namespace Game {

class ContentDiagnostics {
public:
    struct Problem {
        std::string file;
        std::string field;
        std::string message;
    };

    // Records a problem; the same problem reported again is kept once.
    void Error(std::string file, std::string field, std::string message);

    bool ok() const { return _problems.empty(); }
    int count() const { return static_cast<int>(_problems.size()); }
    const std::vector<Problem>& problems() const { return _problems; }
    // True when some problem's text (as Format prints it) contains fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { _problems.clear(); }

    // "file: field: message".
    static std::string Format(const Problem& problem);
    // One problem per line.
    std::string Report() const;

private:
    std::vector<Problem> _problems;
};

} // namespace Game
