#pragma once
// One participant of a match (id 0 is the human). Shared by reference: the
// match model holds it and screens read and write it.

#include "core/cards/card_record.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

struct PlayerState
{
    PlayerState(int id = 0, const QString& name = QStringLiteral("Player"))
        : player_id(id), player_name(name) {}

    int player_id = 0;
    QString player_name = QStringLiteral("Player");
    int health = 30;
    bool is_alive = true;
    int workshop_level = 1;
    int current_scrap = 3;
    int max_scrap = 3;
    int upgrade_cost = 5;
    CardList board;
    CardList hand;
    CardList shop;
    CardList spell_hand;
    QStringList _ai_log;
    QMap<QString, int> _spell_history;
    bool is_shop_frozen = false;
    int current_opponent_id = -1;
    int placement = 0;
    int elimination_round = 0;
    QStringList match_history;
    int total_wins = 0;
    int win_streak = 0;
    QVariantMap personality;
    QString title;
    int display_rank = 0; // written by the standings panel

    // The upgrade cost as soon as a level is reached; level 6 has no entry.
    static const QMap<int, int> UPGRADE_BASE_COSTS;

    void take_damage(int amount);
    void record_result(const QString& result);
    void give_income(int round_number);
};
