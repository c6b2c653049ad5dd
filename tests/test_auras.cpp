// Aura recalculation by card id and the card tooltip: texts, placement,
// the boot delay, pinning.

#include "core/cards/auras.h"
#include "match_test_fixture.h"

#include <QPointer>
#include <QTest>

// Each test sets up its own MatchFixture and works through its game manager. Aura tests place
// units, recalculate and read the bonuses off the units. Tooltip tests move time on with tick and
// read the presenter's recorded calls, which they clear first so that earlier calls do not count.
class TestAuras : public QObject
{
    Q_OBJECT
private slots:
    void auras_data();
    void auras();
    void recalculation_is_idempotent_and_undoes_removed_auras();
    void tooltip_texts_data();
    void tooltip_texts();
    void tooltip_position_data();
    void tooltip_position();
    void tooltip_delay_and_pin();
    void pinned_tooltip_is_hidden_at_combat_start();
};


void TestAuras::auras_data()
{
    // In "parish_001*+@The Parish" the star adds the Aura keyword, the plus sets the vip mark and
    // the text after @ is the faction, which is Rigs when left out. Expected lists hold one value
    // per unit, in board order.
    QTest::addColumn<QStringList>("board");  // id[*aura][+vip][@faction]
    QTest::addColumn<QList<int>>("attack");  // aura attack bonus per unit
    QTest::addColumn<QList<int>>("health");
    QTest::addColumn<QList<int>>("reduction");
    // Both neighbours get +2 attack and the source gets nothing.
    QTest::newRow("amp_004 middle") << QStringList{"rig_1", "amp_004*", "rig_2"} << QList<int>{2, 0, 2}
                                    << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("amp_004 left edge") << QStringList{"amp_004*", "rig_1", "rig_2"} << QList<int>{0, 2, 0}
                                       << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    // With amp_016 on the board the +2 reaches all other units, amp_016 included, but still not
    // the source.
    QTest::newRow("amp_016 makes it global") << QStringList{"amp_004*", "rig_1", "rig_2", "amp_016"}
                                             << QList<int>{0, 2, 2, 2} << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0};
    // The leftmost unit gets +3 attack and the rightmost +3 health. Here amp_016 changes nothing.
    QTest::newRow("amp_007 ends only, even global") << QStringList{"rig_1", "amp_007*", "rig_2", "amp_016"}
                                                    << QList<int>{3, 0, 0, 0} << QList<int>{0, 0, 0, 3}
                                                    << QList<int>{0, 0, 0, 0};
    // As the leftmost unit, the source does not give itself the attack; the right end still gets
    // its health.
    QTest::newRow("amp_007 at the left edge") << QStringList{"amp_007*", "rig_1", "rig_2"} << QList<int>{0, 0, 0}
                                              << QList<int>{0, 0, 3} << QList<int>{0, 0, 0};
    // Equal auras add up: the middle unit gets 1 from each side, 2 in all.
    QTest::newRow("two amp_001") << QStringList{"amp_001*", "rig_1", "amp_001*"} << QList<int>{0, 0, 0}
                                 << QList<int>{0, 0, 0} << QList<int>{0, 2, 0};
    // Only the tokens gain, +2/+1 from each of two sources, which makes +4/+2.
    QTest::newRow("swarm_012 twice") << QStringList{"token_003", "swarm_012*", "rig_1", "swarm_012*", "token_004"}
                                     << QList<int>{4, 0, 0, 0, 4} << QList<int>{2, 0, 0, 0, 2}
                                     << QList<int>{0, 0, 0, 0, 0};
    // Reaches a unit that is not next to it, but only one of The Pack; rig_1 stays as it was.
    QTest::newRow("feral_008 whole board") << QStringList{"feral_008*@The Pack", "rig_1", "feral_002@The Pack"}
                                           << QList<int>{0, 0, 1} << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("neutral_013") << QStringList{"neutral_013*@Neutral", "neutral_001@Neutral", "rig_1"}
                                 << QList<int>{0, 2, 0} << QList<int>{0, 2, 0} << QList<int>{0, 0, 0};
    // The mark gives both neighbours +1/+1.
    QTest::newRow("vip mark on a parish unit") << QStringList{"rig_1", "parish_001*+@The Parish", "rig_2"}
                                               << QList<int>{1, 0, 1} << QList<int>{1, 0, 1} << QList<int>{0, 0, 0};
    // The mark adds to the unit's own aura: 2 + 1 = 3 attack, and 1 health from the mark alone.
    QTest::newRow("amp_004 with the mark") << QStringList{"amp_004*+", "rig_1"} << QList<int>{0, 3}
                                           << QList<int>{0, 1} << QList<int>{0, 0};
    // An Aura keyword on an id without a rule must be harmless.
    QTest::newRow("unknown aura") << QStringList{"rig_1", "rig_9*", "rig_2"} << QList<int>{0, 0, 0}
                                  << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
}

