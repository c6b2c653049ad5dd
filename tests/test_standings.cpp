// The standings: order and shared ranks, health colours of 30, the hover
// text, the "NEXT" mark on the human's paired opponent, and the panel that
// shows them (built one frame after it opens, refreshed on the bus).

#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/base/signal_bus.h"
#include "core/match/standings.h"
#include "image_compare.h"
#include "support/test_world.h"
#include "ui/match/standings_panel.h"
#include "ui/widgets/box_frame.h"
#include "ui/widgets/hp_gauge.h"

#include <QGraphicsEffect>
#include <QTest>
#include <QTextDocument>

namespace {

// "Name hp wins streak" for a living player, "Name out placement" for a dead one.
PlayerPtr make_player(int id, const QString& desc)
{
    // The fields are split at spaces, so a name must not contain one. "Ana 28 1 2" gives 28
    // health, 1 win and a streak of 2; "Ana out 5" gives a dead player in 5th place with wins and
    // streak left at their defaults.
    const QStringList f = desc.split(' ');
    auto p = std::make_shared<PlayerState>(id, f.at(0));
    if (f.at(1) == QLatin1String("out")) {
        p->is_alive = false;
        p->health = 0;
        // A placement of 0 stands for a player who is out but has not been given a place yet.
        p->placement = f.at(2).toInt();
    } else {
        p->health = f.at(1).toInt();
        p->total_wins = f.at(2).toInt();
        p->win_streak = f.at(3).toInt();
    }
    return p;
}

// Ids are the positions in the list, so the first player is id 0, the human. This is also why the
// tests can use an id as an index into the players.
QList<PlayerPtr> make_players(const QStringList& descs)
{
    QList<PlayerPtr> out;
    for (int i = 0; i < descs.size(); ++i)
        out.append(make_player(i, descs.at(i)));
    return out;
}

// The result only borrows the players. The list of shared pointers must outlive it, so callers
// keep that list in a local variable.
QList<PlayerState*> raw(const QList<PlayerPtr>& players)
{
    QList<PlayerState*> out;
    for (const PlayerPtr& p : players)
        out.append(p.get());
    return out;
}

} // namespace

// The first tests call the Standings functions on bare players, the later ones drive a
// StandingsPanel inside a TestWorld. The panel tests set the players first, then open the panel
// and tick one frame, since its rows do not exist before that. Its widgets are looked up by player
// id, not by row, so a lookup holds after the order changes.
class TestStandings : public QObject
{
    Q_OBJECT
private slots:
    void order_and_ranks_data();
    void order_and_ranks();
    void health_text_and_colour_data();
    void health_text_and_colour();
    void ordinals_data();
    void ordinals();
    void tooltips();
    void next_mark_data();
    void next_mark();
    void panel_builds_sorts_and_colours();
    void panel_marks_the_next_opponent();
    void panel_shows_names_as_plain_text();
    void panel_elides_long_names();
    void out_panel_follows_what_it_shows_data();
    void out_panel_follows_what_it_shows();
};

void TestStandings::order_and_ranks_data()
{
    QTest::addColumn<QStringList>("players");
    QTest::addColumn<QStringList>("shown");
    // Bo and Cy tie at 30 and keep the order of the list. Two players stand before Ana, so her
    // rank is 3, not 2.
    QTest::newRow("equal players share a rank, the next skips")
        << QStringList{"Ana 28 0 0", "Bo 30 0 0", "Cy 30 0 0"} << QStringList{"#1 BO", "#1 CY", "#3 ANA"};
    QTest::newRow("equal health: more wins ranks higher")
        << QStringList{"Ana 25 1 1", "Bo 25 3 0"} << QStringList{"#1 BO", "#2 ANA"};
    // The keys apply in turn: health, then wins, then streak. Here the first two are equal, so the
    // streak of 2 decides.
    QTest::newRow("equal health and wins: longer streak ranks higher")
        << QStringList{"Ana 25 2 0", "Bo 25 2 2"} << QStringList{"#1 BO", "#2 ANA"};
    // The rank of a dead player is the placement itself, not a position in the list, which is why
    // gaps such as 1, 3, 5 are right.
    QTest::newRow("the dead after the living, by placement")
        << QStringList{"Ana out 5", "Bo 3 0 0", "Cy out 3"} << QStringList{"#1 BO", "#3 CY", "#5 ANA"};
    QTest::newRow("a dead player without placement has no rank, first among the dead")
        << QStringList{"Ana out 4", "Bo out 0", "Cy 12 0 0"} << QStringList{"#1 CY", "BO", "#4 ANA"};
}

