#pragma once
// Premultiplied pixel arithmetic for the pictures composed by hand (the
// cards' sweeps, the screen's particles, the vignette, kept pictures laid
// on the window): each channel times a / 255, rounded, as the painter
// rounds it.
//
// The row functions run eight pixels a step where the processor has AVX2
// and four (SSE2) elsewhere; both give the same pixels, to the bit.

#include <QRgb>
#include <QtGlobal>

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

// A row of premultiplied pixels laid over another, source over; transparent
// pixels are skipped.
void source_over_row(QRgb* dst, const QRgb* src, int count);

// A row darkened by a black veil of alpha `alpha[x]` per pixel: source over.
void darken_row(QRgb* dst, const uchar* alpha, int count);

// The same over `rows` rows of `count` pixels, each picture's rows lying
// its stride (in bytes) apart: one call for a rectangle, as small ones are
// many in a scattered repaint.
void source_over_rect(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows);
void darken_rect(QRgb* dst, qsizetype dst_stride, const uchar* alpha, qsizetype alpha_stride, int count, int rows);
void blend_rect(QRgb* dst, qsizetype dst_stride, const QRgb* src, qsizetype src_stride, int count, int rows, uint ca,
                bool plus);

// A row of a sprite laid on at constant alpha `ca` (0..255): source over, or
// with `plus` added (each channel clamped at white) and mixed with what was
// there by `ca`, for a glow.
void blend_row(QRgb* dst, const QRgb* src, int count, uint ca, bool plus);

// A row composed in screen mode, channel by channel: s + d - s * d.
void screen_row(QRgb* dst, const QRgb* src, int count);

// A gradient's entries for a row of pixels, from a table of
// 2 * RAMP_ENTRIES colours: pixel x takes entry (at + x * step) >> 16 (16.16
// fixed point), clamped to the first RAMP_ENTRIES where `pad`, else taken
// modulo the whole table (a reflected or repeated gradient laid out whole).
inline constexpr int RAMP_ENTRIES = 1024;
void ramp_row(QRgb* out, const QRgb* table, qint64 at, qint64 step, int count, bool pad);

// The row functions of one width, for the tests that hold the two against
// each other.
struct Rows
{
    void (*source_over)(QRgb*, const QRgb*, int);
    void (*darken)(QRgb*, const uchar*, int);
    void (*blend)(QRgb*, const QRgb*, int, uint, bool);
    void (*screen)(QRgb*, const QRgb*, int);
    void (*ramp)(QRgb*, const QRgb*, qint64, qint64, int, bool);
    void (*source_over_rect)(QRgb*, qsizetype, const QRgb*, qsizetype, int, int);
    void (*darken_rect)(QRgb*, qsizetype, const uchar*, qsizetype, int, int);
    void (*blend_rect)(QRgb*, qsizetype, const QRgb*, qsizetype, int, int, uint, bool);
};
// Four pixels a step (SSE2 where built for it, else one by one).
const Rows& narrow_rows();
// Eight pixels a step, or null where the processor has no AVX2.
const Rows* wide_rows();

} // namespace pixel_math
