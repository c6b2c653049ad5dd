#pragma once
// Names from outside (card names from the server, player names) shown in
// labels of fixed room: cut to what the room holds, ending in an ellipsis.
// The cut comes before any measuring, so a name of a million characters
// costs no more to show than one of a hundred.

#include <QFont>
#include <QString>

namespace text_fit {

// At most `max_chars` characters; a longer text ends in an ellipsis.
QString capped(const QString& text, qsizetype max_chars);
// `text` (capped first) elided on the right to `width` pixels in `font`.
QString elided(const QString& text, const QFont& font, double width, qsizetype max_chars = 256);

} // namespace text_fit
