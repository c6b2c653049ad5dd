/*
 * Builds a ready match in memory and records what combat does to it, so that a test can place
 * units, run one attack step or a whole fight, and compare the results as plain strings. The
 * constructor loads the card records, starts the match, creates the match controller and attaches
 * the recorders; put() then spawns units on either board. Combat reports back along four paths:
 * log messages into lines, sound names into played, screen calls into CombatScreen, and waits into
 * the world's pacer. step() and fight() expect the engine's coroutines to run without suspending,
 * so results can be read as soon as the call returns.
 */
#pragma once
// A headless fight for the combat tests: a clean world with the four combat
// tokens and a few Pack and Hive units in the card file, a match of the
// human against one AI player, the match controller, and recorders for the
// combat log, the sounds and what combat asks the screen to show.

#include "core/match_screen/combat_engine.h"
#include "core/cards/database.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/cards/minion_card.h"
#include "core/base/pacer.h"
#include "core/match/player_state.h"
#include "core/ports.h"
#include "core/base/signal_bus.h"
#include "core/cards/zone.h"
#include "support/test_world.h"

#include <memory>

struct CombatSounds : SoundPort
{
    // Effect names in the order they were played; the two music calls leave no trace here.
    QStringList played;
    void play_sfx_named(const QString& name, double) override { played.append(name); }
    void play_gameplay_music() override {}
    void stop_music() override {}
};

struct CombatScreen : MatchPresenter
{
    QStringList floats; // "TEXT@card name"
    // One tagged string per screen call, in call order, so a test can look for an exact entry.
    QStringList calls;
    void spawn_floating_text(const Card* at, const QString& text, const QString&, int) override
    {
        // A null card gives an empty name, so the entry ends in '@'.
        floats.append(text + QLatin1Char('@') + (at ? at->card_name : QString()));
    }
    void show_combat_overlay(const QString& title, const QString& subtitle, const QString&, double hold) override
    {
        // The hold time is printed in Qt's shortest form: 1.5 becomes "1.5" and 2.0 becomes "2",
        // which is what expected strings must contain.
        calls.append(QStringLiteral("overlay:%1|%2|%3").arg(title, subtitle).arg(hold));
    }
    void show_phase_banner(const QString& text, const QString&, const QString&) override
    {
        calls.append(QStringLiteral("banner:") + text);
    }
    void show_victory(const VictoryInfo& info) override
    {
        calls.append(QStringLiteral("victory:%1|%2|%3").arg(info.champion, info.defeated.join(QLatin1Char(',')))
                         .arg(info.rounds));
    }
    void show_spectating(const QString& placed, const QString& heading, const QList<StandingsLine>& lines) override
    {
        calls.append(QStringLiteral("spectating:") + placed);
        last_heading = heading;
        last_lines = lines;
    }
    void update_spectating(const QString& heading, const QList<StandingsLine>& lines) override
    {
        // Updates are counted and leave no entry in calls; the latest heading and lines replace
        // the earlier ones.
        ++spectating_updates;
        last_heading = heading;
        last_lines = lines;
    }
    void hide_spectating() override { calls.append(QStringLiteral("spectating:hide")); }
    void show_game_over_overlay(const QString& headline, const QString&, const QString& text) override
    {
        calls.append(QStringLiteral("game_over:") + headline);
        game_over_text = text;
    }
    void animate_death(const MinionCard* unit, const Zone*, int) override
    {
        // Stores the name rather than the pointer, so the record stays readable after the unit is
        // gone.
        deaths.append(unit->card_name);
    }
    QString last_heading;
    QList<StandingsLine> last_lines;
    int spectating_updates = 0;
    QString game_over_text;
    QStringList deaths;
};

