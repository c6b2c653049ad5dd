#include "ui/text_fit.h"

#include <QFontMetricsF>

namespace text_fit {

QString capped(const QString& text, qsizetype max_chars)
{
    if (text.size() <= max_chars)
        return text;
    return text.left(std::max<qsizetype>(0, max_chars - 1)) + QChar(0x2026);
}

QString elided(const QString& text, const QFont& font, double width, qsizetype max_chars)
{
    return QFontMetricsF(font).elidedText(capped(text, max_chars), Qt::ElideRight, width);
}

} // namespace text_fit
