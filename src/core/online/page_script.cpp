/*
 * Builds page scripts out of encoded text and reads their answers back: the script from
 * read_global_script embeds its name through string_literal, and what the page returns for it goes
 * to read_json.
 */
#include "core/online/page_script.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace page_script {

QString string_literal(const QString& text)
{
    // The text travels in a one-element array, so QJsonDocument has a container to write: hi
    // becomes ["hi"], then "hi".
    QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    json = json.mid(1, json.size() - 2); // drop the array's brackets
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

QString read_global_script(const QString& global)
{
    return QStringLiteral("(function(){var v=window[%1];return v===undefined?'{}':JSON.stringify(v);})();")
        .arg(string_literal(global));
}

QVariant read_json(const QVariant& script_result)
{
    const QString text = script_result.toString();
    if (text.isEmpty() || text == QLatin1String("{}"))
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return {};
    return doc.toVariant();
}

} // namespace page_script
