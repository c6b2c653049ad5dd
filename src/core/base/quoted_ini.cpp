/*
 * Writes one escaped value and reads it back by a line scan that stops at the first match of
 * section and key.
 */
#include "core/base/quoted_ini.h"

#include <QStringList>

namespace quoted_ini {

QByteArray file_text(const QString& section, const QString& key, const QString& value)
{
    QString escaped = value;
    // Backslashes go first; the other way round, the ones added before quotes would be doubled in
    // turn.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("[%1]\n\n%2=\"%3\"\n").arg(section, key, escaped).toUtf8();
}

QString read_value(const QByteArray& text, const QString& section, const QString& key)
{
    QString current;
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (current != section || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        // Only a quoted value is a text; numbers and the like are not.
        const QString value = line.mid(eq + 1).trimmed();
        // A lone quote mark both starts and ends with one, hence the length test.
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            return {};
        QString out;
        const QString body = value.mid(1, value.size() - 2);
        for (qsizetype i = 0; i < body.size(); ++i) {
            // A backslash with nothing after it stays as text.
            if (body.at(i) == QLatin1Char('\\') && i + 1 < body.size())
                ++i;
            out.append(body.at(i));
        }
        // An empty text is returned as empty but not null, since null means that no quoted value
        // was found.
        return out.isNull() ? QString(QLatin1String("")) : out;
    }
    return {};
}

} // namespace quoted_ini
