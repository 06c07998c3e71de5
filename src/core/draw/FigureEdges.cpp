#include "core/draw/FigureEdges.h"

#include <algorithm>
#include <bit>

namespace arealyx {

void AppendEdgeRuns(const std::uint64_t* row, int words, int width, int y,
                    std::vector<PixelRun>& runs)
{
    constexpr int kWordBits = 64;
    // Runs are read a word at a time: each starts at the lowest set bit and ends before the
    // next clear one, so empty words and long runs cost one step each.
    int start = -1;
    for (int w = 0; w < words; ++w) {
        const std::uint64_t bits = row[w];
        int x = w * kWordBits;
        while (x < (w + 1) * kWordBits) {
            const int at = x - w * kWordBits;
            const std::uint64_t rest = at == 0 ? bits : bits >> at;
            if (start < 0) {
                if (rest == 0) break;
                x += std::countr_zero(rest);
                start = x;
            } else {
                const int ones = std::countr_one(rest);
                if (at + ones >= kWordBits) break; // the run goes on into the next word
                x += ones;
                runs.push_back({y, start, std::min(x, width) - 1});
                start = -1;
            }
        }
    }
    if (start >= 0 && start < width) runs.push_back({y, start, width - 1});
}

} // namespace arealyx
