/*
 * Keeps each line in memory first, then prints it unless muted, with a prefix for warnings and
 * errors.
 */
#include "core/base/log_sink.h"

#include <cstdio>

void LogSink::write(Level level, const QString& line)
{
    if (_capture) {
        // Keep the history bounded: a long match writes thousands of lines.
        if (_lines.size() >= 20000)
            _lines.remove(0, 10000);
        _lines.append(line);
        if (level != Level::Info)
            _warnings.append(line);
    }
    if (_muted)
        return;
    const QByteArray bytes = line.toUtf8();
    FILE* stream = level == Level::Info ? stdout : stderr;
    const char* prefix = level == Level::Warning ? "WARNING: " : level == Level::Error ? "ERROR: " : "";
    std::fprintf(stream, "%s%s\n", prefix, bytes.constData());
    if (level != Level::Info)
        std::fflush(stream);
}

// Case-sensitive, and limited to the kept history: a line already dropped by the trimming in
// `write`, or written with capture off, is not found.
bool LogSink::contains(const QString& fragment) const
{
    for (const QString& l : _lines)
        if (l.contains(fragment))
            return true;
    return false;
}
