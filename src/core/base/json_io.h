#pragma once
// JSON at the boundary: reading with the parser's line number for errors,
// and a writer of our own for files that must be tab-indented with their
// keys sorted (Qt's writer indents with spaces).

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace json_io {

struct ParseResult
{
    bool ok = false;
    QVariant value;      // the whole document as variants
    int error_line = 0;  // 1-based line of the parser's error offset
    QString error;       // the parser's message
};

// Parses a JSON text whose top level is an object or an array.
ParseResult parse(const QByteArray& text);

// One tab per level, keys in alphabetical order, a final newline.
QByteArray write_tabbed(const QVariant& value);

// Writes atomically (a crash never leaves half a file). False on failure.
bool write_file_atomic(const QString& path, const QByteArray& bytes);

} // namespace json_io
