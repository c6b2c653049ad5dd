/*
 * Composes premultiplied 32-bit pixels by rows and rectangles: source over, a black veil, a blend
 * or glow at constant alpha, screen mode and gradient lookup. Each operation has a narrow form
 * and, on x86 with GCC-style compilers, an AVX2 form, and the two sets sit in the function tables
 * g_narrow and g_wide. The public functions at the end go through active(), which picks a table on
 * its first call and keeps it. The two forms must agree to the bit, so a change to rounding or to
 * the order of operations in one needs the same change in the other. The wide helpers ending in
 * _steps leave the upper register halves in use, and their callers clear them once at the end.
 */
#include "ui/pixel_math.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
// The wide half relies on GNU extensions (the target attribute and the processor builtins) and
// hands its leftovers to the SSE2 code, hence all three conditions. Without this macro wide_rows()
// returns null and the narrow table serves every call.
#define OVN_WIDE_ROWS 1
#include <immintrin.h>
#endif

namespace pixel_math {

namespace {

// ---- Four pixels a step --------------------------------------------------

void source_over_narrow(QRgb* dst, const QRgb* src, int count)
{
    int x = 0;
#ifdef __SSE2__
    // Interleaving with zero widens bytes to 16-bit lanes. A product of two bytes is at most
    // 65025, which still fits such a lane unsigned, also after the rounding terms are added
    // (65407).
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(0xff);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // All 16 bytes of the comparison set means all four source pixels are zero, so the target
        // is neither read nor written.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        // Four opaque pixels replace the target outright. The general formula gives the same
        // result, since the target's share is then 255 - 255 = 0; this only saves the work.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
        const __m128i lo = div_255_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_lo))));
        const __m128i hi = div_255_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, alpha_epi16(s_hi))));
        // The bytes are added without clamping, which relies on premultiplied input: a channel
        // never exceeds its alpha a, and the target's share is at most 255 - a. For channel 64 at
        // alpha 128 over 200: 200 * 127 / 255 rounds to 100, and 64 + 100 = 164.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
    }
#endif
    // Takes the last 0 to 3 pixels, or the whole row without SSE2. The sum here is one 32-bit
    // addition, so a source that was not premultiplied would carry from one channel into the next.
    for (; x < count; ++x)
        if (src[x] != 0)
            dst[x] = src[x] + byte_mul(dst[x], 255 - qAlpha(src[x]));
}

// The veil counts as a source pixel with zero colour and the given alpha. Colours are therefore
// only scaled down by 255 - a, while the alpha byte also gains a, so an opaque target stays
// opaque: with a = 51, 255 becomes 204 + 51 = 255.
void darken_narrow(QRgb* dst, const uchar* alpha, int count)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(char(0xff)), alpha_bytes = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        quint32 four;
        // Copied through memcpy because the alphas may start at any address; a cast to a 32-bit
        // pointer would assume alignment.
        std::memcpy(&four, alpha + x, sizeof(four));
        if (four == 0)
            continue;
        __m128i a = _mm_cvtsi32_si128(int(four));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a); // each pixel's alpha in its four bytes
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        // Flipping every bit of a byte gives 255 - a, the share of the target that remains. At a =
        // 51 it is 204, and a channel of 200 becomes 160.
        const __m128i keep = _mm_xor_si128(a, ones);
        const __m128i lo = div_255_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(keep, zero)));
        const __m128i hi = div_255_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(keep, zero)));
        // The mask lets the veil's alpha through to the alpha byte only; adding it to the colours
        // too would make the veil white instead of black.
        const __m128i out = _mm_add_epi8(_mm_packus_epi16(lo, hi), _mm_and_si128(a, alpha_bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#endif
    for (; x < count; ++x)
        if (const uint a = alpha[x])
            dst[x] = (a << 24) + byte_mul(dst[x], 255 - a);
}

// Expects ca within 0..255. At ca = 0 both modes leave the target as it was, because multiplying
// by 255 and dividing by 255 returns the same byte.
void blend_narrow(QRgb* dst, const QRgb* src, int count, uint ca, bool plus)
{
    // At full alpha the fading step would return the source unchanged, so the plain function gives
    // the same pixels and adds its shortcut for opaque groups.
    if (!plus && ca == 255) {
        source_over_narrow(dst, src, count);
        return;
    }
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(0xff), alpha = _mm_set1_epi16(short(ca)),
                  keep = _mm_set1_epi16(short(255 - ca));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        // The sum clamped at white, for a glow.
        const __m128i sum = _mm_adds_epu8(d, s);
        // With ca = 255 the old target has weight 0, so the clamped sum is already the result.
        if (plus && ca == 255) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), sum);
            continue;
        }
        __m128i parts[2];
        for (int half = 0; half < 2; ++half) {
            const auto unpack = [half, zero](__m128i v) { return half ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero); };
            const __m128i d16 = unpack(d);
            if (plus) {
                // Mixed with what was there by the constant alpha: a bright
                // spot over a bright floor stays short of what adding the
                // faded sprite would give.
                parts[half] = div_255_epi16(_mm_add_epi16(_mm_mullo_epi16(unpack(sum), alpha), _mm_mullo_epi16(d16, keep)));
                continue;
            }
            // The sprite is faded first, and the faded alpha decides how much of the target stays.
            // A source alpha of 200 at ca = 128 becomes 100, so 155 / 255 of the target remains.
            // Using the unfaded alpha would darken the target too much.
            const __m128i s16 = div_255_epi16(_mm_mullo_epi16(unpack(s), alpha));
            parts[half] = _mm_add_epi16(s16, div_255_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, alpha_epi16(s16)))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(parts[0], parts[1]));
    }