// Makes a card record in the shape the catalogue and the spawn call take. With no name given, the
// id doubles as the name and so appears in log lines.
inline CardRecord unit(const QString& id, int attack, int health, const QStringList& keywords = {},
                       const QString& faction = QStringLiteral("Neutral"), int tier = 1, QString name = {})
{
    if (name.isEmpty())
        name = id;
    return {{QStringLiteral("id"), id},         {QStringLiteral("name"), name},
            {QStringLiteral("faction"), faction}, {QStringLiteral("tier"), tier},
            {QStringLiteral("attack"), attack},  {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}

inline QVariantMap combat_catalogue()
{
    // Plain char pointers keep the token table below short; every token made here is tier 1 and
    // has no keywords.
    auto token = [](const char* id, const char* name, int a, int h, const char* faction) {
        return QVariant(unit(QString::fromLatin1(id), a, h, {}, QString::fromLatin1(faction), 1,
                             QString::fromLatin1(name)));
    };
    QVariantList units{QVariant(unit(QStringLiteral("feral_100"), 2, 2, {}, QStringLiteral("The Pack"), 2,
                                     QStringLiteral("Pack Runner"))),
                       QVariant(unit(QStringLiteral("swarm_100"), 1, 3, {}, QStringLiteral("The Hive"), 1,
                                     QStringLiteral("Hive Grub")))};
    QVariantList tokens{token("token_001", "Rabid Pup", 1, 1, "The Pack"), token("token_002", "Cub", 2, 2, "The Pack"),
                        token("token_003", "Initiate", 1, 1, "The Hive"), token("token_004", "Bound", 2, 2, "The Hive")};
    return {{QStringLiteral("units"), units}, {QStringLiteral("tokens"), tokens}};
}

struct CombatFixture
{
    // The order matters: the recorder is connected before the match starts, so messages from the
    // setup are kept too, and the cards are stored before anything can ask for them.
    explicit CombatFixture(quint64 seed = 4242, int num_ai = 1, const QVariantMap& catalogue = combat_catalogue())
        : t(seed)
    {
        t.w().sound = &sounds;
        t.w().database->store(catalogue);
        QObject::connect(t.w().bus, &SignalBus::combat_log_message, [this](const QString& s) { lines.append(s); });
        t.w().match->initialize_game({{QStringLiteral("num_ai"), num_ai},
                                      {QStringLiteral("factions"), QStringList{QStringLiteral("The Pack")}}});
        t.w().match->current_round = 1;
        gm = std::make_unique<GameManager>(t.world);
        gm->set_presenter(&screen);
        engine()->player_board_snapshot.clear();
        // Pairs the two players with each other by id: 0 is the human, 1 the AI player.
        human()->current_opponent_id = 1;
        opponent()->current_opponent_id = 0;
    }
    ~CombatFixture()
    {
        // Detaches the screen before the controller is destroyed, so the controller's teardown
        // does not call into the recorder.
        gm->set_presenter(nullptr);
        gm.reset();
    }

    // Looked up through gm on each call, so no test helper keeps an engine pointer of its own.
    CombatEngine* engine() { return gm->combat_engine; }
    MatchManager* match() { return t.w().match; }
    PlayerState* human() { return match()->get_human(); }
    PlayerState* opponent() { return match()->get_player(1); }
    Zone* mine() { return gm->player_board; }
    Zone* theirs() { return gm->opponent_board; }
    RandomSource& rng() { return t.w().rng; }

    MinionCard* put(Zone* zone, const CardRecord& r) { return gm->spawn_card_in_container(r, zone); }
    MinionCard* put(Zone* zone, const QString& id, int attack, int health, const QStringList& keywords = {},
                    const QString& faction = QStringLiteral("Neutral"), int tier = 1)
    {
        return put(zone, unit(id, attack, health, keywords, faction, tier));
    }

    // The fight from the surge phase on, with the boards as they stand.
    void fight()
    {
        // Enters combat without the opening overlays and banner; a test that wants those calls
        // start_combat_phase instead.
        CombatEngine* e = engine();
        gm->current_state = GameState::COMBAT_PHASE;
        e->is_player_turn_to_attack = true;
        e->current_attacker_index = 0;
        e->combat_iteration = 0;
        e->player_board_snapshot.clear();
        for (MinionCard* u : mine()->units()) {
            // The size before the append is the unit's position in the snapshot list: the first
            // unit gets 0, the second 1. Clearing the list first keeps this true when fight() is
            // called again.
            u->_snapshot_index = int(e->player_board_snapshot.size());
            e->player_board_snapshot.append(u->get_combat_snapshot());
        }
        e->trigger_all_surges();
    }
    // One attack step with the turn state as it stands.
    bool step()
    {
        auto task = engine()->execute_next_attack();
        // False can mean three things: the step suspended on something, the engine is gone, or the
        // step itself returned false.
        return task.isReady() && engine() && task_result(task);
    }
    // Call this with a finished task. then() runs the callback at once in that case; with a
    // suspended one it would write to a local that has already gone out of scope.
    static bool task_result(QCoro::Task<bool>& task)
    {
        bool value = false;
        task.then([&value](bool v) { value = v; });
        return value;
    }

    bool logged(const QString& line) const { return lines.contains(line); }
    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    int count(const QString& fragment) const
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(fragment) ? 1 : 0;
        return n;
    }
    // Keeps the lines that begin with a side's tag, so skipped turns, which are logged under other
    // tags, do not appear.
    QStringList attack_lines() const
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("[YOUR] ")) || l.startsWith(QStringLiteral("[ENEMY] ")))
                out.append(l);
        return out;
    }
    // Tags of the requested waits, in order; the length and scale of each are in the pacer's own
    // records.
    QStringList pause_tags() const
    {
        QStringList out;
        for (const Pacer::Record& r : t.world->pacer->recorded())
            out.append(r.tag);
        return out;
    }

    // Declared first, so the world is built before the other members and outlives them.
    TestWorld t;
    CombatSounds sounds;
    CombatScreen screen;
    QStringList lines;
    std::unique_ptr<GameManager> gm;
};
