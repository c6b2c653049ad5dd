#pragma once
// Reads one server frame's JSON text straight into variants, the way the
// rest of the game holds records (objects as QVariantMap, lists as
// QVariantList, whole numbers that fit as qlonglong, other numbers as
// double, JSON null as a null pointer variant: the values Qt's own reader
// gives). It follows the JSON grammar strictly (no bare control characters
// in texts, no unknown escapes, no numbers like "1." or ".5", which Qt's
// reader lets through); a number beyond the range of a double reads as
// infinite or zero instead of refusing the frame. It reads in one pass, with
// the keys and short texts that repeat through a frame (a combat replay
// names the same few fields and units hundreds of times) shared rather than
// made afresh, which is what makes a large combat result cheap to read.
//
// A text that is not one JSON object or list, or that nests deeper than
// MAX_DEPTH, is refused.

#include <QString>
#include <QStringView>
#include <QVariant>

namespace frame_reader {

constexpr int MAX_DEPTH = 1024;

struct Result
{
    bool ok = false;
    QVariant value; // a QVariantMap or a QVariantList when ok
};

Result parse(QStringView text);

} // namespace frame_reader