void TestStandings::order_and_ranks()
{
    QFETCH(QStringList, players);
    const QList<PlayerPtr> ps = make_players(players);
    QStringList shown;
    for (const StandingEntry& e : Standings::rank(raw(ps), -1)) {
        shown << e.name_text;
        // Ranking also writes the rank into the player, where the hover text finds it later. Both
        // copies must agree.
        QCOMPARE(e.player->display_rank, e.rank);
    }
    QTEST(shown, "shown");
}

void TestStandings::health_text_and_colour_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("gauge");
    // The text shows the real 40, while the gauge stops at 30, the full scale.
    QTest::newRow("more than 30: real number, full gauge") << "A 40 0 0" << "40" << "#6fa84a" << 30;
    // The colour changes exactly at 20 and at 10: each of these values still belongs to the better
    // colour, and one point less drops to the next.
    QTest::newRow("20 green") << "A 20 0 0" << "20" << "#6fa84a" << 20;
    QTest::newRow("19 amber") << "A 19 0 0" << "19" << "#d4a54a" << 19;
    QTest::newRow("10 amber") << "A 10 0 0" << "10" << "#d4a54a" << 10;
    QTest::newRow("9 red") << "A 9 0 0" << "9" << "#c0302a" << 9;
    QTest::newRow("dead") << "A out 6" << "OUT" << "#666157" << 0;
}

void TestStandings::health_text_and_colour()
{
    QFETCH(QString, player);
    const PlayerPtr p = make_player(1, player);
    // The temporary list holds a borrowed pointer, so p stays in a local variable for as long as
    // the entry is read.
    const StandingEntry e = Standings::rank({p.get()}, -1).first();
    QTEST(e.health_text, "text");
    QTEST(e.health_color, "color");
    QTEST(e.gauge_health, "gauge");
}

void TestStandings::ordinals_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    // The last digit picks the ending, except that 11 to 13 take "th". The exception looks at the
    // last two digits: 111 ends in 11 and gives 111th, while 101 ends in 01 and gives 101st.
    const QList<QPair<int, const char*>> rows{{1, "1st"},    {2, "2nd"},    {3, "3rd"},    {4, "4th"},
                                              {11, "11th"},  {12, "12th"},  {13, "13th"},  {21, "21st"},
                                              {22, "22nd"},  {101, "101st"}, {111, "111th"}, {113, "113th"}};
    for (const auto& [n, text] : rows)
        QTest::newRow(text) << n << QString::fromLatin1(text);
}

void TestStandings::ordinals()
{
    QFETCH(int, n);
    QTEST(Standings::ordinal(n), "text");
}

void TestStandings::tooltips()
{
    const QList<PlayerPtr> ps = make_players({"Ana 22 3 2", "Bo out 7", "Cy out 0"});
    ps[0]->match_history = {"W", "L", "D"};
    // The returned entries are not needed. The call is made for the rank it stores in each player,
    // from which the first line of the hover text is built.
    Standings::rank(raw(ps), 0);
    QCOMPARE(Standings::tooltip(*ps[0], true), QStringLiteral("1st place \u2014 Ana  (HP: 22)\n"
                                                             "Wins: 3  |  Streak: 2\n"
                                                             "Last 3:  Win  Loss  Draw\n"
                                                             ">> YOUR NEXT OPPONENT <<"));
    // Bo shows 7th among three players because his placement is used as it is. An empty history
    // gets a sentence of its own instead of a bare heading.
    QCOMPARE(Standings::tooltip(*ps[1], false), QStringLiteral("7th place \u2014 Bo  (HP: 0)\n"
                                                              "Wins: 0  |  Streak: 0\n"
                                                              "No match history yet\n"
                                                              "ELIMINATED"));
    // Without a placement there is no rank to name, so the text begins directly with the name and
    // not with a 0th place.
    QVERIFY(Standings::tooltip(*ps[2], false).startsWith(QStringLiteral("Cy  (HP: 0)\n")));
}

