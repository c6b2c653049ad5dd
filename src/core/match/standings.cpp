/*
 * Turns the players of a match into rows ready to show, in standing order. Standings::rank first
 * sorts and writes display_rank into each player, then builds the texts, which read that field
 * back. The helpers for text and colour change nothing, but name_text and tooltip show an old rank
 * if they are called before rank has run.
 */
#include "core/match/standings.h"

#include "core/match/player_state.h"

#include <QStringList>
#include <algorithm>

namespace {

// Compares the same three values as the sort of the living in rank; a key added to one must be
// added to the other, or ties come out wrong.
bool same_standing(const PlayerState* a, const PlayerState* b)
{
    return a->health == b->health && a->total_wins == b->total_wins && a->win_streak == b->win_streak;
}

QString result_word(const QString& r)
{
    if (r == QLatin1String("W"))
        return QStringLiteral("Win");
    if (r == QLatin1String("L"))
        return QStringLiteral("Loss");
    if (r == QLatin1String("D"))
        return QStringLiteral("Draw");
    return r;
}

} // namespace

// Null entries are skipped. The living come before the dead whatever their numbers, and the
// players themselves are changed, through display_rank.
QList<StandingEntry> Standings::rank(const QList<PlayerState*>& players, int next_opponent_id)
{
    QList<PlayerState*> living, dead;
    for (PlayerState* p : players)
        if (p)
            (p->is_alive ? living : dead).append(p);

    std::stable_sort(living.begin(), living.end(), [](const PlayerState* a, const PlayerState* b) {
        if (a->health != b->health)
            return a->health > b->health;
        if (a->total_wins != b->total_wins)
            return a->total_wins > b->total_wins;
        return a->win_streak > b->win_streak;
    });
    // Equal players share a rank and the next one skips ahead: two tied at the top get 1 and 1,
    // and the third gets 3. The neighbour's rank is already set, as the loop runs upwards.
    for (int i = 0; i < living.size(); ++i)
        living[i]->display_rank = (i > 0 && same_standing(living[i], living[i - 1])) ? living[i - 1]->display_rank
                                                                                     : i + 1;

    std::stable_sort(dead.begin(), dead.end(),
                     [](const PlayerState* a, const PlayerState* b) { return a->placement < b->placement; });
    // The dead keep the place they went out with, so it no longer depends on how the living are
    // doing.
    for (PlayerState* p : dead)
        p->display_rank = p->placement;

    QList<StandingEntry> out;
    for (PlayerState* p : living + dead) {
        StandingEntry e;
        e.player = p;
        e.rank = p->display_rank;
        e.out = !p->is_alive;
        e.name_text = name_text(*p);
        e.health_text = e.out ? QStringLiteral("OUT") : QString::number(p->health);
        e.health_color = e.out ? TEXT_DISABLED : health_color(p->health);
        e.gauge_health = e.out ? 0 : std::clamp(p->health, 0, MAX_HEALTH);
        e.next_opponent = is_next_opponent(p->player_id, next_opponent_id);
        e.tooltip = tooltip(*p, e.next_opponent);
        out.append(e);
    }
    return out;
}

QString Standings::health_color(int health)
{
    // The cast avoids whole-number division, which would give 0 for any health below the maximum.
    const double r = std::clamp(double(health) / MAX_HEALTH, 0.0, 1.0);
    if (r > 0.66)
        return TOXIC_GREEN;
    if (r > 0.33)
        return WARNING_AMBER;
    return BLOOD_RED;
}

// The human, id 0, is never marked, not even when paired with itself, and -1 means there is no
// opponent yet.
bool Standings::is_next_opponent(int player_id, int next_opponent_id)
{
    return next_opponent_id >= 0 && player_id != 0 && player_id == next_opponent_id;
}

QString Standings::ordinal(int n)
{
    // 11 to 13 are exceptions in every hundred: 111 gives "111th", while 21 gives "21st".
    const int tens = n % 100;
    if (tens >= 11 && tens <= 13)
        return QString::number(n) + QStringLiteral("th");
    switch (n % 10) {
    case 1:
        return QString::number(n) + QStringLiteral("st");
    case 2:
        return QString::number(n) + QStringLiteral("nd");
    case 3:
        return QString::number(n) + QStringLiteral("rd");
    default:
        return QString::number(n) + QStringLiteral("th");
    }
}

QString Standings::name_text(const PlayerState& p)
{
    // A rank of 0 means none was given yet, so the number is left out.
    const QString name = p.display_rank > 0
                             ? QStringLiteral("#") + QString::number(p.display_rank) + QLatin1Char(' ') + p.player_name
                             : p.player_name;
    return name.toUpper();
}

QString Standings::tooltip(const PlayerState& p, bool next_opponent)
{
    QStringList lines;
    QString first = p.display_rank > 0
                        ? ordinal(p.display_rank) + QStringLiteral(" place \u2014 ") + p.player_name
                        : p.player_name;
    first += QStringLiteral("  (HP: ") + QString::number(p.health) + QLatin1Char(')');
    lines << first;
    lines << QStringLiteral("Wins: ") + QString::number(p.total_wins) + QStringLiteral("  |  Streak: ")
                 + QString::number(p.win_streak);
    if (p.match_history.isEmpty()) {
        lines << QStringLiteral("No match history yet");
    } else {
        QStringList words;
        for (const QString& r : p.match_history)
            words << result_word(r);
        // The count is the real length of the history, so after one fight it reads "Last 1".
        lines << QStringLiteral("Last ") + QString::number(p.match_history.size()) + QStringLiteral(":  ")
                     + words.join(QStringLiteral("  "));
    }
    if (!p.is_alive)
        lines << QStringLiteral("ELIMINATED");
    if (next_opponent)
        lines << QStringLiteral(">> YOUR NEXT OPPONENT <<");
    return lines.join(QLatin1Char('\n'));
}
