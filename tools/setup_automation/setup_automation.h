#pragma once
// One-off set-up of a fresh project folder: the folder skeleton, a small
// starter card database when the project has none, and what to set up next.
// An existing card database is never touched.

#include <QString>
#include <QTextStream>
#include <QVariantMap>

namespace setup_automation {

// The folders, a parent before its children.
const QStringList& folders();
// The starter card database: 16 units, 2 spells, 2 tokens, all tier 1.
QVariantMap starter_database();
// Runs the set-up in `project_dir`; ordinary lines go to `out`, the error
// to `err`. Returns 0, or 1 when the starter file could not be written.
int run(const QString& project_dir, QTextStream& out, QTextStream& err);

} // namespace setup_automation
