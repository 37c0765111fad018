#pragma once
// How material names (and the keywords of a material database) compare and sort, as the
// program's sorted string lists do: without regard to the case of any letter of the Windows-1252
// code page, in the order a person reads them. Names are Windows-1252 bytes.
//
// The order has three levels, each deciding only when the one before finds no difference:
//   1. the base characters: symbols (by code) before digits before letters; an accented letter
//      counts as its base letter, ß as "ss", æ as "ae", œ as "oe", þ as "th"; the hyphen, the
//      soft hyphen and the apostrophe are passed over, so that "co-op" sorts beside "coop";
//   2. the accents, character by character: an unaccented letter before its accented forms;
//   3. the bytes with case folded, which also orders names that differ only in a hyphen.
// Two names are the same name exactly when they are equal with case folded.

#include <string_view>

namespace fento {

// < 0, 0 or > 0 as a sorts before, is the same name as, or sorts after b.
int CompareMaterialNames(std::string_view a, std::string_view b);

// The lower-case form of a Windows-1252 byte (A-Z, À-Þ but ×, Š, Œ, Ž, Ÿ); others unchanged.
unsigned char FoldMaterialNameCase(unsigned char byte);

}  // namespace fento