#endif
    for (; x < count; ++x) {
        // A zero pixel changes nothing in either mode, so skipping it gives what the vector loop
        // computes when such a pixel shares a step with visible ones.
        if (src[x] == 0)
            continue;
        if (!plus) {
            const QRgb s = byte_mul(src[x], ca);
            dst[x] = s + byte_mul(dst[x], 255 - qAlpha(s));
            continue;
        }
        QRgb out = 0;
        // Alpha is treated like the colour channels here: added, clamped at 255 and mixed by ca.
        for (int shift = 0; shift < 32; shift += 8) {
            const uint d = (dst[x] >> shift) & 0xffu, sum = std::min<uint>(d + ((src[x] >> shift) & 0xffu), 0xffu);
            out |= div_255(sum * ca + d * (255 - ca)) << shift;
        }
        dst[x] = out;
    }
}

// The product is rounded before it is subtracted, in both widths. For 100 over 200: 20000 / 255
// rounds to 78, and 300 - 78 = 222. The result never falls below the larger input nor passes 255,
// so no clamp is needed, and a zero source leaves the target unchanged.
void screen_narrow(QRgb* dst, const QRgb* src, int count)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        __m128i parts[2];
        for (int half = 0; half < 2; ++half) {
            const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            // The sum of two bytes reaches 510, so it has to be formed in 16-bit lanes; the
            // subtraction brings it back into byte range before the packing.
            parts[half] = _mm_sub_epi16(_mm_add_epi16(s16, d16), div_255_epi16(_mm_mullo_epi16(s16, d16)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(parts[0], parts[1]));
    }
#endif
    for (; x < count; ++x) {
        const QRgb s = src[x], d = dst[x];
        if (s == 0)
            continue;
        QRgb out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint a = (s >> shift) & 0xff, b = (d >> shift) & 0xff;
            out |= (a + b - div_255(a * b)) << shift;
        }
        dst[x] = out;
    }
}

// The position is kept in 64 bits, so rows that start far from the gradient or step steeply still
// accumulate exactly. This is also the fallback for rows that ramp_wide cannot hold in 32 bits.
void ramp_narrow(QRgb* out, const QRgb* table, qint64 at, qint64 step, int count, bool pad)
{
    if (pad) {
        // Only the first RAMP_ENTRIES entries are read here: positions before the start take entry
        // 0, those past the end entry 1023.
        for (int x = 0; x < count; ++x, at += step)
            out[x] = table[std::clamp(int(at >> 16), 0, RAMP_ENTRIES - 1)];
    } else {
        // The mask works as a modulo only because 2 * RAMP_ENTRIES (2048) is a power of two;
        // another table size would need a real modulo. Negative positions wrap to the end: entry
        // -1 reads 2047.
        for (int x = 0; x < count; ++x, at += step)
            out[x] = table[int(at >> 16) & (2 * RAMP_ENTRIES - 1)];
    }
}

