#pragma once
// An artifact offered in the online shop row. The server sells artifacts and
// reports each purchase; the card only asks for one: a left press sends the
// offer's id and takes the card out of the row. It is never dragged, no zone
// accepts it, and no Scrap is taken for it here.

#include "core/cards/card.h"

class ArtifactCard : public Card
{
    Q_OBJECT
public:
    explicit ArtifactCard(QObject* parent = nullptr) : Card(parent) {}

    QString artifact_id;
    QString artifact_name;
    int cost = 0;
    QString ability_text;
    CardRecord card_data;

    // Keeps a copy of the record: `id` (""), `name` (the id when absent),
    // `cost` as a whole number (0), `ability_text` ("").
    void setup_from_data(const CardRecord& data);
    // The player's left press. With an id, `buy_artifact` goes to the server
    // and, once it went out, the card leaves the row (freed at the end of the
    // frame) whatever the server answers; a frame that could not be sent
    // leaves the offer where it is. True when the purchase was sent.
    bool handle_left_press();

signals:
    void stats_changed();

private:
    bool _sent = false;
};
