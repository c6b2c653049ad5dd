#pragma once
// The combat engine: the human's fight against the paired board, with every
// keyword and card effect, deaths, damage to the loser and the start of the
// next shop phase.

#include "core/card_record.h"

#include <QObject>

class GameManager;
class MinionCard;
class Zone;

class CombatEngine : public QObject
{
    Q_OBJECT
public:
    explicit CombatEngine(GameManager* gm);

    GameManager* gm;

    // Starts the offline fight of this shop phase (the ready countdown calls
    // it at 0); the sequence runs on by itself and ends in the next shop
    // phase, the AI-only rounds or the end of the match.
    void start_combat_phase();

    MinionCard* spawn_token(const QString& token_id, Zone* board, int index);
};
