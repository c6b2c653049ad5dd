#pragma once
// The game server's side of a whole online match, played against one human
// client on the loopback game server: the room, readiness, shops from the
// catalogue, combat results whose events come from a small deterministic
// fight resolver, health, standings, eliminations and the game over. The
// other players are the referee's own: simple boards that grow each round.
// As on the real server, a rumble room holds two humans (the client and one
// who joins) and six AI players, who appear only in the standings.
//
// It speaks only frames: `on_client_frame` takes what the client sent,
// `send` carries each answer. The loopback server wires both to a socket;
// tests may call them directly.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class Database;

class LoopbackReferee : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString mode = QStringLiteral("duel"); // or "rumble" (eight players)
        // The duel's game over names the winner only (the client compares the
        // name); a rumble's always carries `your_placement`.
        bool duel_sends_placement = false;
        // Damage to a fight's loser grows by this per round, so a match ends
        // within a few rounds.
        int damage_per_round = 1;
        QString replay_url = QStringLiteral("/replays/loop");
        // The other players field one weak unit each round, so the human wins.
        bool weak_opponents = false;
        // A direct message to the player at the start of this round (0: none).
        int message_round = 0;
    };

    // One fighter of the resolver: the server's unit id and its numbers.
    struct Fighter
    {
        QString uid;
        QString name;
        int attack = 0;
        int health = 1;
        int tier = 1;
        bool guard = false;
    };
    struct Fight
    {
        QVariantList events;
        QString winner; // "a", "b" or "draw"
        int damage = 0; // before the round's bonus
        QList<Fighter> survivors_a;
    };
    // A fight with no chance in it: sides strike in turn, each side's
    // attackers in board order; a unit strikes a Guard when one stands, else
    // the leftmost living enemy; both take the other's attack. At most 200
    // strikes. The damage is the winner's surviving tiers (at least 1).
    static Fight resolve(const QList<Fighter>& a, const QList<Fighter>& b);
    static QList<Fighter> fighters(const QVariantList& board, const QString& side);

    LoopbackReferee(Database* catalogue, const Options& options, QObject* parent = nullptr);

    void on_client_frame(const QVariantMap& frame);
    std::function<void(const QVariantMap&)> send;

    // What happened, for tests and the on-screen run.
    struct Player
    {
        QString name;
        int health = 30;
        bool alive = true;
        int placement = 0;
        QVariantList board;
    };
    QList<Player> players; // 0 is the human
    int round = 0;
    bool game_ended = false;
    QList<QVariantMap> received;
    QList<QVariantMap> submitted_boards;
    QList<int> acks;

signals:
    void match_over();

private:
    void start_round();
    void resolve_round();
    QVariantList shop_for(int level);
    QVariantList ai_board(int player, int round) const;
    QVariantList standings(const QStringList& placed_later = {}) const;
    void out(const QVariantMap& frame);
    void eliminate_dead(QStringList* newly_out);
    void finish();

    Database* _catalogue;
    Options _options;
    int _human_level = 1;
    int _shop_draws = 0;
    int _next_opponent = 1;
};
