// The server's combat replayed on the live boards: each event row, the
// impact rule of attacks, spawns at the edges of a row, events that reach a
// dying unit, the timing of an attack, and a replay cancelled by a catch-up.
#include "test_combat_fixture.h"

#include "core/online/online_bridge.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records what the replay asks the screen for, besides the fixture's lists.
struct ReplayScreen : CombatScreen
{
    // Holds "death:NAME:CAUSE" and "impact:ATTACKER>TARGET:DEALT/TAKEN" entries in the order of
    // the calls.
    QStringList effects;
    void animate_death(const MinionCard* unit, const Zone* z, int i) override
    {
        // The base is still called so that the fixture's own recording goes on working. The cause
        // is read at this moment, so it must already be set when the animation starts.
        CombatScreen::animate_death(unit, z, i);
        effects.append(QStringLiteral("death:") + unit->card_name + QLatin1Char(':') + unit->death_cause);
    }
    void play_impact(const MinionCard* a, const MinionCard* t, int dealt, int taken) override
    {
        effects.append(QStringLiteral("impact:%1>%2:%3/%4").arg(a->card_name, t->card_name).arg(dealt).arg(taken));
    }
};

// Malformed text gives an empty list and no error, so a typo in a row's JSON shows up as a replay
// without events, not as a parse failure.
QVariantList events_from(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).toVariant().toList();
}

// "A1 2/2|A2 1/3"; a unit's statuses follow its stats in brackets.
QString describe(const Zone* z)
{
    // Units are listed in board order, and an empty board gives an empty string. Flags keep the
    // fixed order of the checks below, frozen first and guard last, so an expected text must use
    // it too: "B1 2/2 [plating,guard]".
    QStringList parts;
    for (MinionCard* u : z->units()) {
        QString s = u->card_name + QLatin1Char(' ') + QString::number(u->current_attack) + QLatin1Char('/')
                    + QString::number(u->current_health);
        QStringList flags;
        if (u->is_frostbitten)
            flags << QStringLiteral("frozen");
        if (u->is_sick)
            flags << QStringLiteral("sick");
        if (u->is_burning)
            flags << QStringLiteral("burning");
        if (u->is_cursed)
            flags << QStringLiteral("cursed");
        if (u->is_marked)
            flags << QStringLiteral("marked");
        if (u->has_plating)
            flags << QStringLiteral("plating");
        if (u->has_camouflage)
            flags << QStringLiteral("camo");
        // Guard is stored among the keywords, not as a flag of its own, so the setup step and the
        // strip event have to work on that list.
        if (u->has_keyword(QStringLiteral("Guard")))
            flags << QStringLiteral("guard");
        if (!flags.isEmpty())
            s += QStringLiteral(" [") + flags.join(QLatin1Char(',')) + QLatin1Char(']');
        parts << s;
    }
    return parts.join(QLatin1Char('|'));
}

// The leading event gives the units their uids by position: the first unit of side "a", the
// human's, becomes a1. Later events name units by uid alone, so this one has to come first.
const char* kBoards = R"({"type":"boards","a":[{"uid":"a1"},{"uid":"a2"}],"b":[{"uid":"b1"},{"uid":"b2"}]})";

