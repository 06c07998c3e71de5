#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace arealyx {

// The picture's pixels are 0xAARRGGBB words; colours compare on the 24 RGB bits only.
inline constexpr std::uint32_t kRgbBits = 0x00FFFFFF;

// Bit i is set when pixel p[i] has the RGB colour `target`, for 16 pixels.
inline std::uint32_t Match16(const std::uint32_t* p, std::uint32_t target)
{
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(kRgbBits);
    const __m128i want = _mm_set1_epi32(static_cast<int>(target));
    auto match4 = [&](int i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        return _mm_cmpeq_epi32(_mm_and_si128(v, rgb), want);
    };
    const __m128i low = _mm_packs_epi32(match4(0), match4(4));
    const __m128i high = _mm_packs_epi32(match4(8), match4(12));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i)
        bits |= std::uint32_t((p[i] & kRgbBits) == target) << i;
    return bits;
#endif
}

// One bit per pixel of a row, 1 where the pixel has the fill colour; bits past the row are 0.
inline void MatchRow(const std::uint32_t* row, int width, std::uint32_t target, std::uint64_t* bits)
{
    const int full = width / 16;
    for (int chunk = 0; chunk < full; ++chunk) {
        const std::uint64_t m = Match16(row + 16 * chunk, target);
        if (chunk % 4 == 0)
            bits[chunk / 4] = m;
        else
            bits[chunk / 4] |= m << (16 * (chunk % 4));
    }
    if (full * 16 < width) {
        std::uint64_t m = 0;
        for (int x = full * 16; x < width; ++x)
            m |= std::uint64_t((row[x] & kRgbBits) == target) << (x - full * 16);
        if (full % 4 == 0)
            bits[full / 4] = m;
        else
            bits[full / 4] |= m << (16 * (full % 4));
    }
}

} // namespace arealyx