void TestAuras::auras()
{
    QFETCH(QStringList, board);
    QFETCH(QList<int>, attack);
    QFETCH(QList<int>, health);
    QFETCH(QList<int>, reduction);
    MatchFixture m;
    QList<MinionCard*> units;
    // Taken by value because the markers are stripped off it step by step.
    for (QString spec : board) {
        QString faction = QStringLiteral("Rigs");
        // The faction has to go first, as the checks for + and * look at the end of the text.
        if (const int at = spec.indexOf('@'); at >= 0) {
            faction = spec.mid(at + 1);
            spec = spec.left(at);
        }
        const bool vip = spec.endsWith('+');
        spec.remove('+');
        const bool aura = spec.endsWith('*');
        spec.remove('*');
        MinionCard* u = m.put(m.gm->player_board,
                              unit_record(spec, 1, faction, 1, 1, aura ? QStringList{"Aura"} : QStringList{}));
        if (vip)
            u->set_marker(QStringLiteral("vip_aura"));
        units << u;
    }
    // Called once the board is complete, because the result depends on neighbours and ends.
    m.gm->recalculate_auras(m.gm->player_board);
    for (int i = 0; i < units.size(); ++i) {
        QCOMPARE(units.at(i)->aura_attack_bonus, attack.at(i));
        QCOMPARE(units.at(i)->aura_health_bonus, health.at(i));
        // Each unit starts at 1/1, so the current attack is 1 plus the bonus.
        QCOMPARE(units.at(i)->current_attack, 1 + attack.at(i));
        QCOMPARE(units.at(i)->damage_reduction, reduction.at(i));
    }
}

void TestAuras::recalculation_is_idempotent_and_undoes_removed_auras()
{
    MatchFixture m;
    MinionCard* a = m.put(m.gm->player_board, unit_record("rig_1", 1, "Rigs", 1, 1));
    MinionCard* g = m.put(m.gm->player_board, unit_record("amp_005", 1, "Rigs", 1, 1, {"Aura"}));
    MinionCard* imm = m.put(m.gm->player_board, unit_record("amp_015", 1, "Rigs", 1, 1, {"Aura"}));
    MinionCard* end = m.put(m.gm->player_board, unit_record("amp_007", 1, "Rigs", 1, 1, {"Aura"}));
    Q_UNUSED(end);
    m.gm->recalculate_auras(m.gm->player_board);
    // The second call is the point of the test: if bonuses piled up, the attack checked below
    // would be 7 instead of 4.
    m.gm->recalculate_auras(m.gm->player_board);
    // The board is rig_1, amp_005, amp_015, amp_007. Both neighbours of amp_005 show the guard
    // flag, and amp_005 itself is immune beside amp_015.
    QVERIFY(a->has_aura_guard);
    QVERIFY(g->is_immune);
    QVERIFY(imm->has_aura_guard);
    QCOMPARE(a->current_attack, 4); // amp_007 gives the leftmost +3
    // Removing amp_007 takes its +3 away with it.
    m.gm->player_board->remove_and_free(end);
    m.gm->recalculate_auras(m.gm->player_board);
    QCOMPARE(a->current_attack, 1);
    QCOMPARE(a->current_health, 1);
    // A unit whose health came from an aura alone loses it.
    MinionCard* h = m.put(m.gm->player_board, unit_record("rig_2", 1, "Rigs", 1, 1));
    MinionCard* e2 = m.put(m.gm->player_board, unit_record("amp_007", 1, "Rigs", 1, 1, {"Aura"}));
    // Moving the source to the front leaves rig_2 at the right end, where it gains +3 health: 1 +
    // 3 = 4.
    m.gm->player_board->move(e2, 0);
    m.gm->recalculate_auras(m.gm->player_board);
    QCOMPARE(h->current_health, 4);
    m.gm->player_board->remove_and_free(e2);
    m.gm->recalculate_auras(m.gm->player_board);
    QCOMPARE(h->current_health, 1);
}