// An online match with two units a side (A1 2/2, A2 1/3 against B1 2/2,
// B2 1/3) and a combat the online driver shows; the boards are read when
// the replay hands the combat back (the driver's `combat_ended`).
struct ReplayFixture
{
    ReplayFixture()
    {
        // The presenter goes in before the units, so the screen is in place for whatever the
        // set-up and the replay ask of it.
        f.gm->set_presenter(&screen);
        f.gm->is_online = true;
        // The replay goes on as long as this flag is set. The cancel test clears it halfway to
        // stand for a combat settled elsewhere.
        bridge()->combat_in_progress = true;
        // The order of these calls is the board order, which the uids of kBoards rely on: A1
        // before A2, and B1 before B2.
        f.put(f.mine(), unit(QStringLiteral("feral_100"), 2, 2, {}, QStringLiteral("The Pack"), 1, QStringLiteral("A1")));
        f.put(f.mine(), unit(QStringLiteral("swarm_100"), 1, 3, {}, QStringLiteral("The Hive"), 1, QStringLiteral("A2")));
        f.put(f.theirs(), unit(QStringLiteral("feral_100"), 2, 2, {}, QStringLiteral("The Pack"), 1, QStringLiteral("B1")));
        f.put(f.theirs(), unit(QStringLiteral("swarm_100"), 1, 3, {}, QStringLiteral("The Hive"), 1, QStringLiteral("B2")));
        // The boards are described inside the signal, so later changes to them cannot alter what
        // the tests compare. If the signal never comes, ended stays 0 and both texts stay empty.
        QObject::connect(f.t.w().bus, &SignalBus::combat_ended, [this](const QString&) {
            ++ended;
            mine_after = describe(f.mine());
            theirs_after = describe(f.theirs());
        });
    }
    // Members are destroyed in reverse order, so screen goes before f. Without this reset the game
    // manager would hold a dangling presenter while the fixture is torn down.
    ~ReplayFixture() { f.gm->set_presenter(nullptr); }
    OnlineBridge* bridge() { return f.gm->online_bridge; }
    // Searches the human's board first and returns the first match, or null if the name stands on
    // neither board. Names need not be unique: a "full" set-up adds five units called F.
    MinionCard* unit_named(const QString& name)
    {
        for (Zone* z : {f.mine(), f.theirs()})
            for (MinionCard* u : z->units())
                if (u->card_name == name)
                    return u;
        return nullptr;
    }
    // The human's zone is passed first, matching side "a" of the events. The replay has run to its
    // end or its cancellation when this returns, so tests check the results on the next line.
    void play(const QString& json) { f.engine()->play_replay(events_from(json), f.mine(), f.theirs()); }

    CombatFixture f;
    ReplayScreen screen;
    int ended = 0;
    QString mine_after, theirs_after;
};

} // namespace

class TestOnlineReplay : public QObject
{
    Q_OBJECT
private slots:
    void each_event_row_data();
    void each_event_row();
    void an_attack_takes_its_time();
    void cancelled_replay_stops_data();
    void cancelled_replay_stops();
    void deaths_leave_the_board_into_their_animation();
};

