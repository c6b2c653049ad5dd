#pragma once
// Names from outside (card names from the server, player names) shown in
// labels of fixed room: cut to what the room holds, ending in an ellipsis.
// The cut comes before any measuring, so a name of a million characters
// costs no more to show than one of a hundred.

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace text_fit {

// The most of a card's name a card face keeps; its line shows fewer even
// narrowed.
inline constexpr qsizetype CARD_NAME_CHARS = 64;
// The most of a card's ability or flavour text a face, tooltip or sheet
// shows: more than any card's own, far less than a server could send, whose
// whole text would be laid out again at every redraw.
inline constexpr qsizetype CARD_TEXT_CHARS = 300;
// How far a line may be narrowed sideways and still read.
inline constexpr double MIN_NARROWING = 0.55;

// At most `max_chars` characters; a longer text ends in an ellipsis.
QString capped(const QString& text, qsizetype max_chars);
// `text` (capped first) elided on the right to `width` pixels in `font`.
QString elided(const QString& text, const QFont& font, double width, qsizetype max_chars = 256);
// `text` (capped first) as one line of `width` pixels in `font` holds it
// narrowed down to `min_narrowing`: whole when it fits so, else elided on
// the right to what does. Measured once, a line then costs draw_fitted_line
// no more than a short one.
QString narrowable(const QString& text, const QFont& font, double width, double min_narrowing = MIN_NARROWING,
                   qsizetype max_chars = 256);
// `text` (capped first) wrapped into at most `max_lines` lines of `width`
// pixels in `font`, at word boundaries where it can and anywhere in a word
// too long for a line, the last line elided on the right; the lines joined
// by line breaks. A word-wrapped label shows them as they are.
QString elided_lines(const QString& text, const QFont& font, double width, int max_lines, qsizetype max_chars = 256);
// One line centred in `box` in the painter's font, narrowed sideways when it
// is wider than the box.
void draw_fitted_line(QPainter& p, const QRectF& box, const QString& text);

} // namespace text_fit
