#pragma once

// How common a character is in everyday Chinese or Korean text, for telling a right decoding of
// legacy bytes from a wrong one (which yields rare or unrelated characters).
namespace CharFrequency {

// Rank of a Han character among the common ones, 0 the most common; its Simplified and
// Traditional forms share a rank. -1 for a character outside the list.
int hanRank(char32_t c);

// Rank of a Hangul syllable among the common ones; -1 outside the list.
int hangulRank(char32_t c);

}  // namespace CharFrequency
