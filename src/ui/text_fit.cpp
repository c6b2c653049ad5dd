/*
 * Shortens texts in two steps: capped limits the characters, then font metrics or a text layout
 * fit what is left to the pixels, so measuring has a bounded cost. narrowable prepares a line that
 * draw_fitted_line then squeezes; the latter does no capping and measures whatever it is given.
 */
#include "ui/text_fit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

namespace text_fit {

QString capped(const QString& text, qsizetype max_chars)
{
    if (text.size() <= max_chars)
        return text;
    // Clamped because left() returns the whole text for a negative count. With a limit of 5,
    // "ABCDEFG" becomes "ABCD…".
    return text.left(std::max<qsizetype>(0, max_chars - 1)) + QChar(0x2026);
}

QString elided(const QString& text, const QFont& font, double width, qsizetype max_chars)
{
    return QFontMetricsF(font).elidedText(capped(text, max_chars), Qt::ElideRight, width);
}

QString narrowable(const QString& text, const QFont& font, double width, double min_narrowing, qsizetype max_chars)
{
    const QString line = capped(text, max_chars);
    const QFontMetricsF metrics(font);
    // With a width of 100 and a narrowing of 0.55, a line of up to about 181 pixels stays whole.
    if (metrics.horizontalAdvance(line) * min_narrowing <= width)
        return line;
    return metrics.elidedText(line, Qt::ElideRight, width / min_narrowing);
}

QString elided_lines(const QString& text, const QFont& font, double width, int max_lines, qsizetype max_chars)
{
    const QString all = capped(text, max_chars);
    QTextLayout layout(all, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Elides from this line's start to the end of the text, so an ellipsis appears only when
        // something is left over.
        if (lines.size() + 1 >= max_lines) {
            // The last line takes the rest.
            lines.append(QFontMetricsF(font).elidedText(all.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(all.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

void draw_fitted_line(QPainter& p, const QRectF& box, const QString& text)
{
    const double w = QFontMetricsF(p.font()).horizontalAdvance(text);
    if (w <= box.width()) {
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    p.save();
    p.translate(box.center());
    // A 200 pixel line in a 100 pixel box is drawn at half width about the centre.
    p.scale(box.width() / w, 1.0);
    p.translate(-box.center());
    p.drawText(QRectF(box.center().x() - w / 2, box.top(), w, box.height()), Qt::AlignCenter | Qt::TextSingleLine,
               text);
    p.restore();
}

} // namespace text_fit
