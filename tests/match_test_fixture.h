/*
 * Puts recording doubles into a test world, opens a match there and lets a test move time by hand.
 * MatchFixture sets the sound port, catalogue and log listener first, then creates the manager,
 * gives it the presenter and the run's configuration, and opens the match last. What the match
 * plays, shows and logs ends up in plain lists that a test can compare.
 */
#pragma once
// A headless offline match for the match screen's tests: a clean world with
// a small catalogue, a recording sound port and presenter, and the match
// controller opened from a run set-up.

#include "core/cards/database.h"
#include "core/base/frame_tick.h"
#include "core/match_screen/game_manager.h"
#include "core/match/match_manager.h"
#include "core/match_screen/match_presenter.h"
#include "core/cards/minion_card.h"
#include "core/ports.h"
#include "core/match_screen/shop_manager.h"
#include "core/base/signal_bus.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "support/test_world.h"

#include <memory>

// Keeps the names of the effects in the order they were played. The second argument is dropped,
// and the music calls leave no trace.
struct RecordingSounds : SoundPort
{
    QStringList played;
    void play_sfx_named(const QString& name, double) override { played.append(name); }
    void play_gameplay_music() override {}
    void stop_music() override {}
};

// Most calls become one text in a single list, so a test can check the order between different
// kinds of call. Vignette amounts and settings openings are kept apart and do not appear in that
// list.
struct RecordingPresenter : MatchPresenter
{
    QStringList calls;
    QList<int> vignettes;
    void play_damage_vignette(int amount) override { vignettes.append(amount); }
    void set_health_pulse(bool on) override { calls.append(on ? QStringLiteral("pulse:on") : QStringLiteral("pulse:off")); }
    void show_round_banner(const QString& text) override { calls.append(QStringLiteral("banner:") + text); }
    void set_shop_frozen_look(bool on) override { calls.append(on ? QStringLiteral("frozen:on") : QStringLiteral("frozen:off")); }
    // Needs a real card, because its name goes into the record.
    void show_card_tooltip(const Card* card) override { calls.append(QStringLiteral("tooltip:") + card->card_name); }
    void hide_card_tooltip() override { calls.append(QStringLiteral("tooltip:hide")); }
    void show_targeting_prompt(const QString& text) override { calls.append(QStringLiteral("prompt:") + text); }
    void hide_targeting_prompt() override { calls.append(QStringLiteral("prompt:hide")); }
    void show_discover(const QList<QVariantMap>& options) override
    {
        calls.append(QStringLiteral("discover:%1").arg(options.size()));
    }
    void hide_discover() override { calls.append(QStringLiteral("discover:hide")); }
    int settings_opened = 0;
    bool open_settings_overlay() override
    {
        ++settings_opened;
        return true;
    }
    void play_glitch_transition() override { calls.append(QStringLiteral("glitch")); }
};

// The name is the id in capitals, so "rig_100" is shown as "RIG_100".
inline CardRecord unit_record(const QString& id, int tier, const QString& faction = QStringLiteral("Rigs"),
                              int attack = 1, int health = 1, const QStringList& keywords = {})
{
    return {{QStringLiteral("id"), id},         {QStringLiteral("name"), id.toUpper()},
            {QStringLiteral("faction"), faction}, {QStringLiteral("tier"), tier},
            {QStringLiteral("attack"), attack},  {QStringLiteral("health"), health},
            {QStringLiteral("keywords"), keywords}};
}

// The tier is fixed at 1; only the cost varies.
inline CardRecord spell_record(const QString& id, int cost, const QString& faction = QStringLiteral("Neutral"))
{
    return {{QStringLiteral("id"), id},     {QStringLiteral("name"), id.toUpper()}, {QStringLiteral("faction"), faction},
            {QStringLiteral("tier"), 1},    {QStringLiteral("cost"), cost}};
}

// Four Rigs units of every tier, two neutral spells.
inline QVariantMap default_catalogue()
{
    QVariantList units;
    // The index is padded to two digits: tier 3 with index 2 gives "rig_302". The loops make 24
    // units, "rig_100" to "rig_603".
    for (int tier = 1; tier <= 6; ++tier)
        for (int i = 0; i < 4; ++i)
            units.append(unit_record(QStringLiteral("rig_%1%2").arg(tier).arg(i, 2, 10, QLatin1Char('0')), tier));
    return {{QStringLiteral("units"), units},
            {QStringLiteral("spells"), QVariantList{spell_record(QStringLiteral("spell_001"), 1),
                                                    spell_record(QStringLiteral("spell_005"), 2)}}};
}

// Owns the world, the recorders and the manager for one test. Pass `open` as false to change the
// world before calling open_match() on the manager yourself.
struct MatchFixture
{
    explicit MatchFixture(QVariantMap config = {}, const QVariantMap& catalogue = default_catalogue(),
                          bool open = true)
        : t(77)
    {
        t.w().sound = &sounds;
        t.w().database->store(catalogue);
        // Connected before the match opens, so lines logged during the opening are caught as well.
        QObject::connect(t.w().bus, &SignalBus::combat_log_message,
                         [this](const QString& s) { log_lines.append(s); });
        gm = std::make_unique<GameManager>(t.world);
        gm->set_presenter(&presenter);
        // Defaults fill in only the keys a test left out: a given "num_ai" of 3 stays 3, and none
        // at all becomes 0.
        if (!config.contains(QStringLiteral("num_ai")))
            config.insert(QStringLiteral("num_ai"), 0);
        if (!config.contains(QStringLiteral("factions")))
            config.insert(QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")});
        t.w().match->metadata.insert(QStringLiteral("custom_config"), config);
        if (open)
            gm->open_match();
    }
    ~MatchFixture()
    {
        // The presenter is detached first, and the manager is then destroyed while the world and
        // the recorders still exist.
        gm->set_presenter(nullptr);
        gm.reset();
    }

    MatchManager* match() { return t.w().match; }
    const QStringList& out() { return t.w().log.lines(); }
    MinionCard* put(Zone* zone, const CardRecord& r) { return gm->spawn_card_in_container(r, zone); }
    // Unlike put(), this does not go through the manager. The card gets its data before it enters
    // the zone, so the zone never receives a blank one.
    SpellCard* put_spell(Zone* zone, const CardRecord& r)
    {
        auto* s = new SpellCard;
        s->setup_from_data(r);
        zone->insert(s);
        return s;
    }
    // The clock moves before the frame runs, so frame handlers that read it see the new time. One
    // call is one frame however long it is: 250 ms is passed on as 0.25 seconds.
    void tick(qint64 ms)
    {
        t.clock.advance(ms);
        t.w().frames->tick(ms / 1000.0);
    }

    // Declared first, so it is built before the manager that receives its pointer.
    TestWorld t;
    RecordingSounds sounds;
    RecordingPresenter presenter;
    QStringList log_lines;
    std::unique_ptr<GameManager> gm;
};
