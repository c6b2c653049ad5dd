#pragma once
// The one place every game line goes through. A line is printed to standard
// output (or the warning/error stream) and kept in a short history, so tests
// can read what was said; benchmarks and tests can mute the printing.

#include <QString>
#include <QStringList>

class LogSink
{
public:
    enum class Level { Info, Warning, Error };

    void print(const QString& line) { write(Level::Info, line); }
    void warn(const QString& line) { write(Level::Warning, line); }
    void error(const QString& line) { write(Level::Error, line); }
    void write(Level level, const QString& line);

    // Muted sinks print nothing; the history is still kept when capturing.
    void set_muted(bool muted) { _muted = muted; }
    bool muted() const { return _muted; }
    void set_capture(bool capture) { _capture = capture; }
    // False when a line written now would be neither printed nor kept.
    bool wants_lines() const { return _capture || !_muted; }

    const QStringList& lines() const { return _lines; }      // every captured line
    const QStringList& warnings() const { return _warnings; } // warnings and errors
    void clear() { _lines.clear(); _warnings.clear(); }
    bool contains(const QString& fragment) const;

private:
    bool _muted = false;
    bool _capture = true;
    QStringList _lines;
    QStringList _warnings;
};
