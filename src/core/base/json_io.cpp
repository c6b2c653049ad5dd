/*
 * Turns JSON text into variants and variants back into tab-indented text, and puts bytes on disk
 * in one step. Reading relies on Qt's parser; writing walks the variant tree recursively, with
 * every nested value passing through the same function and appending to one shared buffer. The
 * three public functions keep no state between calls.
 */
#include "core/base/json_io.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace json_io {

ParseResult parse(const QByteArray& text)
{
    ParseResult r;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError) {
        const qsizetype offset = std::clamp<qsizetype>(err.offset, 0, text.size());
        r.error_line = int(text.left(offset).count('\n')) + 1;
        r.error = err.errorString();
        return r;
    }
    r.ok = true;
    r.value = doc.isArray() ? QVariant(doc.array().toVariantList()) : QVariant(doc.object().toVariantMap());
    return r;
}

namespace {

// A QJsonDocument holds only an array or an object, so the string is wrapped in an array and the
// outer brackets are cut off again.
void write_string(QByteArray& out, const QString& s)
{
    // QJsonValue gives the exact escaping JSON needs.
    QJsonDocument doc(QJsonArray{QJsonValue(s)});
    QByteArray compact = doc.toJson(QJsonDocument::Compact); // ["..."]
    out += compact.mid(1, compact.size() - 2);
}

void write_number(QByteArray& out, double d)
{
    // JSON has no infinity or NaN, so either is written as 0.
    if (!std::isfinite(d)) {
        out += "0";
        return;
    }
    // Whole doubles keep a ".0", which sets 3.0 apart from the integer 3. The bound keeps the cast
    // well within qint64.
    if (d == std::trunc(d) && std::fabs(d) < 1e15) {
        out += QByteArray::number(qint64(d)) + ".0";
        return;
    }
    // The shortest text that reads back as the same number.
    QByteArray text = QByteArray::number(d, 'g', 17);
    // 17 digits always read back exactly, so they are the fallback; 0.1 already matches at
    // precision 1.
    for (int precision = 1; precision < 17; ++precision) {
        const QByteArray t = QByteArray::number(d, 'g', precision);
        if (t.toDouble() == d) {
            text = t;
            break;
        }
    }
    out += text;
}

// The caller has already written the indentation or key before a value, so only inner lines and
// the closing bracket are indented here. `depth` is the level of that bracket.
void write_value(QByteArray& out, const QVariant& v, int depth)
{
    const QByteArray indent(depth + 1, '\t');
    const QByteArray close_indent(depth, '\t');
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap m = v.toMap(); // QMap keeps its keys sorted
        if (m.isEmpty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            // The comma goes before each entry but the first, so none trails the last one.
            if (!first)
                out += ",\n";
            first = false;
            out += indent;
            write_string(out, it.key());
            out += ": ";
            write_value(out, it.value(), depth + 1);
        }
        out += "\n" + close_indent + "}";
        return;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList l = v.toList();
        if (l.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (i)
                out += ",\n";
            out += indent;
            write_value(out, l.at(i), depth + 1);
        }
        out += "\n" + close_indent + "]";
        return;
    }
    case QMetaType::Bool:
        out += v.toBool() ? "true" : "false";
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        write_number(out, v.toDouble());
        return;
    case QMetaType::QString:
        write_string(out, v.toString());
        return;
    case QMetaType::Nullptr:
    case QMetaType::UnknownType:
        out += "null";
        return;
    default:
        // Other types are written as text when they convert to a string, else as null, so the
        // output keeps its form.
        if (v.canConvert<QString>())
            write_string(out, v.toString());
        else
            out += "null";
    }
}

} // namespace

QByteArray write_tabbed(const QVariant& value)
{
    QByteArray out;
    write_value(out, value, 0);
    out += "\n";
    return out;
}

// QSaveFile writes to a temporary file and `commit` moves it over the target, so an earlier file
// stays whole if opening, writing or committing fails.
bool write_file_atomic(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace json_io