// Row y of a picture whose rows lie `stride` bytes apart.
template <class Pixel>
inline Pixel* row_at(Pixel* first, int y, qsizetype stride)
{
    using Byte = std::conditional_t<std::is_const_v<Pixel>, const uchar, uchar>;
    // The step is taken in bytes, since a stride may include padding and one template serves both
    // 4-byte pixels and 1-byte alphas.
    return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(first) + y * stride);
}

// Each of a rectangle's rows through a row function.
template <class Source, void (*Row)(QRgb*, const Source*, int)>
void rect_narrow(QRgb* dst, qsizetype dst_stride, const Source* src, qsizetype src_stride, int count, int rows)
{
    // Row is a template argument, so the call is direct and fixed at compile time; the table is
    // consulted once per rectangle.
    for (int y = 0; y < rows; ++y)
        Row(row_at(dst, y, dst_stride), row_at(src, y, src_stride), count);
}

void blend_rect_narrow(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows,
                       uint ca, bool plus)
{
    for (int y = 0; y < rows; ++y)
        blend_narrow(row_at(dst, y, dst_stride), row_at(src, y, src_stride), count, ca, plus);
}

// The entries are matched by position, so they must follow the field order of Rows. source_over
// and screen have the same signature: swapping them would still compile and draw wrongly.
const Rows g_narrow{source_over_narrow,
                    darken_narrow,
                    blend_narrow,
                    screen_narrow,
                    ramp_narrow,
                    rect_narrow<QRgb, source_over_narrow>,
                    rect_narrow<uchar, darken_narrow>,
                    blend_rect_narrow};

#ifdef OVN_WIDE_ROWS
// ---- Eight pixels a step -------------------------------------------------
// The same arithmetic as above on 256-bit registers. Unpacking and packing
// work within each 128-bit half, so the pixels come back in their order.
// What is left of a row after the last eight goes to the narrow function,
// the upper halves cleared first: mixing the two encodings without that
// costs more than the wide step saves.

#define OVN_WIDE __attribute__((target("avx2")))

// Rounds exactly as div_255 does. Like everything marked OVN_WIDE it is built with AVX2
// instructions whatever the build flags are, so it may run only after detect_wide() has found the
// support.
OVN_WIDE inline __m256i div_255_wide(__m256i v)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Alpha is the highest byte of a QRgb, hence lane 3 of each unpacked pixel. The two shuffles cover
// the lower and upper pixel of each 128-bit half, four pixels in all.
OVN_WIDE inline __m256i alpha_wide(__m256i pixels16)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

OVN_WIDE inline __m256i load(const QRgb* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
OVN_WIDE inline void store(QRgb* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Lanes 0 .. n - 1 of eight, for the few pixels a row has after its last
// eight: read and written through the mask, they need no narrow rows and
// no change of encoding for them.
OVN_WIDE inline __m256i first_lanes(int n)
{
    // A lane is all ones where n exceeds its index: n = 3 switches on lanes 0, 1 and 2. The masked
    // load and store look at the top bit of each lane.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
OVN_WIDE inline __m256i load_lanes(const QRgb* p, __m256i lanes)
{
    // Lanes switched off are not read from memory and come back as zero, so a row may end right at
    // the end of its buffer and a test for all-zero sees only real pixels.
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}
OVN_WIDE inline void store_lanes(QRgb* p, __m256i lanes, __m256i v)
{
    // Memory under the lanes switched off stays untouched, which protects whatever follows the
    // row.
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
}

// Eight pixels of source over.
OVN_WIDE inline __m256i source_over_eight(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(0xff);
    const __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
    const __m256i lo = div_255_wide(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, alpha_wide(s_lo))));
    const __m256i hi = div_255_wide(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, alpha_wide(s_hi))));
    return _mm256_add_epi8(s, _mm256_packus_epi16(lo, hi));
}