// Both boards are compared whole, so a row also shows that the units it does not name are
// unchanged. Lines and floats are checked for presence only: an empty list asserts nothing about
// what was logged or shown.
void TestOnlineReplay::each_event_row_data()
{
    QTest::addColumn<QString>("events");     // after the leading "boards" event
    QTest::addColumn<QString>("setup");      // "plating:A1", "camo:B1", "guard:B1", "full:b"
    QTest::addColumn<QString>("mine");       // the human's board at the end
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QStringList>("lines");  // log lines that must be written
    QTest::addColumn<QStringList>("floats"); // floating texts that must show, "TEXT@name"

    // The two boards as they start; a row that uses them expects that side to end as it began.
    const QString base = QStringLiteral("A1 2/2|A2 1/3");
    const QString their = QStringLiteral("B1 2/2|B2 1/3");
    // The new health comes from hp_after and the floating number from amount: A1 goes from 2 to 1
    // and shows -1.
    QTest::newRow("damage before the combat phase applies with its number")
        << R"({"type":"damage","uid":"a1","amount":1,"hp_after":1})" << "" << "A1 2/1|A2 1/3" << their
        << QStringList{} << QStringList{"-1@A1"};
    // Once the combat phase has begun, a damage event needs an attack before it. Here there is
    // none, so A1 keeps its 2 health.
    QTest::newRow("damage in the combat phase waits for an attack")
        << R"({"type":"phase","name":"combat"},{"type":"damage","uid":"a1","amount":1,"hp_after":1})" << "" << base
        << their << QStringList{} << QStringList{};
    // The damage events after the attack belong to it and land together: B2 falls from 3 to 1 and
    // A1 from 2 to 1. The log line still has the stats from before the blow.
    QTest::newRow("an attack lands its damage at the impact")
        << R"({"type":"phase","name":"combat"},{"type":"attack","attacker_uid":"a1","defender_uid":"b2"},)"
           R"({"type":"damage","uid":"b2","amount":2,"hp_after":1,"source":"combat"},)"
           R"({"type":"damage","uid":"a1","amount":1,"hp_after":1})"
        << "" << "A1 2/1|A2 1/3" << "B1 2/2|B2 1/1" << QStringList{"[YOUR] A1 (2/2) attacks B2 (1/3)"}
        << QStringList{};
    // A1 is neither attacker nor defender, yet its damage lands with this attack, and the source
    // names the line. The ENEMY prefix comes from the attacker standing on side "b".
    QTest::newRow("an enemy attack and a damage source")
        << R"({"type":"phase","name":"combat"},{"type":"attack","attacker_uid":"b1","defender_uid":"a2"},)"
           R"({"type":"damage","uid":"a2","amount":2,"hp_after":1},{"type":"damage","uid":"a1","amount":1,"hp_after":1,"source":"Cleave"})"
        << "" << "A1 2/1|A2 1/1" << their
        << QStringList{"[ENEMY] B1 (2/2) attacks A2 (1/3)", "[Cleave] A1 takes 1 damage!"} << QStringList{};
    // hp_after is the resulting health and not a difference, so applying the event again leaves B1
    // at 1 instead of taking another point.
    QTest::newRow("an attack before the combat phase applies twice")
        << R"({"type":"attack","attacker_uid":"a1","defender_uid":"b1"},{"type":"damage","uid":"b1","amount":1,"hp_after":1})"
        << "" << base << "B1 2/1|B2 1/3" << QStringList{} << QStringList{"-1@B1"};
    // A skip is not an attack, so the damage that follows has nothing to land with and B1 stays at
    // 2.
    QTest::newRow("a damage event after a skip changes nothing")
        << R"({"type":"phase","name":"combat"},{"type":"skip","uid":"a1"},{"type":"damage","uid":"b1","amount":1,"hp_after":1})"
        << "" << base << their << QStringList{"[Frostbite] A1 is frozen and skips!"} << QStringList{"FROZEN!@A1"};
    QTest::newRow("surge") << R"({"type":"surge","uid":"a2"})" << "" << base << their
                           << QStringList{"[Surge] A2 activates!"} << QStringList{"SURGE@A2"};
    // The plating given in the set-up is gone at the end while the health is still 2: the amount
    // is not taken from the unit.
    QTest::newRow("plating pop") << R"({"type":"plating_pop","uid":"a1","amount":2})" << "plating:A1" << base << their
                                 << QStringList{"[Plating] A1's Plating absorbs the hit!"} << QStringList{};
    // The after-values are what is set; the deltas serve the texts. 2/2 with +3 and +2 agrees with
    // 5/4.
    QTest::newRow("buff with deltas")
        << R"({"type":"buff","uid":"a1","atk_after":5,"hp_after":4,"atk_delta":3,"hp_delta":2})" << "" << "A1 5/4|A2 1/3"
        << their << QStringList{"[Buff] A1 gains +3 ATK +2 HP (now 5/4)"} << QStringList{"+3 ATK +2 HP@A1"};
    // A missing atk_after leaves the attack at 1, and a missing delta drops out of the text,
    // though "now 1/5" still names both stats.
    QTest::newRow("buff of health only") << R"({"type":"buff","uid":"b2","hp_after":5,"hp_delta":2})" << "" << base
                                         << "B1 2/2|B2 1/5" << QStringList{"[Buff] B2 gains +2 HP (now 1/5)"}
                                         << QStringList{"+2 HP@B2"};
    // The stat changes even without a delta to announce: attack goes from 2 to 1.
    QTest::newRow("buff without deltas is silent") << R"({"type":"buff","uid":"a1","atk_after":1})" << ""
                                                   << "A1 1/2|A2 1/3" << their << QStringList{} << QStringList{};
    QTest::newRow("frostbite") << R"({"type":"frostbite","uid":"b1"})" << "" << base << "B1 2/2 [frozen]|B2 1/3"
                               << QStringList{"[Frostbite] B1 is frozen!"} << QStringList{"FROZEN!@B1"};
    QTest::newRow("frostbite cleared") << R"({"type":"frostbite","uid":"b1"},{"type":"frostbite_clear","uid":"b1"})"
                                       << "" << base << their << QStringList{} << QStringList{};
    QTest::newRow("sick") << R"({"type":"sick","uid":"a1"})" << "" << "A1 2/2 [sick]|A2 1/3" << their
                          << QStringList{"[Sick] A1 falls ill!"} << QStringList{"SICK!@A1"};
    QTest::newRow("burning") << R"({"type":"burning","uid":"a1"})" << "" << "A1 2/2 [burning]|A2 1/3" << their
                             << QStringList{"[Burning] A1 catches fire!"} << QStringList{"BURNING!@A1"};
    // The event carries no numbers, so the replay itself takes one from each stat: 2/2 becomes
    // 1/1.
    QTest::newRow("cursed") << R"({"type":"cursed","uid":"a1"})" << "" << "A1 1/1 [cursed]|A2 1/3" << their
                            << QStringList{"[Cursed] A1 is cursed (-1/-1)!"} << QStringList{"CURSED!@A1"};
    QTest::newRow("marked") << R"({"type":"marked","uid":"b2"})" << "" << base << "B1 2/2|B2 1/3 [marked]"
                            << QStringList{"[Marked] B2 is marked!"} << QStringList{"MARKED!@B2"};
    QTest::newRow("status strip") << R"({"type":"sick","uid":"a1"},{"type":"status_strip","uid":"a1","status":"Sick"})"
                                  << "" << base << their << QStringList{"[Status] A1 is cleansed of Sick."}
                                  << QStringList{};
    // The line repeats the event's status, but a flag is cleared only by its own name: "Poison"
    // leaves the sickness in place.
    QTest::newRow("status strip of another status keeps the flag")
        << R"({"type":"sick","uid":"a1"},{"type":"status_strip","uid":"a1","status":"Poison"})" << ""
        << "A1 2/2 [sick]|A2 1/3" << their << QStringList{"[Status] A1 is cleansed of Poison."} << QStringList{};
    // The kind decides which stat is set: "atk" uses atk_after, and "hp" in the next row uses
    // hp_after with loss for the texts, 3 - 2 = 1.
    QTest::newRow("sickness takes attack") << R"({"type":"sick_tick","uid":"a1","kind":"atk","atk_after":1})" << ""
                                           << "A1 1/2|A2 1/3" << their << QStringList{"[Sick] A1 loses 1 ATK."}
                                           << QStringList{"-1 ATK@A1"};
    QTest::newRow("sickness takes health") << R"({"type":"sick_tick","uid":"a2","kind":"hp","hp_after":1,"loss":2})"
                                           << "" << "A1 2/2|A2 1/1" << their
                                           << QStringList{"[Sick] A2 takes 2 sickness damage."}
                                           << QStringList{"-2 HP@A2"};
    // An unknown kind must not fall through to the health branch; with hp_after 0 that would show
    // as A2 1/0.
    QTest::newRow("sickness of another kind changes nothing")
        << R"({"type":"sick_tick","uid":"a2","kind":"odd","hp_after":0})" << "" << base << their << QStringList{}
        << QStringList{};
    // No amount is sent with this event; the texts say 1 and the health becomes hp_after, here 3
    // to 2.
    QTest::newRow("burning tick") << R"({"type":"burning_tick","uid":"b2","hp_after":2})" << "" << base
                                  << "B1 2/2|B2 1/2" << QStringList{"[Burning] B2 takes 1 fire damage."}
                                  << QStringList{"-1 BURN@B2"};
    QTest::newRow("sickness spreads") << R"({"type":"sick_spread","uid":"b1"})" << "" << base << "B1 2/2 [sick]|B2 1/3"
                                      << QStringList{"[Sick] B1 catches the sickness!"} << QStringList{"SPREAD!@B1"};
    // The kill supplies the cause and the death takes the unit off the board, so the events come
    // in this order and B2 is left alone.
    QTest::newRow("poison kill and death")
        << R"({"type":"poison_kill","uid":"b1"},{"type":"death","uid":"b1"})" << "" << base << "B2 1/3"
        << QStringList{"[Poison] B1 is poisoned!", "B1 was destroyed!"} << QStringList{};
    QTest::newRow("strip") << R"({"type":"strip","uid":"b1","guard":true,"plating":true,"camouflage":true})"
                           << "plating:B1,camo:B1,guard:B1" << base << their
                           << QStringList{"[Surge] B1 loses defenses!"} << QStringList{"STRIPPED!@B1"};
    // A key that is absent means keep: guard goes, and the plating stays in the description.
    QTest::newRow("strip of guard only keeps the plating")
        << R"({"type":"strip","uid":"b1","guard":true})" << "plating:B1,guard:B1" << base << "B1 2/2 [plating]|B2 1/3"
        << QStringList{"[Surge] B1 loses defenses!"} << QStringList{};
    QTest::newRow("camouflage consumed") << R"({"type":"camouflage_consumed","uid":"b1"})" << "camo:B1" << base
                                         << their << QStringList{} << QStringList{};
    // The spawn registers uid a9, which is how the following buff finds the new unit. Attack 3
    // comes from the spawn and health 4 from the buff.
    QTest::newRow("spawn at index 0 stands leftmost")
        << R"({"type":"spawn","side":"a","card_id":"token_001","insert_index":0,"uid":"a9","atk":3},{"type":"buff","uid":"a9","hp_after":4,"hp_delta":3})"
        << "" << "Rabid Pup 3/4|A1 2/2|A2 1/3" << their
        << QStringList{"[Spawn] Rabid Pup appears!", "[Buff] Rabid Pup gains +3 HP (now 3/4)"} << QStringList{};
    // The index is held to the row's length, so 9 on a board of two means the end. The event has
    // no name or stats, so "Cub 2/2" comes from the card.
    QTest::newRow("spawn past the row stands last")
        << R"({"type":"spawn","side":"b","card_id":"token_002","insert_index":9})" << "" << base
        << "B1 2/2|B2 1/3|Cub 2/2" << QStringList{"[Spawn] Cub appears!"} << QStringList{};
    QTest::newRow("spawn at a negative index stands leftmost")
        << R"({"type":"spawn","side":"b","card_id":"token_002","insert_index":-3})" << "" << base
        << "Cub 2/2|B1 2/2|B2 1/3" << QStringList{"[Spawn] Cub appears!"} << QStringList{};
    // With no card to look up, name, attack and health are taken from the event. With no
    // insert_index the unit goes to the end of the row.
    QTest::newRow("spawn of an unknown card uses the event's numbers")
        << R"({"type":"spawn","side":"a","card_id":"token_777","name":"Scrapper","atk":3,"hp":2})" << ""
        << "A1 2/2|A2 1/3|Scrapper 3/2" << their << QStringList{"[Spawn] Scrapper appears!"} << QStringList{};
    // Two units and five fillers make seven, which is a full row. The spawn is dropped, uid b9
    // therefore names nobody, and the mark that follows is skipped.
    QTest::newRow("spawn on a full board is dropped, and so are its events")
        << R"({"type":"spawn","side":"b","card_id":"token_002","uid":"b9"},{"type":"marked","uid":"b9"})" << "full:b"
        << base << "B1 2/2|B2 1/3|F 1/1|F 1/1|F 1/1|F 1/1|F 1/1" << QStringList{} << QStringList{};
    // The second boards event, with an empty side "a", must not clear the units that are already
    // standing.
    QTest::newRow("unknown types and missing units are skipped")
        << R"({"type":"teleport","uid":"a1"},{"type":"sick","uid":"zz"},{"type":"result"},{"type":"boards","a":[]})"
        << "" << base << their << QStringList{} << QStringList{};
    // The server's numbers past the range of play are held to it (a million):
    // two hits at the integer limit, a buff to both ends of it, a spawn beyond it.
    QTest::newRow("numbers at the integer limits are held to the stat range")
        << R"({"type":"phase","name":"combat"},{"type":"attack","attacker_uid":"a1","defender_uid":"b2"},)"
           R"({"type":"damage","uid":"b2","amount":2147483647,"hp_after":2147483647},)"
           R"({"type":"damage","uid":"a1","amount":2147483647,"hp_after":-2147483648},)"
           R"({"type":"buff","uid":"a2","atk_after":2147483647,"hp_after":-2147483648,"atk_delta":2147483647},)"
           R"({"type":"spawn","side":"b","card_id":"token_777","name":"Huge","atk":-2147483648,"hp":2147483647})"
        << "" << "A1 2/-1000000|A2 1000000/-1000000" << "B1 2/2|B2 1/1000000|Huge -1000000/1000000"
        << QStringList{"[Buff] A2 gains +1000000 ATK (now 1000000/-1000000)"} << QStringList{};
    // Death removes A1 from the board at once, but its uid still leads to the unit, so the mark is
    // logged and floats over it while the final board shows A2 alone.
    QTest::newRow("a dying unit still hears its events")
        << R"({"type":"death","uid":"a1"},{"type":"marked","uid":"a1"})" << "" << "A2 1/3" << their
        << QStringList{"A1 was destroyed!", "[Marked] A1 is marked!"} << QStringList{"MARKED!@A1"};
}

