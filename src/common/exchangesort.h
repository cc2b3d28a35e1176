#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The order that three exchange passes leave a table of timed entries in: first every pair (i < j)
// is exchanged when key 0 of i is greater, then when key 0 is equal and key 1 greater, then when
// keys 0 and 1 are equal and key 2 greater. Entries with equal keys keep whatever order these
// passes give them, which is not the order a stable sort gives: lyric files with repeated time
// tags come out in that order, so it is reproduced exactly.
//
// Returns the permutation: element p of the result is the index of the entry that ends at p.
using SortKey = std::array<int64_t, 3>;
std::vector<int> exchangeSortOrder(const std::vector<SortKey>& keys);
