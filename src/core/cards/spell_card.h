#pragma once
// A spell or a brew in play: one card in the shop row, the hand or a
// discover overlay. Casting it (`apply_to_target`) carries every spell and
// brew effect and then removes the card.

#include "core/cards/card.h"

class MinionCard;

class SpellCard : public Card
{
    Q_OBJECT
public:
    explicit SpellCard(QObject* parent = nullptr) : Card(parent, Kind::Spell) {}


    QString spell_id;
    QString spell_name;
    int cost = 0;
    QString ability_text;
    CardRecord card_data;

    bool is_brew() const { return spell_id.startsWith(QStringLiteral("brew_")); }

    void setup_from_data(const CardRecord& data);
    // Casts the card on a unit (or on the board when target is null).
    void apply_to_target(MinionCard* target) override;
    // A right click: in the browser build the card's name goes into the
    // hosting page's notepad as "[name]"; elsewhere nothing happens.
    void handle_right_press();

signals:
    void stats_changed();
    void hover_card_detail_requested(SpellCard* card);
};
