#pragma once
// Premultiplied pixel arithmetic for the pictures composed by hand (the
// cards' sweeps, the screen's particles): each channel times a / 255,
// rounded, as the painter rounds it.

#include <QRgb>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pixel_math {

// v / 255 for v up to 255 * 255, rounded.
inline uint div_255(uint v) { return (v + (v >> 8) + 0x80) >> 8; }

// Each channel of a premultiplied pixel times a / 255, rounded.
inline QRgb byte_mul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

#ifdef __SSE2__
// Eight 16-bit lanes, each up to 255 * 255, divided by 255 and rounded as
// `div_255` rounds.
inline __m128i div_255_epi16(__m128i v)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), _mm_set1_epi16(0x80)), 8);
}

// The alpha of each of two pixels (unpacked to 16-bit lanes) in all four
// of its lanes.
inline __m128i alpha_epi16(__m128i pixels16)
{
    const __m128i a = _mm_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// A row of premultiplied pixels laid over another, source over, rounded as
// the painter rounds it; transparent pixels are skipped.
inline void source_over_row(QRgb* dst, const QRgb* src, int count)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(0xff);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        const __m128i lo = div_255_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_lo))));
        const __m128i hi = div_255_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_hi))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; x < count; ++x)
        if (src[x] != 0)
            dst[x] = src[x] + byte_mul(dst[x], 255 - qAlpha(src[x]));
}

} // namespace pixel_math