// Does not clear the upper register halves, so that rect_wide can run many rows and pay for that
// once. Whoever calls it must do so before returning to narrow code.
OVN_WIDE inline void source_over_steps(QRgb* dst, const QRgb* src, int count)
{
    int x = 0;
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    for (; x + 8 <= count; x += 8) {
        const __m256i s = load(src + x);
        // True when no bit of the eight pixels is set, the counterpart of the narrow zero test.
        if (_mm256_testz_si256(s, s))
            continue;
        if (_mm256_testc_si256(s, opaque)) { // every alpha byte full
            store(dst + x, s);
            continue;
        }
        store(dst + x, source_over_eight(s, load(dst + x)));
    }
    // The last 1 to 7 pixels go through the same arithmetic under a mask. There is no shortcut for
    // opaque pixels here, but the result is the same.
    if (x < count) {
        const __m256i lanes = first_lanes(count - x);
        const __m256i s = load_lanes(src + x, lanes);
        if (!_mm256_testz_si256(s, s))
            store_lanes(dst + x, lanes, source_over_eight(s, load_lanes(dst + x, lanes)));
    }
}

OVN_WIDE void source_over_wide(QRgb* dst, const QRgb* src, int count)
{
    source_over_steps(dst, src, count);
    _mm256_zeroupper();
}

// Each of a rectangle's rows through eight-a-step arithmetic, the change
// back to the narrow encoding once at the end.
template <class Source, void (*Steps)(QRgb*, const Source*, int)>
OVN_WIDE void rect_wide(QRgb* dst, qsizetype dst_stride, const Source* src, qsizetype src_stride, int count, int rows)
{
    // Steps has to be one of the functions that leave the clearing to their caller; the _wide ones
    // would clear after each row.
    for (int y = 0; y < rows; ++y)
        Steps(row_at(dst, y, dst_stride), row_at(src, y, src_stride), count);
    _mm256_zeroupper();
}

// Eight pixels darkened by eight alphas (given as eight bytes).
OVN_WIDE inline __m256i darken_eight(__m256i d, quint64 eight)
{
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(char(0xff));
    const __m256i alpha_bytes = _mm256_set1_epi32(int(0xff000000u));
    // Byte i of the eight alphas into the four bytes of pixel i, in each half.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                            4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    // The byte shuffle picks only within its own 128-bit half, so the eight alphas are first
    // copied into both halves; the upper one then takes bytes 4 to 7.
    const __m256i a = _mm256_shuffle_epi8(_mm256_set1_epi64x(qint64(eight)), spread);
    const __m256i keep = _mm256_xor_si256(a, ones);
    const __m256i lo = div_255_wide(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(keep, zero)));
    const __m256i hi = div_255_wide(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(keep, zero)));
    return _mm256_add_epi8(_mm256_packus_epi16(lo, hi), _mm256_and_si256(a, alpha_bytes));
}

OVN_WIDE inline void darken_steps(QRgb* dst, const uchar* alpha, int count)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        quint64 eight;
        std::memcpy(&eight, alpha + x, sizeof(eight));
        if (eight != 0)
            store(dst + x, darken_eight(load(dst + x), eight));
    }
    if (x < count) {
        // Starts at zero and receives only the bytes the row still has, so nothing is read past
        // the alphas and the unused lanes count as transparent.
        quint64 eight = 0;
        std::memcpy(&eight, alpha + x, std::size_t(count - x));
        if (eight != 0) {
            const __m256i lanes = first_lanes(count - x);
            store_lanes(dst + x, lanes, darken_eight(load_lanes(dst + x, lanes), eight));
        }
    }
}

OVN_WIDE void darken_wide(QRgb* dst, const uchar* alpha, int count)
{
    darken_steps(dst, alpha, count);
    _mm256_zeroupper();
}