void TestAuras::tooltip_texts_data()
{
    // Spell rows ignore the keywords and unit rows ignore the cost. The stats, lines and
    // ability_shown columns hold the expected output.
    QTest::addColumn<bool>("spell");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("ability");
    QTest::addColumn<QString>("stats");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("ability_shown");
    // Guard has an explanation and Sticky has none, so the second line ends after the name.
    QTest::newRow("unit with keywords")
        << false << QStringList{"Guard", "Sticky"} << 0 << "Hits hard." << "T3 · RIGS · 2/5"
        << QStringList{"<b><font color=\"#d4a54a\">Guard</font></b> <font color=\"#c9bfae\">· Must be attacked first</font>",
                       "<b><font color=\"#d4a54a\">Sticky</font></b>"}
        << "Hits hard.";
    // An empty ability text is replaced by a placeholder, and no keyword lines are expected.
    QTest::newRow("unit without ability") << false << QStringList{} << 0 << "" << "T3 · RIGS · 2/5" << QStringList{}
                                          << "(No ability)";
    QTest::newRow("free spell") << true << QStringList{} << 0 << "Boom." << "CURIO · FREE" << QStringList{} << "Boom.";
    QTest::newRow("priced spell") << true << QStringList{} << 2 << "Boom." << "CURIO · 2 SCRAP" << QStringList{} << "Boom.";
    // The lines are rich text, so a keyword containing tags has to appear literally and not as
    // formatting.
    QTest::newRow("markup in a keyword is escaped")
        << false << QStringList{"<i>x</i>"} << 0 << "a" << "T3 · RIGS · 2/5"
        << QStringList{"<b><font color=\"#d4a54a\">&lt;i&gt;x&lt;/i&gt;</font></b>"} << "a";
}

void TestAuras::tooltip_texts()
{
    QFETCH(bool, spell);
    QFETCH(QStringList, keywords);
    QFETCH(int, cost);
    QFETCH(QString, ability);
    QFETCH(QString, stats);
    QFETCH(QStringList, lines);
    QFETCH(QString, ability_shown);
    MatchFixture m;
    Card* card = nullptr;
    if (spell) {
        CardRecord r = spell_record("spell_004", cost);
        r.insert("ability_text", ability);
        card = m.put_spell(m.gm->hand_area, r);
    } else {
        // Tier 3 with 2 attack and 5 health is what the stats line shows as "T3 · RIGS · 2/5".
        CardRecord r = unit_record("rig_300", 3, "Rigs", 2, 5, keywords);
        r.insert("ability_text", ability);
        card = m.put(m.gm->hand_area, r);
    }
    const tooltip::Content c = tooltip::content_for(card);
    QVERIFY(c.valid);
    QCOMPARE(c.stats, stats);
    QCOMPARE(c.keyword_lines, lines);
    QCOMPARE(c.show_keywords, !lines.isEmpty());
    QCOMPARE(c.ability, ability_shown);
    // Hovering nothing is allowed: a null card gives content marked as not valid.
    QVERIFY(!tooltip::content_for(nullptr).valid);
}

void TestAuras::tooltip_position_data()
{
    QTest::addColumn<QRectF>("card");
    QTest::addColumn<double>("view_width");
    QTest::addColumn<QPointF>("at");
    // The card's centre is 550 and the tooltip starts at 410, half of a 280 width to the left. Its
    // height of 120 plus a gap of 8 puts it at 272.
    QTest::newRow("above") << QRectF(500, 400, 100, 140) << 1280.0 << QPointF(410, 400 - 120 - 8);
    // Centring would give 50 - 140 = -90, so the left margin of 4 applies.
    QTest::newRow("clamped left") << QRectF(0, 400, 100, 140) << 1280.0 << QPointF(4, 272);
    // Centring would give 1100, but the right edge must stay 4 inside the view: 1280 - 280 - 4 =
    // 996.
    QTest::newRow("clamped right") << QRectF(1200, 400, 80, 140) << 1280.0 << QPointF(996, 272);
    // Above the card would be 50 - 128 = -78, off the view, so it goes below: 50 + 140 + 8 = 198.
    QTest::newRow("below near the top") << QRectF(500, 50, 100, 140) << 1280.0 << QPointF(410, 198);
}

void TestAuras::tooltip_position()
{
    QFETCH(QRectF, card);
    QFETCH(double, view_width);
    QFETCH(QPointF, at);
    QCOMPARE(tooltip::position_for(card, view_width, 120), at);
}

