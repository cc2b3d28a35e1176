// The lookups over the generated tables of charfrequencytables.h.
#include "common/charfrequency.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/charfrequencytables.h"

namespace CharFrequency {
namespace {

using Tables::Entry;
using Tables::kHangul;
using Tables::kSimplified;
using Tables::kTraditional;

// Where the entries of each block of 256 code points begin in a table, worked out by the
// compiler: a lookup searches one block (a few dozen entries) instead of the whole table.
// Scoring a reading looks up every character of a file's first kilobytes.
template <std::size_t N>
struct Blocks {
    const Entry (&table)[N];
    std::array<unsigned short, 257> begin{};
};

template <std::size_t N>
constexpr Blocks<N> blocksOf(const Entry (&table)[N]) {
    static_assert(N < 0xFFFF);
    Blocks<N> blocks{table};
    std::size_t i = 0;
    for (std::size_t b = 0; b <= 256; ++b) {
        while (i < N && std::size_t(table[i].ch >> 8) < b)
            ++i;
        blocks.begin[b] = static_cast<unsigned short>(i);
    }
    return blocks;
}

constexpr auto kSimplifiedBlocks = blocksOf(kSimplified);
constexpr auto kTraditionalBlocks = blocksOf(kTraditional);
constexpr auto kHangulBlocks = blocksOf(kHangul);

template <std::size_t N>
int lookup(const Blocks<N>& blocks, char32_t c) {
    if (c > 0xFFFF) return -1;
    const Entry* first = blocks.table + blocks.begin[c >> 8];
    const Entry* last = blocks.table + blocks.begin[(c >> 8) + 1];
    const Entry* it = std::lower_bound(first, last, c, [](const Entry& e, char32_t v) { return e.ch < v; });
    return it != last && it->ch == c ? it->rank : -1;
}

}  // namespace

int simplifiedRank(char32_t c) {
    return lookup(kSimplifiedBlocks, c);
}

int traditionalRank(char32_t c) {
    return lookup(kTraditionalBlocks, c);
}

int hanRank(char32_t c) {
    const int s = simplifiedRank(c), t = traditionalRank(c);
    return s < 0 ? t : t < 0 ? s : std::min(s, t);
}

int hangulRank(char32_t c) {
    return lookup(kHangulBlocks, c);
}

}  // namespace CharFrequency