// Eight pixels of a sprite laid on at constant alpha (see blend_row).
OVN_WIDE inline __m256i blend_eight(__m256i s, __m256i d, uint ca, bool plus)
{
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(0xff), alpha = _mm256_set1_epi16(short(ca)),
                  keep = _mm256_set1_epi16(short(255 - ca));
    const __m256i sum = _mm256_adds_epu8(d, s);
    if (plus && ca == 255)
        return sum;
    __m256i lo, hi;
    if (plus) {
        lo = div_255_wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sum, zero), alpha),
                                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep)));
        hi = div_255_wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sum, zero), alpha),
                                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep)));
    } else {
        const __m256i s_lo = div_255_wide(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), alpha));
        const __m256i s_hi = div_255_wide(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), alpha));
        lo = _mm256_add_epi16(s_lo, div_255_wide(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero),
                                                                    _mm256_sub_epi16(full, alpha_wide(s_lo)))));
        hi = _mm256_add_epi16(s_hi, div_255_wide(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero),
                                                                    _mm256_sub_epi16(full, alpha_wide(s_hi)))));
    }
    return _mm256_packus_epi16(lo, hi);
}

OVN_WIDE inline void blend_steps(QRgb* dst, const QRgb* src, int count, uint ca, bool plus)
{
    // Goes to the _steps form rather than source_over_wide, so that the clearing stays with the
    // outer caller, once per rectangle.
    if (!plus && ca == 255) {
        source_over_steps(dst, src, count);
        return;
    }
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = load(src + x);
        if (!_mm256_testz_si256(s, s))
            store(dst + x, blend_eight(s, load(dst + x), ca, plus));
    }
    if (x < count) {
        const __m256i lanes = first_lanes(count - x);
        const __m256i s = load_lanes(src + x, lanes);
        if (!_mm256_testz_si256(s, s))
            store_lanes(dst + x, lanes, blend_eight(s, load_lanes(dst + x, lanes), ca, plus));
    }
}

OVN_WIDE void blend_wide(QRgb* dst, const QRgb* src, int count, uint ca, bool plus)
{
    blend_steps(dst, src, count, ca, plus);
    _mm256_zeroupper();
}

// Written out rather than made from rect_wide, whose row function has no place for ca and plus.
OVN_WIDE void blend_rect_wide(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows,
                              uint ca, bool plus)
{
    for (int y = 0; y < rows; ++y)
        blend_steps(row_at(dst, y, dst_stride), row_at(src, y, src_stride), count, ca, plus);
    _mm256_zeroupper();
}

OVN_WIDE void screen_wide(QRgb* dst, const QRgb* src, int count)
{
    int x = 0;
    const __m256i zero = _mm256_setzero_si256();
    for (; x + 8 <= count; x += 8) {
        const __m256i s = load(src + x);
        if (_mm256_testz_si256(s, s))
            continue;
        const __m256i d = load(dst + x);
        const __m256i s_lo = _mm256_unpacklo_epi8(s, zero), s_hi = _mm256_unpackhi_epi8(s, zero);
        const __m256i d_lo = _mm256_unpacklo_epi8(d, zero), d_hi = _mm256_unpackhi_epi8(d, zero);
        const __m256i lo = _mm256_sub_epi16(_mm256_add_epi16(s_lo, d_lo), div_255_wide(_mm256_mullo_epi16(s_lo, d_lo)));
        const __m256i hi = _mm256_sub_epi16(_mm256_add_epi16(s_hi, d_hi), div_255_wide(_mm256_mullo_epi16(s_hi, d_hi)));
        store(dst + x, _mm256_packus_epi16(lo, hi));
    }
    // Cleared before the call, not after it: screen_narrow runs SSE2 code on the last 0 to 7
    // pixels.
    _mm256_zeroupper();
    screen_narrow(dst + x, src + x, count - x);
}

