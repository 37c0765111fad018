#pragma once
// Small helpers that every part of the program calls: number formatting, time strings,
// integer lists and colours.

#include <random>
#include <string>

#include "core/IndexedArray.h"
#include "core/ProblemTables.h"

namespace fento {

// x in a field of 7 characters: fixed %7.4f for 1e-4 < |x| < 1e-3, otherwise general notation
// with 1, 3, 4, 5 or 3 significant digits by magnitude (|x| < 1e-6 counts as 0). With trim,
// the blanks around the number are removed. NaN and infinities are written as "NaN", "INF" and
// "-INF" in the field.
std::string FormatValue(double x, bool trim);

// FormatValue trimmed, for a number that a text stores and a reader takes back (mesh lengths,
// material values): where that text would change the value by more than a part in 10⁴ (a
// 1.5 mm length has only one digit there, 0.002), the shortest general notation that gives
// back the same single-precision value instead. Non-finite values as FormatValue.
std::string FormatStoredValue(double x);

// Trims s, removes the first '[' and the first ']', and trims again.
void StripBrackets(std::string& s);

// A duration in seconds as number-letter groups (y q d h m s), at most 14 characters.
std::string SecondsToTimeStr(double seconds);

// Reads a time string (letters in either case, brackets ignored, a bare number is seconds).
// Parts that do not convert count as 0.
double TimeStrToSeconds(std::string s);

// 1 when s is a valid time string (lower-case unit letters only), else 0.
int IsValidTimeStr(std::string s);

// Reads numbers and ranges such as "1-3 5 7-9" into items[1..count] (at most 250 numbers).
// text is consumed. Returns whether the last conversion attempted succeeded.
bool ParseIntegerList(std::string& text, IndexedArray<int, 1, MaxRecordSurfaces>& items, int& count);

// The display colour of boundary-condition type n, or 255 when n is outside 1..10.
int BCTypeColor(const ProblemTables& problem, int n);

// A random colour with red, green and blue each in 0..254.
int RandomColor(std::mt19937& random);

}  // namespace fento