void TestOnlineReplay::each_event_row()
{
    QFETCH(QString, events);
    QFETCH(QString, setup);
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, floats);
    ReplayFixture r;
    // A step is "what:who", as in "plating:B1". Skipping empty parts matters for rows without a
    // set-up: an empty string would otherwise give one empty step and fail the unit check below.
    for (const QString& step : setup.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        const QString who = step.section(QLatin1Char(':'), 1);
        // Fills the enemy's side whatever follows the colon. No unit is named, so the step ends
        // before the lookup.
        if (what == QLatin1String("full")) {
            for (int i = 0; i < 5; ++i)
                r.f.put(r.f.theirs(), unit(QStringLiteral("token_003"), 1, 1, {}, QStringLiteral("The Hive"), 1,
                                           QStringLiteral("F")));
            continue;
        }
        MinionCard* u = r.unit_named(who);
        QVERIFY(u);
        if (what == QLatin1String("plating"))
            u->has_plating = true;
        else if (what == QLatin1String("camo"))
            u->has_camouflage = true;
        else if (what == QLatin1String("guard"))
            u->keywords.append(QStringLiteral("Guard"));
    }
    r.play(QStringLiteral("[") + QString::fromLatin1(kBoards) + QLatin1Char(',') + events + QLatin1Char(']'));
    // The replay must hand the combat back exactly once; the board texts compared next were taken
    // at that moment.
    QCOMPARE(r.ended, 1);
    QCOMPARE(r.mine_after, mine);
    QCOMPARE(r.theirs_after, theirs);
    // The surge title is logged for each row, including those whose events contain no phase.
    QVERIFY(r.f.logged(QStringLiteral("--- SURGE PHASE ---")));
    for (const QString& line : lines)
        QVERIFY2(r.f.logged(line), qPrintable(line + QStringLiteral(" in ") + r.f.lines.join(QStringLiteral(" / "))));
    for (const QString& text : floats)
        QVERIFY2(r.screen.floats.contains(text), qPrintable(text + QStringLiteral(" in ") + r.screen.floats.join(QLatin1Char(' '))));
}

