#pragma once
// The event bus: 22 named events that unrelated parts of the game hear without
// knowing each other. No state, no logic. Delivery is synchronous, listeners
// run in connection order inside the emit (unit cards connect when they are
// made, so among cards the order is their creation order).

#include <QMetaMethod>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class MinionCard;
struct PlayerState;
Q_MOC_INCLUDE("core/cards/minion_card.h")
Q_MOC_INCLUDE("core/match/player_state.h")

class SignalBus : public QObject
{
    Q_OBJECT
public:
    explicit SignalBus(QObject* parent = nullptr) : QObject(parent)
    {
        setObjectName(QStringLiteral("SignalBus"));
    }

    // True while anything listens to `combat_log_message` (the combat log,
    // a replay, a test).
    bool combat_log_heard() const
    {
        static const QMetaMethod signal = QMetaMethod::fromSignal(&SignalBus::combat_log_message);
        return isSignalConnected(signal);
    }

signals:
    void unit_sold(const QVariantMap& unit_data);
    void unit_purchased(const QVariantMap& unit_data);
    void scrap_changed(int new_amount);
    void shop_refreshed();
    void shop_freeze_toggled(bool is_frozen);
    void workshop_upgraded(int new_level);
    void combat_log_message(const QString& text);
    void artifact_target_flash(const QString& card_id);
    void combat_started();
    void combat_ended(const QString& result);
    void unit_damaged(MinionCard* unit, int amount);
    void unit_died(MinionCard* unit);
    void token_spawned(MinionCard* token);
    void surge_phase();
    void brew_played(const QVariantMap& brew_data);
    void player_eliminated(PlayerState* player);
    // Each pairing is a two-element QVariantList of player ids.
    void pairings_generated(const QVariantList& pairings);
    void game_won(int placement);
    void round_started(int round_number);
    void turn_ending();
    void unit_deployed(MinionCard* unit);
    void wager_won();
};
