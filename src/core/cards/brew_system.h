#pragma once
// The catalogue of the five brews: their records, their tiers, which Brew
// unit makes which brew at the end of the turn, and the random and
// tier-based choices that abilities use. Every result is a fresh copy the
// caller may change.

#include "core/cards/card_record.h"

#include <QList>
#include <QMap>
#include <QStringList>

class Card;

class BrewSystem
{
public:
    static const CardList BREW_DEFS;
    static const QStringList ALL_BREW_IDS;
    static const QMap<int, QString> BREW_BY_TIER;         // tier 1..5 to brew id
    static const QMap<QString, QString> END_OF_TURN_BREWS; // unit id to brew id

    // The record of that brew id; an empty record for any other id.
    static CardRecord get_brew_data(const QString& brew_id);
    // One of the five, each equally likely.
    static CardRecord get_random_brew();
    // The brew of that tier, the tier first limited to 1..5.
    static CardRecord get_brew_at_tier(int tier);
    // The brews that the Brew units among these cards make, in list order.
    static CardList generate_brews_for_board(const QList<Card*>& cards);

    // The Mega-Brew that combines brews worth these totals.
    static CardRecord make_mega_brew(int atk, int hp, bool plating);
};
