/*
 * Turns each Windows-1252 name into keys, one per character (two for letters that expand, none for
 * passed-over bytes), each holding a group, a base value and an accent mark. CompareMaterialNames
 * compares those lists on group and value, then on marks alone, then on case-folded bytes. Case is
 * folded before keys are built, so it never reaches the first two levels.
 */
#include "preproc/materials/MaterialNameOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fento {

namespace {

enum Group : std::uint8_t { Symbol = 0, Digit = 1, Letter = 2 };

// Accent marks of the second level; 0 is none.
enum Mark : std::uint8_t { None, Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Cedilla, Stroke, Caron, Other };

// value is the offset from 'a' for a letter, the digit's value for a digit, or the byte itself for
// a symbol; mark counts only on the second level.
struct Key {
    std::uint8_t group, value, mark;
};

struct Keys {
    std::vector<Key> list;
    void Letter(char base, std::uint8_t mark = None) { list.push_back({Group::Letter, std::uint8_t(base - 'a'), mark}); }
    // The first key gets mark Other, so "æ" ties "ae" on base keys and sorts after it on marks
    // (None before Other).
    void Pair(char first, char second) {
        Letter(first, Other);
        Letter(second);
    }
};

// Accented lower-case letters À..ÿ (0xE0..0xFF) as base letter and mark; 0 for ÷ (a symbol)
// and the letters that expand to two (æ, þ).
struct Accented {
    char base;
    std::uint8_t mark;
};
constexpr Accented UpperHalf[32] = {
    {'a', Grave}, {'a', Acute}, {'a', Circumflex}, {'a', Tilde}, {'a', Diaeresis}, {'a', Ring},
    {0, None},    {'c', Cedilla}, {'e', Grave}, {'e', Acute}, {'e', Circumflex}, {'e', Diaeresis},
    {'i', Grave}, {'i', Acute}, {'i', Circumflex}, {'i', Diaeresis}, {'d', Other}, {'n', Tilde},
    {'o', Grave}, {'o', Acute}, {'o', Circumflex}, {'o', Tilde}, {'o', Diaeresis}, {0, None},
    {'o', Stroke}, {'u', Grave}, {'u', Acute}, {'u', Circumflex}, {'u', Diaeresis}, {'y', Acute},
    {0, None},    {'y', Diaeresis},
};

// Passed-over bytes give no key, so "co-op" and "coop" tie on both key levels; the byte level then
// puts "co-op" first, as '-' is below 'o'.
bool PassedOver(unsigned char c) { return c == '-' || c == '\'' || c == 0xAD; }

// The first- and second-level keys of one case-folded byte.
void AddKeys(unsigned char c, Keys& keys) {
    if (PassedOver(c)) return;
    if (c >= 'a' && c <= 'z') return keys.Letter(static_cast<char>(c));
    if (c >= '0' && c <= '9') return keys.list.push_back({Digit, std::uint8_t(c - '0'), None});
    // Indexed by c - 0xE0, e.g. 0xE9 uses entry 9. Entries with base 0 go to the pairs below, and
    // 0xF7 reaches the switch's default and becomes a symbol.
    if (c >= 0xE0) {
        const Accented& accented = UpperHalf[c - 0xE0];
        if (accented.base) return keys.Letter(accented.base, accented.mark);
        if (c == 0xE6) return keys.Pair('a', 'e');  // æ
        if (c == 0xFE) return keys.Pair('t', 'h');  // þ
    }
    switch (c) {
        case 0xDF: return keys.Pair('s', 's');  // ß
        case 0x9C: return keys.Pair('o', 'e');  // œ
        case 0x9A: return keys.Letter('s', Caron);
        case 0x9E: return keys.Letter('z', Caron);
        case 0x83: return keys.Letter('f', Other);  // ƒ
        case 0xAA: return keys.Letter('a', Other);  // ª
        case 0xBA: return keys.Letter('o', Other);  // º
        // Value 26 puts µ after every a-z letter, whose values are 0..25.
        case 0xB5: return keys.list.push_back({Letter, 26, None});  // µ, after z
        // Superscript digits tie with the plain digit on the first level and follow it on the
        // second through mark Other.
        case 0xB9: return keys.list.push_back({Digit, 1, Other});   // ¹
        case 0xB2: return keys.list.push_back({Digit, 2, Other});   // ²
        case 0xB3: return keys.list.push_back({Digit, 3, Other});   // ³
        default: keys.list.push_back({Symbol, c, None});
    }
}

Keys KeysOf(std::string_view name) {
    Keys keys;
    keys.list.reserve(name.size() + 4);
    for (char c : name) AddKeys(FoldMaterialNameCase(static_cast<unsigned char>(c)), keys);
    return keys;
}

// Runs std::lexicographical_compare both ways; 0 means neither list orders before the other under
// less, not that the lists are identical.
template <class T, class Less>
int Lexicographic(const std::vector<T>& a, const std::vector<T>& b, Less less) {
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less)) return -1;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), less)) return 1;
    return 0;
}

}  // namespace

unsigned char FoldMaterialNameCase(unsigned char byte) {
    // 0xC0..0xDE move 32 up to their lower-case forms; 0xD7 (×) is not a letter and stays.
    if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte + 32);
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return static_cast<unsigned char>(byte + 32);
    switch (byte) {
        case 0x8A: return 0x9A;  // Š
        case 0x8C: return 0x9C;  // Œ
        case 0x8E: return 0x9E;  // Ž
        case 0x9F: return 0xFF;  // Ÿ
        default: return byte;
    }
}

int CompareMaterialNames(std::string_view a, std::string_view b) {
    const Keys keysA = KeysOf(a), keysB = KeysOf(b);
    const int bases = Lexicographic(keysA.list, keysB.list, [](const Key& x, const Key& y) {
        return x.group != y.group ? x.group < y.group : x.value < y.value;
    });
    if (bases != 0) return bases;
    // A tie on base keys leaves both lists the same length, so marks line up key for key; e.g. "e"
    // (None) sorts before "é" (Acute).
    const int marks = Lexicographic(keysA.list, keysB.list, [](const Key& x, const Key& y) { return x.mark < y.mark; });
    if (marks != 0) return marks;
    // Third level: the folded bytes, then the shorter name first. Names equal here are the same
    // name, which is how MaterialList refuses duplicates.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldMaterialNameCase(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldMaterialNameCase(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace fento
