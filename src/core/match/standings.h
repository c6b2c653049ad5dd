#pragma once
// The standings of a match, apart from any screen: the order of the players
// (the living by health, then wins, then streak; then the dead by
// placement), their ranks (equal players share one), the health text and
// colour, the name with its rank, the hover text, and who carries the "NEXT"
// mark. The standings panel of the match screen shows this; other screens
// that list players reuse it.

#include <QList>
#include <QString>

struct PlayerState;

// One player's row, as a screen shows it.
struct StandingEntry
{
    PlayerState* player = nullptr;
    int rank = 0;         // 0: no rank (a dead player without a placement)
    bool out = false;     // eliminated
    QString name_text;    // "#1 NAME", or "NAME" without a rank
    QString health_text;  // the health, or "OUT"
    QString health_color; // "#rrggbb"
    int gauge_health = 0; // what the gauge shows, of MAX_HEALTH
    bool next_opponent = false;
    QString tooltip;      // plain text, one fact per line
};

class Standings
{
public:
    // The full scale of every gauge and of the health colour, whatever
    // health a run starts with.
    static constexpr int MAX_HEALTH = 30;

    static inline const QString TOXIC_GREEN = QStringLiteral("#6fa84a");
    static inline const QString WARNING_AMBER = QStringLiteral("#d4a54a");
    static inline const QString BLOOD_RED = QStringLiteral("#c0302a");
    static inline const QString TEXT_DISABLED = QStringLiteral("#666157");

    // Orders the players, writes each one's `display_rank` and returns the
    // rows in standing order. `next_opponent_id` is the human's paired
    // opponent (-1 for none).
    static QList<StandingEntry> rank(const QList<PlayerState*>& players, int next_opponent_id);

    // Green above two thirds of MAX_HEALTH, amber above one third, else red.
    static QString health_color(int health);
    // Whether a player carries the "NEXT" mark: the paired opponent, never
    // the human (id 0), nobody for -1.
    static bool is_next_opponent(int player_id, int next_opponent_id);
    // "1st", "2nd", "3rd", "4th", "11th", "21st", "112th", ...
    static QString ordinal(int n);
    static QString name_text(const PlayerState& p);
    static QString tooltip(const PlayerState& p, bool next_opponent);
};
