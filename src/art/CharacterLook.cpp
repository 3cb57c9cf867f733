/*
 * Turns content keywords into a look's enum values, and a whole look into one 64-bit hash. The
 * five keyword parsers each hold a constant table and pass it to one shared scan, which writes the
 * result only on an exact match, so a caller can preset a default and keep it when the parser
 * returns false. Hashing feeds the fields in a fixed order into one running value, through
 * overloads that break a colour into channels and a float into its bits.
 */
#include "art/CharacterLook.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// N is deduced from the array, so a table can gain rows without a count to update. The comparison
// covers the whole word and its case: "Round" does not match "round". If a word stood in two rows,
// the first would win.
template <class E, size_t N>
bool Parse(std::string_view word, const std::pair<const char*, E> (&table)[N], E& out) {
    for (const auto& [name, value] : table)
        if (word == name) {
            out = value;
            return true;
        }
    return false;
}

// Folds one value into the running hash. The shifted copies of h tie the result to what was mixed
// before, so the order of the calls matters.
void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

void Mix(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // The cast selects the integer overload; a bare uint32_t would be ambiguous between uint64_t
    // and float.
    Mix(h, static_cast<uint64_t>(bits));
}

void Mix(uint64_t& h, Color c) {
    Mix(h, c.r);
    Mix(h, c.g);
    Mix(h, c.b);
    Mix(h, c.a);
}

} // namespace

bool CharacterLook::Has(Accessory a) const {
    return std::find(accessories.begin(), accessories.end(), a) != accessories.end();
}

// A field added to the look has to be mixed in here too, or two looks that differ in it alone
// would hash equal. Accessories go in by list order, so horns then tail and tail then horns count
// as different looks here, though Has() answers the same for both.
uint64_t CharacterLook::Hash() const {
    uint64_t h = 1469598103934665603ull;
    Mix(h, static_cast<uint64_t>(body));
    Mix(h, static_cast<uint64_t>(head));
    Mix(h, static_cast<uint64_t>(mouth));
    Mix(h, static_cast<uint64_t>(pattern));
    for (Accessory a : accessories)
        Mix(h, static_cast<uint64_t>(a) + 100);
    Mix(h, primary);
    Mix(h, secondary);
    Mix(h, accent);
    Mix(h, eyeColor);
    Mix(h, height);
    Mix(h, width);
    Mix(h, headSize);
    Mix(h, static_cast<uint64_t>(eyes));
    Mix(h, eyeSize);
    // Packs the two flags into one number from 0 to 3: arms without legs give 2, legs without arms
    // give 1.
    Mix(h, static_cast<uint64_t>(arms) * 2 + static_cast<uint64_t>(legs));
    Mix(h, limbLength);
    return h;
}

bool CharacterLook::ParseBody(std::string_view w, Body& out) {
    static const std::pair<const char*, Body> t[] = {{"round", Body::Round}, {"tall", Body::Tall},
                                                     {"box", Body::Box},     {"pear", Body::Pear},
                                                     {"blob", Body::Blob},   {"slim", Body::Slim}};
    return Parse(w, t, out);
}

bool CharacterLook::ParseHead(std::string_view w, Head& out) {
    static const std::pair<const char*, Head> t[] = {{"merged", Head::Merged},
                                                     {"round", Head::Round},
                                                     {"box", Head::Box},
                                                     {"wide", Head::Wide},
                                                     {"cone", Head::Cone}};
    return Parse(w, t, out);
}

bool CharacterLook::ParseMouth(std::string_view w, Mouth& out) {
    // The word "none" is a match: it returns true with Mouth::None, which keeps it apart from an
    // unknown word.
    static const std::pair<const char*, Mouth> t[] = {{"none", Mouth::None},   {"smile", Mouth::Smile},
                                                      {"fangs", Mouth::Fangs}, {"grin", Mouth::Grin},
                                                      {"beak", Mouth::Beak},   {"tusks", Mouth::Tusks}};
    return Parse(w, t, out);
}

bool CharacterLook::ParsePattern(std::string_view w, Pattern& out) {
    static const std::pair<const char*, Pattern> t[] = {{"none", Pattern::None},
                                                        {"belly", Pattern::Belly},
                                                        {"spots", Pattern::Spots},
                                                        {"stripes", Pattern::Stripes}};
    return Parse(w, t, out);
}

bool CharacterLook::ParseAccessory(std::string_view w, Accessory& out) {
    // "horns" is a second spelling of "horns-small"; both give HornsSmall.
    static const std::pair<const char*, Accessory> t[] = {{"horns", Accessory::HornsSmall},
                                                          {"horns-small", Accessory::HornsSmall},
                                                          {"horns-big", Accessory::HornsBig},
                                                          {"antennae", Accessory::Antennae},
                                                          {"ears-pointy", Accessory::EarsPointy},
                                                          {"ears-long", Accessory::EarsLong},
                                                          {"ears-round", Accessory::EarsRound},
                                                          {"spikes", Accessory::Spikes},
                                                          {"crown", Accessory::Crown},
                                                          {"hat", Accessory::Hat},
                                                          {"wings", Accessory::Wings},
                                                          {"tail", Accessory::Tail},
                                                          {"mohawk", Accessory::Mohawk},
                                                          {"nose", Accessory::Nose},
                                                          {"shell", Accessory::Shell},
                                                          {"cape", Accessory::Cape},
                                                          {"gem", Accessory::Gem}};
    return Parse(w, t, out);
}

} // namespace engine
