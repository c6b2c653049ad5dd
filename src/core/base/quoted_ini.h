#pragma once
// The small settings files that hold one quoted text value under one section
// ("[match]\n\npreference=\"random\"\n"). Values are written between double
// quotes with backslash escapes, and only a quoted value reads back as a
// text, so a hand-edited number or bare word is not taken for a setting.

#include <QByteArray>
#include <QString>

namespace quoted_ini {

// The whole file text for one section holding one key.
QByteArray file_text(const QString& section, const QString& key, const QString& value);

// The text stored under `key` in `section`; a null string when the file
// holds no quoted value there.
QString read_value(const QByteArray& text, const QString& section, const QString& key);

} // namespace quoted_ini