void TestOnlineReplay::an_attack_takes_its_time()
{
    ReplayFixture r;
    // An uneven speed makes a missing or doubled division by it visible in the sum.
    r.f.gm->battle_speed = 1.61;
    // Drops pauses recorded during set-up, so the sums below cover the replay alone.
    r.f.t.w().pacer->clear_record();
    r.play(QStringLiteral(R"([%1,{"type":"phase","name":"combat"},{"type":"phase","name":"combat"},)"
                          R"({"type":"attack","attacker_uid":"a1","defender_uid":"b1"},{"type":"damage","uid":"b1","amount":2,"hp_after":0}])")
               .arg(QString::fromLatin1(kBoards)));
    double attack = 0.0;
    int phase_pauses = 0;
    // Adds up the pauses tagged "replay_", leaving out the phase pause, which is counted
    // separately. A new wait inside an attack needs that prefix to be part of the total.
    for (const Pacer::Record& rec : r.f.t.w().pacer->recorded()) {
        if (rec.tag.startsWith(QStringLiteral("replay_")) && rec.tag != QStringLiteral("replay_phase"))
            attack += rec.real_seconds;
        phase_pauses += rec.tag == QStringLiteral("replay_phase") ? 1 : 0;
    }
    QCOMPARE(phase_pauses, 1); // a second combat phase does not pause again
    // The pause shows no title of its own: the surge's title card is up then.
    QVERIFY(r.screen.calls.filter(QStringLiteral("banner:")).isEmpty());
    // The parts of one attack add up to 0.92 s at speed 1, so at 1.61 about 0.571 s. The tolerance
    // is for rounding in the sum of doubles.
    QVERIFY(qAbs(attack - 0.92 / 1.61) < 1e-9);
    // Dealt is 2 from B1's damage event. Taken is 0 because no event names A1, even though B1 has
    // 2 attack.
    QVERIFY(r.screen.effects.contains(QStringLiteral("impact:A1>B1:2/0")));
}

