#pragma once

// How common a character is in everyday Chinese or Korean text, for telling a right decoding of
// legacy bytes from a wrong one (which yields rare or unrelated characters).
namespace CharFrequency {

// Rank of a Han character among the common ones of Simplified text, 0 the most common; -1 for a
// character outside the list.
int simplifiedRank(char32_t c);

// The same among the characters of Traditional text, counted in Traditional text.
int traditionalRank(char32_t c);

// The better of the two ranks, for texts whose script is not in question (Japanese kanji).
int hanRank(char32_t c);

// Rank of a Hangul syllable among the common ones; -1 outside the list.
int hangulRank(char32_t c);

}  // namespace CharFrequency
