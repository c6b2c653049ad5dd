/*
 * Keeps the faction rows in one shared table and finds a row by scanning it for the key, so that a
 * caller gets a usable row whatever key it passes.
 */
#include "ui/cards/factions.h"

const QList<FactionRow>& Factions::DATA()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. The empty abbreviation of "neutral" is what makes has_tab() false for it and for
    // unknown keys.
    static const QList<FactionRow> rows = {
        {QStringLiteral("feral"), QColor("#CC6633"), QColor("#ffb089"), QStringLiteral("PCK"), QStringLiteral("The Pack")},
        {QStringLiteral("syndicate"), QColor("#DAA520"), QColor("#f0ce6d"), QStringLiteral("SYN"), QStringLiteral("Syndicate")},
        {QStringLiteral("rig"), QColor("#8a8a8a"), QColor("#c9c9c9"), QStringLiteral("RIG"), QStringLiteral("Rigs")},
        {QStringLiteral("bloom"), QColor("#4CAF50"), QColor("#94e59d"), QStringLiteral("GRV"), QStringLiteral("The Grove")},
        {QStringLiteral("amp"), QColor("#2196F3"), QColor("#8fbfff"), QStringLiteral("PAR"), QStringLiteral("The Parish")},
        {QStringLiteral("glacier"), QColor("#81D4FA"), QColor("#c8ecff"), QStringLiteral("THW"), QStringLiteral("The Thaw")},
        {QStringLiteral("swarm"), QColor("#9C27B0"), QColor("#d6a9ff"), QStringLiteral("HVE"), QStringLiteral("The Hive")},
        {QStringLiteral("volt"), QColor("#5ad8c8"), QColor("#c4f0ea"), QStringLiteral("DFT"), QStringLiteral("The Drift")},
        {QStringLiteral("alch"), QColor("#E91E63"), QColor("#f095c0"), QStringLiteral("APO"), QStringLiteral("Apothecaries")},
        {QStringLiteral("neutral"), QColor("#bfae96"), QColor("#d8cdb3"), QString(), QStringLiteral("Unaffiliated")},
    };
    return rows;
}

const FactionRow& Factions::lookup(const QString& key)
{
    const QList<FactionRow>& rows = DATA();
    for (const FactionRow& row : rows)
        if (row.key == key)
            return row;
    // The fallback goes by position: a row added after "neutral" would become the answer for
    // unknown keys.
    return rows.last();
}
