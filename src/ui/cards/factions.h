#pragma once
// The junkyard look's own table of the ten factions by the short keys that
// prefix card ids ("feral", "rig", ...): chip colour, ink, abbreviation and
// name. It is the prototype card's palette, not the live card's (which is
// keyed by display name and differs in colours and in two names).

#include <QColor>
#include <QList>
#include <QString>

struct FactionRow
{
    QString key;
    QColor color;
    QColor ink;
    QString abbr;
    QString name;
};

class Factions
{
public:
    // The ten rows, in table order; "neutral" last.
    static const QList<FactionRow>& DATA();
    // The key's row; any other key (lookup is case-sensitive) gives "neutral".
    static const FactionRow& lookup(const QString& key);
    // True when the key's row has an abbreviation: the nine faction keys.
    static bool has_tab(const QString& key) { return !lookup(key).abbr.isEmpty(); }
};