OVN_WIDE void ramp_wide(QRgb* out, const QRgb* table, qint64 at, qint64 step, int count, bool pad)
{
    int x = 0;
    // Eight positions a step in 32-bit lanes, where the whole row's
    // positions fit them; the table is read eight entries at once.
    constexpr qint64 LIMIT = qint64(1) << 30;
    const qint64 last = at + step * qint64(count);
    // Start and end both lie within 2^30 (16384 entries) of zero, so every position between them
    // does too. The bound on the step, 2^27, keeps step * 8 in an int and leaves room for the last
    // advance, which runs up to seven steps past the end. Other rows skip the block with x = 0 and
    // go to ramp_narrow whole.
    if (count >= 8 && at > -LIMIT && at < LIMIT && last > -LIMIT && last < LIMIT && step > -(LIMIT >> 3)
        && step < (LIMIT >> 3)) {
        // Lane k starts at at + k * step; from then on all lanes move by eight steps at once.
        __m256i pos = _mm256_add_epi32(_mm256_set1_epi32(int(at)),
                                       _mm256_mullo_epi32(_mm256_set1_epi32(int(step)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m256i advance = _mm256_set1_epi32(int(step * 8));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i top = _mm256_set1_epi32(pad ? RAMP_ENTRIES - 1 : 2 * RAMP_ENTRIES - 1);
        const int* entries = reinterpret_cast<const int*>(table);
        for (; x + 8 <= count; x += 8) {
            // An arithmetic shift, so negative positions round down as they do in ramp_narrow; a
            // logical one would turn them into large positive entries.
            __m256i i = _mm256_srai_epi32(pos, 16);
            // Either way the index ends within 0..top, which keeps the gather below inside the
            // table.
            i = pad ? _mm256_min_epi32(_mm256_max_epi32(i, zero), top) : _mm256_and_si256(i, top);
            store(out + x, _mm256_i32gather_epi32(entries, i, 4));
            pos = _mm256_add_epi32(pos, advance);
        }
        // Moves the start past the x pixels already written, so the narrow function carries on at
        // the right entry.
        at += step * x;
    }
    _mm256_zeroupper();
    ramp_narrow(out + x, table, at, step, count - x, pad);
}

// Must list the same operations in the same order as g_narrow, since active() swaps one table for
// the other.
const Rows g_wide{source_over_wide,
                  darken_wide,
                  blend_wide,
                  screen_wide,
                  ramp_wide,
                  rect_wide<QRgb, source_over_steps>,
                  rect_wide<uchar, darken_steps>,
                  blend_rect_wide};

const Rows* detect_wide()
{
    // Fills in the processor data the next line reads; GCC asks for it where the check may run
    // before static constructors have.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &g_wide : nullptr;
}
#endif

// The functions this processor runs best, chosen once.
const Rows& active()
{
    // A function-local static is initialised once, even when several threads arrive together. A
    // null from wide_rows() selects the narrow table.
    static const Rows& rows = wide_rows() ? *wide_rows() : g_narrow;
    return rows;
}

} // namespace

const Rows& narrow_rows() { return g_narrow; }

const Rows* wide_rows()
{
#ifdef OVN_WIDE_ROWS
    // The answer is kept even when it is null, so the processor is asked only once.
    static const Rows* const rows = detect_wide();
    return rows;
#else
    return nullptr;
#endif
}

// Each of these costs one indirect call per row. A count of zero or less does nothing.
void source_over_row(QRgb* dst, const QRgb* src, int count) { active().source_over(dst, src, count); }
void darken_row(QRgb* dst, const uchar* alpha, int count) { active().darken(dst, alpha, count); }
void blend_row(QRgb* dst, const QRgb* src, int count, uint ca, bool plus) { active().blend(dst, src, count, ca, plus); }
void screen_row(QRgb* dst, const QRgb* src, int count) { active().screen(dst, src, count); }
void source_over_rect(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows)
{
    active().source_over_rect(dst, dst_stride, src, src_stride, count, rows);
}
// Both strides are in bytes while count is in pixels: a row spans count bytes of alpha but 4 *
// count bytes of the target.
void darken_rect(QRgb* dst, qsizetype dst_stride, const uchar* alpha, qsizetype alpha_stride, int count, int rows)
{
    active().darken_rect(dst, dst_stride, alpha, alpha_stride, count, rows);
}
void blend_rect(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows, uint ca,
                bool plus)
{
    active().blend_rect(dst, dst_stride, src, src_stride, count, rows, ca, plus);
}
// The table needs all 2 * RAMP_ENTRIES colours unless pad is set, and out needs room for count
// pixels; its old contents are overwritten, not blended.
void ramp_row(QRgb* out, const QRgb* table, qint64 at, qint64 step, int count, bool pad)
{
    active().ramp(out, table, at, step, count, pad);
}

} // namespace pixel_math