void TestStandings::next_mark_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("opponent");
    QTest::addColumn<bool>("marked");
    QTest::newRow("the paired opponent") << 3 << 3 << true;
    QTest::newRow("another player") << 2 << 3 << false;
    // An opponent id of -1 means that nobody is paired, and it must match no player.
    QTest::newRow("nobody paired") << 3 << -1 << false;
    // Equal ids are not enough: id 0 is the human, who must not be marked even when the stored
    // opponent id is 0.
    QTest::newRow("never the human") << 0 << 0 << false;
}

void TestStandings::next_mark()
{
    QFETCH(int, player);
    QFETCH(int, opponent);
    QTEST(Standings::is_next_opponent(player, opponent), "marked");
}

void TestStandings::panel_builds_sorts_and_colours()
{
    TestWorld t;
    MatchManager* m = t.w().match;
    m->players = make_players({"You 30 0 0", "Ana 40 0 0", "Bo 9 1 1", "Cy 30 0 0"});
    StandingsPanel panel(t.world);
    QVERIFY(panel.panels.isEmpty()); // built one frame after opening
    // One tick is the frame after which the rows are built. The panel is still empty before it, as
    // the line above checks.
    t.w().frames->tick(1.0 / 60);
    QCOMPARE(panel.panels.size(), 4);
    // Ids by rank: Ana with 40, then You and Cy level at 30, then Bo with 9.
    QCOMPARE(panel.shown_order(), (QList<int>{1, 0, 3, 2}));
    QCOMPARE(panel.name_labels.value(0)->text(), QStringLiteral("#2 YOU"));
    QCOMPARE(panel.name_labels.value(3)->text(), QStringLiteral("#2 CY"));
    QCOMPARE(panel.health_labels.value(1)->text(), QStringLiteral("40"));
    QCOMPARE(panel.health_labels.value(2)->color(), QColor("#c0302a"));
    // Ana's label says 40 while her gauge is held at 30, the same limit as in the bare ranking.
    QCOMPARE(panel.hp_gauges.value(1)->get_health(), 30);
    QCOMPARE(panel.hp_gauges.value(2)->get_health(), 9);

    // A player joining after the build waits for the next build.
    m->players.append(make_player(4, "Dee 30 5 5"));
    // Ana loses her fight and drops to amber.
    m->players[1]->health = 15;
    // Writing health directly tells the panel nothing. This signal makes it sort and colour again,
    // now with Ana at 15 behind the two players at 30.
    emit t.w().bus->combat_ended(QStringLiteral("win"));
    QCOMPARE(panel.shown_order(), (QList<int>{0, 3, 1, 2}));
    QVERIFY(!panel.panels.contains(4));
    QCOMPARE(panel.health_labels.value(1)->color(), QColor("#d4a54a"));

    // Bo is put out in 5th place.
    m->players[2]->take_damage(99);
    // The placement has to be set before the signal is sent, because the refresh it starts reads
    // the place for the label #5.
    m->players[2]->placement = 5;
    emit t.w().bus->player_eliminated(m->players[2].get());
    QCOMPARE(panel.health_labels.value(2)->text(), QStringLiteral("OUT"));
    QCOMPARE(panel.health_labels.value(2)->color(), QColor("#666157"));
    QCOMPARE(panel.name_labels.value(2)->text(), QStringLiteral("#5 BO"));
    QCOMPARE(panel.hp_gauges.value(2)->get_health(), 0);
    // The tint is a graphics effect on the row. It must be there for the eliminated player and
    // absent for a living one.
    QVERIFY(panel.panels.value(2)->graphicsEffect()); // tinted
    QVERIFY(!panel.panels.value(1)->graphicsEffect());
    QVERIFY(panel.tooltip_text(2).endsWith(QStringLiteral("ELIMINATED")));

    // Building directly, without waiting for a frame, is what brings in the player who joined
    // later: four rows become five.
    panel._build_panels();
    QCOMPARE(panel.panels.size(), 5);
    // Dee (30 health, 5 wins) now leads; You and Cy share the next rank.
    QCOMPARE(panel.shown_order(), (QList<int>{4, 0, 3, 1, 2}));
    QCOMPARE(panel.name_labels.value(3)->text(), QStringLiteral("#2 CY"));
    // Dee is 1st and two players share 2nd, so three stand before Ana and she is 4th.
    QCOMPARE(panel.name_labels.value(1)->text(), QStringLiteral("#4 ANA"));
}