void TestOnlineReplay::cancelled_replay_stops_data()
{
    // The log line at which the combat is settled elsewhere, or "pause": at
    // the replay's first wait; and the events after the boards.
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("events");
    // The mark on B2 comes last on purpose: its log line would show that the replay ran past the
    // point of cancellation.
    const QString surge_first = QStringLiteral(
        R"({"type":"surge","uid":"a1"},{"type":"phase","name":"combat"},)"
        R"({"type":"attack","attacker_uid":"a1","defender_uid":"b1"},{"type":"marked","uid":"b2"})");
    QTest::newRow("during the combat-phase pause")
        << "pause"
        << QStringLiteral(R"({"type":"phase","name":"combat"},{"type":"attack","attacker_uid":"a1","defender_uid":"b1"},)"
                          R"({"type":"marked","uid":"b2"})");
    QTest::newRow("during a surge") << "[Surge] A1 activates!" << surge_first;
    QTest::newRow("during an attack") << "[YOUR] A1 (2/2) attacks B1 (2/2)" << surge_first;
}

void TestOnlineReplay::cancelled_replay_stops()
{
    QFETCH(QString, when);
    QFETCH(QString, events);
    ReplayFixture r;
    // Clearing the flag is all it takes to cancel; the replay has to notice it by itself when it
    // resumes.
    auto settle = [&r] { r.bridge()->combat_in_progress = false; };
    // The pause writes no line of its own to wait for, so this row hooks the engine's first wait.
    // The other rows act inside the log signal, in the middle of the event being played.
    if (when == QLatin1String("pause"))
        r.f.engine()->on_first_wait = settle;
    else
        QObject::connect(r.f.t.w().bus, &SignalBus::combat_log_message, [&](const QString& l) {
            if (l == when)
                settle();
        });
    r.play(QStringLiteral("[%1,%2]").arg(QString::fromLatin1(kBoards), events));
    QVERIFY(!r.f.logged(QStringLiteral("[Marked] B2 is marked!")));
    // Cancelled in the pause, the attack must not even begin. In the row that cancels during the
    // attack this line is the trigger, so the check cannot apply there.
    if (when == QLatin1String("pause"))
        QVERIFY(!r.f.logged(QStringLiteral("[YOUR] A1 (2/2) attacks B1 (2/2)")));
    QCOMPARE(r.ended, 0); // the catch-up settles it, not the end of the combat
}

void TestOnlineReplay::deaths_leave_the_board_into_their_animation()
{
    ReplayFixture r;
    // Counts the death events that are heard, whereas screen.effects counts the animations; the
    // two differ when a unit dies twice.
    QSignalSpy died(r.f.t.w().bus, &SignalBus::unit_died);
    r.play(QStringLiteral(R"([%1,{"type":"poison_kill","uid":"a1"},{"type":"death","uid":"a1"},{"type":"death","uid":"b1"},)"
                          R"({"type":"death","uid":"b1"}])")
               .arg(QString::fromLatin1(kBoards)));
    // The second death of B1 is heard, but its animation starts once.
    QCOMPARE(died.count(), 3);
    // A1 carries the cause left by poison_kill. B1 has none, so its entry ends in a bare colon.
    QCOMPARE(r.screen.effects.filter(QStringLiteral("death:")),
             (QStringList{QStringLiteral("death:A1:poison"), QStringLiteral("death:B1:")}));
    QCOMPARE(r.mine_after, QStringLiteral("A2 1/3"));
    QCOMPARE(r.theirs_after, QStringLiteral("B2 1/3"));
}

// The screen is a test double and no widgets are made, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestOnlineReplay)
#include "test_online_replay.moc"