void TestAuras::tooltip_delay_and_pin()
{
    MatchFixture m;
    MinionCard* a = m.put(m.gm->hand_area, unit_record("rig_300", 3));
    MinionCard* b = m.put(m.gm->hand_area, unit_record("rig_301", 3));
    m.tick(16);
    // Drops calls made during setup, so that only hover effects are examined.
    m.presenter.calls.clear();
    // A second hover inside the delay: only the second card shows.
    m.gm->show_card_tooltip(a);
    m.tick(100);
    m.gm->show_card_tooltip(b);
    m.tick(100);
    // 200 have passed since the first hover, so its tooltip would have shown by now if the second
    // had not replaced it.
    QVERIFY(!m.presenter.calls.contains("tooltip:RIG_300"));
    m.tick(60);
    // The second card shows once its own delay has run, counted from its own hover, and it shows
    // exactly once.
    QCOMPARE(m.presenter.calls.filter("tooltip:RIG").join(","), QStringLiteral("tooltip:RIG_301"));
    // Shift pins: hiding does nothing until Escape.
    QVERIFY(!m.gm->handle_unconsumed_key(Qt::Key_Shift, false));
    m.presenter.calls.clear();
    m.gm->hide_card_tooltip();
    QVERIFY(m.presenter.calls.isEmpty());
    QVERIFY(!m.gm->handle_unconsumed_key(Qt::Key_Escape, true)); // repeats are ignored
    QVERIFY(m.gm->handle_unconsumed_key(Qt::Key_Escape, false));
    // Escape unpins and hides in one step, with a single call to the presenter.
    QCOMPARE(m.presenter.calls, QStringList{"tooltip:hide"});
    // Shift with no tooltip shown pins nothing.
    QVERIFY(!m.gm->handle_unconsumed_key(Qt::Key_Shift, false));
    QVERIFY(!m.gm->_tooltip_pinned);
}

// A tooltip pinned during the countdown is hidden when the fight starts,
// and nothing is left pointing at the card once the board is rebuilt.
void TestAuras::pinned_tooltip_is_hidden_at_combat_start()
{
    MatchFixture m({{QStringLiteral("num_ai"), 1}});
    // A QPointer turns null when the card is destroyed, which lets the end of the test prove that
    // the board was rebuilt.
    QPointer<MinionCard> a = m.put(m.gm->player_board, unit_record("rig_300", 3));
    m.tick(16);
    m.gm->_on_fight_button_pressed();
    m.gm->show_card_tooltip(a);
    // Long enough for the hover delay to pass, while the countdown is still running. Shift needs a
    // visible tooltip to pin.
    m.tick(200);
    QVERIFY(m.gm->_tooltip_visible);
    QVERIFY(!m.gm->handle_unconsumed_key(Qt::Key_Shift, false));
    QVERIFY(m.gm->_tooltip_pinned);
    m.presenter.calls.clear();
    m.tick(1'000);
    QVERIFY(m.gm->combat_countdown_active); // still counting down: the pin holds
    QVERIFY(!m.presenter.calls.contains("tooltip:hide"));
    m.tick(1'000);
    m.tick(1'000);
    QVERIFY(!m.gm->combat_countdown_active);
    // The start of combat overrides the pin, although an ordinary hide request would be ignored
    // while pinned.
    QVERIFY(m.presenter.calls.contains("tooltip:hide"));
    QVERIFY(!m.gm->_tooltip_pinned);
    QVERIFY(!m.gm->_tooltip_visible);
    // The instant pacer plays the fight; its end waits a few frames.
    for (int i = 0; i < 20 && m.gm->current_state != GameState::SHOP_PHASE; ++i)
        m.tick(16);
    QCOMPARE(m.gm->current_state, GameState::SHOP_PHASE);
    QVERIFY(a.isNull());
    // A pending card left behind here would refer to a unit that no longer exists.
    QVERIFY(m.gm->_tooltip_pending_card.isNull());
    // The last tooltip call is still a hide, so nothing reappeared during the fight or the
    // rebuild.
    QCOMPARE(m.presenter.calls.filter("tooltip:").last(), QStringLiteral("tooltip:hide"));
    // Shift now pins nothing: no tooltip is shown.
    QVERIFY(!m.gm->handle_unconsumed_key(Qt::Key_Shift, false));
    QVERIFY(!m.gm->_tooltip_pinned);
}

QTEST_GUILESS_MAIN(TestAuras)
#include "test_auras.moc"