void TestStandings::panel_marks_the_next_opponent()
{
    TestWorld t;
    MatchManager* m = t.w().match;
    // All three are equal in health, wins and streak, so any difference between the rows can only
    // come from the mark.
    m->players = make_players({"You 30 0 0", "Ana 30 0 0", "Bo 30 0 0"});
    StandingsPanel panel(t.world);
    t.w().frames->tick(1.0 / 60);
    // All the signs of the mark are checked together: the tag, a wider accent, a border and the
    // last line of the hover text. The panel is never shown in this test, so isVisible would be
    // false throughout; isVisibleTo asks whether the tag would show along with the panel.
    const auto marked = [&](int id) {
        return panel.opponent_tags.value(id)->isVisibleTo(&panel) && panel.border_accents.value(id)->width() == 4
               && static_cast<BoxFrame*>(panel.panels.value(id))->box().border_width == 2
               && panel.tooltip_text(id).endsWith(QStringLiteral(">> YOUR NEXT OPPONENT <<"));
    };
    // This is not just the negation of marked: every sign has to be back at its resting value, so
    // a half-removed mark fails as well.
    const auto unmarked = [&](int id) {
        return !panel.opponent_tags.value(id)->isVisibleTo(&panel) && panel.border_accents.value(id)->width() == 3
               && static_cast<BoxFrame*>(panel.panels.value(id))->box().border_width == 0
               && !panel.tooltip_text(id).contains(QStringLiteral("NEXT OPPONENT"));
    };
    // The label text starts with the rank, so comparing it later covers both the rank and the
    // name.
    const QStringList order_before{panel.name_labels.value(0)->text(), panel.name_labels.value(1)->text()};

    // The opponent is stored before the signal goes out, so the refresh finds the new pairing
    // already in place.
    m->players[0]->current_opponent_id = 2;
    emit t.w().bus->pairings_generated({QVariantList{0, 2}});
    QVERIFY(marked(2));
    QVERIFY(unmarked(1));
    QVERIFY(panel.pulse_running());
    // The human's own strip keeps its amber colour.
    QCOMPARE(panel.border_accents.value(0)->property("accent_color").value<QColor>(), QColor("#d4a54a"));

    // Pairing with someone else must move the mark, not add a second one.
    m->players[0]->current_opponent_id = 1;
    emit t.w().bus->pairings_generated({QVariantList{0, 1}});
    QVERIFY(marked(1));
    QVERIFY(unmarked(2));
    // The accent of the former opponent becomes fully transparent, whereas the human's strip keeps
    // a colour of its own.
    QCOMPARE(panel.border_accents.value(2)->property("accent_color").value<QColor>().alpha(), 0);
    // Marking changes neither order nor ranks.
    QCOMPARE(panel.name_labels.value(0)->text(), order_before.at(0));
    QCOMPARE(panel.name_labels.value(1)->text(), order_before.at(1));

    // A rebuild keeps the mark on the same player.
    panel._build_panels();
    // No pairing signal follows the rebuild, so the new widgets must take the mark from the stored
    // opponent.
    QVERIFY(marked(1));
    QVERIFY(panel.pulse_running());

    // Both values mean no opponent: -1 for nobody and 0 for the human's own id. The first pass
    // starts with Ana still marked and must clear her tag, border and hover line and stop the
    // pulse.
    for (int nobody : {-1, 0}) {
        m->players[0]->current_opponent_id = nobody;
        emit t.w().bus->pairings_generated({});
        QVERIFY(unmarked(1));
        QVERIFY(unmarked(2));
        QVERIFY(!panel.opponent_tags.value(0)->isVisibleTo(&panel));
        QVERIFY(!panel.pulse_running());
    }
}

