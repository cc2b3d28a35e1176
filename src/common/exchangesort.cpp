#include "common/exchangesort.h"

#include <utility>

namespace {

// One exchange pass over positions [begin, end) of order, comparing key k.
void exchangePass(const std::vector<SortKey>& keys, std::vector<int>& order, int begin, int end, int k) {
    bool sorted = true;
    for (int p = begin + 1; p < end && sorted; ++p)
        sorted = keys[order[p - 1]][k] <= keys[order[p]][k];
    if (sorted) return;  // no pair can be out of order, so no exchange would happen
    for (int i = begin; i < end - 1; ++i) {
        int64_t current = keys[order[i]][k];
        for (int j = i + 1; j < end; ++j) {
            if (current > keys[order[j]][k]) {
                std::swap(order[i], order[j]);
                current = keys[order[i]][k];
            }
        }
    }
}

}  // namespace

std::vector<int> exchangeSortOrder(const std::vector<SortKey>& keys) {
    const int n = static_cast<int>(keys.size());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    exchangePass(keys, order, 0, n, 0);
    // After a pass, entries that are equal on the keys already compared stand together, and the
    // next pass's exchanges can only happen inside such a run: it equals a pass over each run.
    for (int k = 1; k < 3; ++k) {
        int begin = 0;
        while (begin < n) {
            int end = begin + 1;
            auto same = [&](int a, int b) {
                for (int q = 0; q < k; ++q)
                    if (keys[order[a]][q] != keys[order[b]][q]) return false;
                return true;
            };
            while (end < n && same(begin, end))
                ++end;
            if (end - begin > 1) exchangePass(keys, order, begin, end, k);
            begin = end;
        }
    }
    return order;
}
