#pragma once
// The small steps that many ability rows share: finding the match screen,
// picking random units, neighbours, Plating for this combat or for good,
// freezing, stripping defences, the wallet a unit spends from, the shared
// pool's copies, and writing a game line. Each ability table composes these.

#include "core/cards/card_record.h"
#include "core/world.h"

#include <QList>
#include <QString>
#include <QStringList>

class Card;
class GameManager;
class MinionCard;
struct PlayerState;
class Zone;

namespace abil {

// Where a line goes: B both, S standard output, L combat log.
inline constexpr ovn::Channel B = ovn::Channel::Both;
inline constexpr ovn::Channel S = ovn::Channel::Stdout;
inline constexpr ovn::Channel L = ovn::Channel::Log;
inline void say(const QString& text, ovn::Channel channel) { ovn::line(text, channel); }

// Abilities that repeat by a number from a record (a stat, an artifact
// count from the server) stop after this many repeats, so a huge value
// cannot stall the game.
inline constexpr int MAX_REPEATS = 100;

// The match screen's controller, or null on screens without a match.
GameManager* controller();

// A uniformly chosen entry, null when the list is empty.
MinionCard* random_of(const QList<MinionCard*>& units);

// The unit cards of the unit's own zone (empty without a zone).
QList<MinionCard*> own_board(const MinionCard& unit);
// The unit cards of its zone other than itself.
QList<MinionCard*> others(const MinionCard& unit);
// The unit cards directly left and right of it, left first.
QList<MinionCard*> neighbours(const MinionCard& unit);
QList<MinionCard*> of_faction(const QList<MinionCard*>& units, const QString& faction);
int distinct_factions(const QList<MinionCard*>& units);

void add_keyword(MinionCard& unit, const QString& keyword);
// Plating for this combat: the flag only, so the next rebuild drops it.
void plate_for_combat(MinionCard& unit);
// Plating for good: the flag and the keyword, so rebuilds keep it.
void plate_for_good(MinionCard& unit);
void freeze(MinionCard& unit);
void give_poison(MinionCard& unit);

// Takes away the enemy's Plating flag (and, as asked, Guard, Camouflage and
// the keywords), refreshes its face, and when it had Plating runs its
// Overdrive (with the keyword) and the Plating-lost reactions of its zone.
struct StripOptions
{
    bool guard = false;
    bool camouflage = false;
    bool plating_keyword = false;
};
void strip_defences(MinionCard& enemy, const StripOptions& what);
// What follows a lost Plating: the unit's own Overdrive (with the keyword),
// then the reactions of its zone mates while it still stands in a zone.
void after_plating_lost(MinionCard& enemy);

// The Scrap a unit's ability reads and spends: the human's wallet for a unit
// of the human's side; for a unit on the opponent's board offline, that AI
// player's own Scrap; online (or without a known opponent) an empty wallet.
class Wallet
{
public:
    static Wallet of(const MinionCard& unit);
    int scrap() const;
    // True (and paid) only when the wallet holds the amount.
    bool spend(int amount);
    void gain(int amount);

private:
    GameManager* _gm = nullptr;
    PlayerState* _player = nullptr;
};

// The shared pool of copies. A card that was taken from it goes back when
// it leaves play; a draw that makes a card "from the pool" takes a copy.
// Ids the pool does not hold (tokens, brews) are left alone by both.
void pool_release(const QString& card_id);
void pool_take(const QString& card_id);
// The records that may still be drawn: those with a copy left, or whose id
// the pool does not track. All of them when no match pool is set up.
CardList pool_available(const CardList& records);

// How many copies of an artifact the human holds: the `count` of the first
// record entry with that id (1 without a count, 0 without an entry).
int artifact_count(const QString& artifact_id);

} // namespace abil