void TestStandings::panel_shows_names_as_plain_text()
{
    TestWorld t;
    // The name carries both a tag and an entity. Read as markup, the tag would vanish and &amp;
    // would turn into a single character, so either mistake shows. It has no spaces, as
    // make_player needs.
    t.w().match->players = make_players({"You 30 0 0", "<b>Mal</b>&amp; 30 0 0"});
    StandingsPanel panel(t.world);
    t.w().frames->tick(1.0 / 60);
    QLabel* name = panel.name_labels.value(1);
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QCOMPARE(name->text(), QStringLiteral("#1 <B>MAL</B>&AMP;"));
    // The hover text is rich text in Qt; the name must come out literally.
    QTextDocument doc;
    // Loading the hover text into a document gives what a reader would see, so the raw escaping
    // need not be compared.
    doc.setHtml(panel.panels.value(1)->toolTip());
    QVERIFY2(doc.toPlainText().contains(QStringLiteral("<b>Mal</b>&amp;")), qPrintable(doc.toPlainText()));
    // The double spaces around the bar have to survive too, although HTML by default collapses a
    // run of spaces into one.
    QVERIFY(doc.toPlainText().contains(QStringLiteral("Wins: 0  |  Streak: 0")));
}

void TestStandings::panel_elides_long_names()
{
    TestWorld t;
    t.w().match->players = make_players({"You 30 0 0", QStringLiteral("Bartholomew").repeated(4) + " 30 0 0"});
    StandingsPanel panel(t.world);
    // At 240 pixels a name of 44 letters cannot fit. Showing the panel and running the events lets
    // the layout give the label its real width, on which the cut depends.
    panel.resize(240, 300);
    panel.show();
    t.w().frames->tick(1.0 / 60);
    QCoreApplication::processEvents();
    auto* name = qobject_cast<ElidingLabel*>(panel.name_labels.value(1));
    QVERIFY(name);
    // The label keeps the whole name; what it draws keeps the rank and ends
    // in an ellipsis inside the row.
    QCOMPARE(name->text(), QStringLiteral("#1 ") + QStringLiteral("BARTHOLOMEW").repeated(4));
    const QString shown = name->shown_text();
    QVERIFY2(shown.startsWith(QStringLiteral("#1 BARTH")) && shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // The drawn text is measured with the label's own font against the space inside it, since a
    // correct ellipsis could still run past the edge.
    QVERIFY(QFontMetrics(name->font()).horizontalAdvance(shown) <= name->contentsRect().width());
    // A short name is drawn whole.
    QCOMPARE(qobject_cast<ElidingLabel*>(panel.name_labels.value(0))->shown_text(), QStringLiteral("#1 YOU"));
}

void TestStandings::out_panel_follows_what_it_shows_data()
{
    QTest::addColumn<QString>("change");
    // An empty change makes apply do nothing but run the events, so this row checks that the kept
    // picture is right even when nothing has changed.
    QTest::newRow("drawn again") << "";
    // The remaining rows each change one thing that could leave a kept picture out of date: its
    // place, its size, its text or its font.
    QTest::newRow("moved up a row") << "move";
    QTest::newRow("made wider") << "wider";
    QTest::newRow("a new name") << "name";
    QTest::newRow("a larger name") << "font";
}

void TestStandings::out_panel_follows_what_it_shows()
{
    // An eliminated player's panel is drawn tinted from a kept picture:
    // after a change it must look as a panel drawn for the first time.
    QFETCH(QString, change);
    // Bo, id 2, is already out when the panel opens. His row is the last of four, below Cy, who is
    // still alive.
    const QStringList players{"You 30 0 0", "Ana 20 0 0", "Bo out 5", "Cy 12 0 0"};
    const auto apply = [&](TestWorld& t, StandingsPanel& panel) {
        if (change == QLatin1String("move")) {
            // Cy goes out in 6th place, below Bo: Bo's panel moves up.
            t.w().match->players[3]->take_damage(99);
            // The order goes from You, Ana, Cy, Bo to You, Ana, Bo, Cy, as 5th place ranks above
            // 6th. Bo moves from the fourth row to the third without any change to his own data.
            t.w().match->players[3]->placement = 6;
            emit t.w().bus->player_eliminated(t.w().match->players[3].get());
        } else if (change == QLatin1String("wider")) {
            panel.resize(300, 300);
        } else if (change == QLatin1String("name")) {
            panel.name_labels.value(2)->setText(QStringLiteral("#5 BOBBIE"));
        } else if (change == QLatin1String("font")) {
            QFont f = panel.name_labels.value(2)->font();
            // pixelSize is -1 for a font that was set in points, so adding 4 to it would give a
            // useless size; 18 is used then.
            f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() + 4 : 18);
            panel.name_labels.value(2)->setFont(f);
        }
        // Layout and repaint requests wait in the event queue. They must run here, or a later grab
        // could see the state before the change.
        QCoreApplication::processEvents();
    };
    const auto open = [&](TestWorld& t, StandingsPanel& panel) {
        t.w().match->players = make_players(players);
        panel.resize(240, 300);
        t.w().frames->tick(1.0 / 60);
        // Without the tint on Bo's row there would be no kept picture, and the comparison would
        // prove nothing.
        QVERIFY(panel.panels.value(2)->graphicsEffect());
    };
    // The two panels live in separate worlds, so eliminating Cy for one does not reach the other.
    // Each world is declared before its panel and therefore outlives it.
    TestWorld kept_world;
    StandingsPanel kept(kept_world.world);
    open(kept_world, kept);
    kept.show();
    QCoreApplication::processEvents();
    // The first grab draws the row and fills the kept picture, the second one draws from it. Only
    // then is the change made.
    kept.grab();
    kept.grab(); // the tinted picture is kept
    apply(kept_world, kept);
    // Drawn for the first time with the change made.
    TestWorld fresh_world;
    StandingsPanel fresh(fresh_world.world);
    open(fresh_world, fresh);
    // Here the change comes before the panel is first shown or grabbed, so no earlier picture can
    // influence the result.
    apply(fresh_world, fresh);
    fresh.show();
    QCoreApplication::processEvents();
    // Bo's panel, as each screen draws it: within the level or two by which
    // an outlined number drawn for the first time differs from its copy.
    const auto bo = [](StandingsPanel& panel) { return panel.grab().toImage().copy(panel.panels.value(2)->geometry()); };
    const QImage expected = bo(fresh);
    // The pictures are cut out by this geometry. If it differed, the crops would show different
    // areas and comparing their pixels would say little.
    QCOMPARE(kept.panels.value(2)->geometry(), fresh.panels.value(2)->geometry());
    QVERIFY(max_channel_difference(bo(kept), expected) <= 3);
    // The comparison is repeated because the first grab after the change may draw the row anew,
    // while the second can use what was kept from it. Both have to look right.
    QVERIFY(max_channel_difference(bo(kept), expected) <= 3);
}

// These tests create widgets and grab pictures of them, so they need the full application object
// that QTEST_MAIN sets up.
QTEST_MAIN(TestStandings)
#include "test_standings.moc"
