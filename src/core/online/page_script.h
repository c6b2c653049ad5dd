#pragma once
// Values that enter a script for the browser build's hosting page: only as
// JSON-encoded literals, never pasted in as they are, so no name, id or
// text from the game or a server can change what the script does.

#include <QString>
#include <QVariant>

namespace page_script {

// A script string literal holding `text` (JSON string form, with the two
// line separators that old scripts end a line at escaped as well).
QString string_literal(const QString& text);

// A script that returns the JSON text of the page global `global`, or "{}"
// when it is not set.
QString read_global_script(const QString& global);

// The JSON text of a page global that a script returned, parsed; an empty
// value when the text is empty, "{}", or not JSON.
QVariant read_json(const QVariant& script_result);

} // namespace page_script
