// The shop zones' rules: the accept table, the drop slots, the hand's fan
// and what each drop does (buy, deploy, reorder, cast, sell).

#include "core/cards/zone_rules.h"
#include "match_test_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace zone_rules;

// Checks the drop rules in two layers: accepts() names the action a drop would have, and drop()
// asks the same question again at release and carries it out. The match tests each build their own
// MatchFixture, move cards through drop() and read back zones, scrap, signals, sounds and log
// lines, so nothing leaks from one to the next. The fixture starts with 3 Scrap and a stocked
// shop, and several expected totals depend on that. The slot and fan functions are pure geometry
// and are tested with bare numbers.
class TestZones : public QObject
{
    Q_OBJECT
private slots:
    void accept_table_data();
    void accept_table();
    void nothing_is_taken_outside_the_shop_phase();
    void capacity_is_read_at_drop_time();
    void board_slot_data();
    void board_slot();
    void hand_slot_data();
    void hand_slot();
    void fan_layout_shape();
    void buy_onto_the_board();
    void buy_into_the_hand_then_deploy();
    void free_spell_with_an_empty_wallet();
    void reorder_on_the_board();
    void cast_board_wide_spell();
    void sell_by_drop();
};

namespace {

// The values go into the table as plain int, so the enums need no registration with Qt's meta-type
// system.
enum From { Shop, Hand, Board };
enum Target { ToHand, ToBoard, ToSell, ToShop };

// Gives the zone the dragged card starts in; a value other than Shop or Hand means the board.
Zone* zone_of(MatchFixture& m, int which)
{
    switch (which) {
    case Shop: return m.gm->shop_container;
    case Hand: return m.gm->hand_area;
    default: return m.gm->player_board;
    }
}

// Gives the zone under the drop; a value other than the first three means the shop.
Zone* target_of(MatchFixture& m, int which)
{
    switch (which) {
    case ToHand: return m.gm->hand_area;
    case ToBoard: return m.gm->player_board;
    case ToSell: return m.gm->scrap_heap;
    default: return m.gm->shop_container;
    }
}

} // namespace

// The rows sit on both sides of each limit: a unit costs 3, the spells here cost 2, and hand and
// board hold 7. Refusals for lack of room have 9 Scrap, so money cannot be the reason.
void TestZones::accept_table_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("spell");
    QTest::addColumn<QString>("spell_id");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("scrap");
    QTest::addColumn<int>("fill");  // cards already in the target
    QTest::addColumn<int>("action");
    // The dragged card is added to the 6 already there, so the hand is full at 7. Reordering still
    // passes, as it adds no card, and it costs nothing.
    QTest::newRow("hand reorder") << int(Hand) << false << "" << int(ToHand) << 0 << 6 << int(DropAction::HandReorder);
    // Exactly the price is enough; the next row has one Scrap less and is refused.
    QTest::newRow("hand buy unit") << int(Shop) << false << "" << int(ToHand) << 3 << 0 << int(DropAction::HandBuy);
    QTest::newRow("hand buy unit, poor") << int(Shop) << false << "" << int(ToHand) << 2 << 0 << int(DropAction::None);
    QTest::newRow("hand buy unit, full") << int(Shop) << false << "" << int(ToHand) << 9 << 7 << int(DropAction::None);
    QTest::newRow("hand buy spell") << int(Shop) << true << "spell_005" << int(ToHand) << 2 << 0 << int(DropAction::HandBuy);
    QTest::newRow("hand buy spell, poor") << int(Shop) << true << "spell_005" << int(ToHand) << 1 << 0 << int(DropAction::None);
    QTest::newRow("board unit back to hand") << int(Board) << false << "" << int(ToHand) << 9 << 0 << int(DropAction::None);
    // Casting from the hand works with 0 Scrap. The next rows show that a spell needing a target
    // is not taken by the board, and that a shop spell cannot be cast without going through the
    // hand.
    QTest::newRow("board cast") << int(Hand) << true << "spell_001" << int(ToBoard) << 0 << 0 << int(DropAction::BoardCast);
    QTest::newRow("board targeted spell") << int(Hand) << true << "spell_005" << int(ToBoard) << 9 << 0 << int(DropAction::None);
    QTest::newRow("board cast from shop") << int(Shop) << true << "spell_001" << int(ToBoard) << 9 << 0 << int(DropAction::None);
    QTest::newRow("board reorder, full") << int(Board) << false << "" << int(ToBoard) << 0 << 6 << int(DropAction::BoardReorder);
    // The unit takes the seventh and last place; with 7 already there, the next row refuses it.
    QTest::newRow("board play") << int(Hand) << false << "" << int(ToBoard) << 0 << 6 << int(DropAction::BoardPlay);
    QTest::newRow("board play, full") << int(Hand) << false << "" << int(ToBoard) << 0 << 7 << int(DropAction::None);
    QTest::newRow("board buy") << int(Shop) << false << "" << int(ToBoard) << 3 << 6 << int(DropAction::BoardBuy);
    QTest::newRow("board buy, full") << int(Shop) << false << "" << int(ToBoard) << 9 << 7 << int(DropAction::None);
    QTest::newRow("board buy, poor") << int(Shop) << false << "" << int(ToBoard) << 2 << 0 << int(DropAction::None);
    // Only a unit on the board can be sold; the rows after it refuse units from the hand and the
    // shop, and a spell.
    QTest::newRow("sell board unit") << int(Board) << false << "" << int(ToSell) << 0 << 0 << int(DropAction::Sell);
    QTest::newRow("sell hand unit") << int(Hand) << false << "" << int(ToSell) << 0 << 0 << int(DropAction::None);
    QTest::newRow("sell shop unit") << int(Shop) << false << "" << int(ToSell) << 0 << 0 << int(DropAction::None);
    QTest::newRow("sell spell") << int(Hand) << true << "spell_001" << int(ToSell) << 0 << 0 << int(DropAction::None);
    QTest::newRow("back to shop") << int(Hand) << false << "" << int(ToShop) << 9 << 0 << int(DropAction::None);
}

void TestZones::accept_table()
{
    QFETCH(int, from);
    QFETCH(bool, spell);
    QFETCH(QString, spell_id);
    QFETCH(int, target);
    QFETCH(int, scrap);
    QFETCH(int, fill);
    QFETCH(int, action);
    MatchFixture m;
    // Removes the fixture's own stock, so the shop holds only what the row puts there.
    m.gm->shop_container->clear();
    Zone* dest = target_of(m, target);
    for (int i = 0; i < fill; ++i)
        m.put(dest, unit_record(QStringLiteral("rig_100"), 1));
    // The two helpers return different card types, and the conditional needs a common one; casting
    // one side to Card* lets the other convert.
    Card* payload = spell ? static_cast<Card*>(m.put_spell(zone_of(m, from), spell_record(spell_id, 2)))
                          : m.put(zone_of(m, from), unit_record(QStringLiteral("rig_101"), 1));
    // Set after the cards are placed, so the row's amount is what accepts() sees.
    m.gm->current_scrap = scrap;
    QCOMPARE(int(accepts(m.gm.get(), dest, payload).action), action);
}

void TestZones::nothing_is_taken_outside_the_shop_phase()
{
    MatchFixture m;
    // Plenty of Scrap, so a refusal below can only come from the phase.
    m.gm->current_scrap = 10;
    Card* shop_unit = m.gm->shop_container->at(0);
    MinionCard* board_unit = m.put(m.gm->player_board, unit_record(QStringLiteral("rig_100"), 1));
    m.gm->current_state = GameState::COMBAT_PHASE;
    QVERIFY(!accepts(m.gm.get(), m.gm->player_board, shop_unit).accepted());
    QVERIFY(!accepts(m.gm.get(), m.gm->hand_area, shop_unit).accepted());
    QVERIFY(!accepts(m.gm.get(), m.gm->scrap_heap, board_unit).accepted());
    // drop() refuses by itself, even when the caller did not ask accepts() first, and leaves both
    // the Scrap and the shop untouched.
    QVERIFY(!drop(m.gm.get(), m.gm->player_board, shop_unit, 10, 700));
    QCOMPARE(m.gm->current_scrap, 10);
    QVERIFY(m.gm->shop_container->contains(shop_unit));
}

void TestZones::capacity_is_read_at_drop_time()
{
    MatchFixture m;
    m.gm->current_scrap = 10;
    Card* shop_unit = m.gm->shop_container->at(0);
    // The yes given here is not binding; drop() decides again from the board as it is at release.
    QVERIFY(accepts(m.gm.get(), m.gm->player_board, shop_unit).accepted());
    // The board filled up while the drag hovered: the drop is refused.
    for (int i = 0; i < 7; ++i)
        m.put(m.gm->player_board, unit_record(QStringLiteral("rig_100"), 1));
    QVERIFY(!drop(m.gm.get(), m.gm->player_board, shop_unit, 10, 700));
    QCOMPARE(m.gm->current_scrap, 10);
    QCOMPARE(m.gm->player_board->size(), 7);
}

// The board is cut into count equal slots and the result is kept within 0 to count - 1. With 700
// px and 7 units a slot is 100 px wide.
void TestZones::board_slot_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("slot");
    QTest::newRow("far left") << 0.0 << 700.0 << 7 << 0;
    // 700 / 100 would give slot 7, one past the end, so it is held at 6.
    QTest::newRow("far right") << 700.0 << 700.0 << 7 << 6;
    // A position right on a border belongs to the slot on its right; 99.9 in the next row still
    // falls in slot 0.
    QTest::newRow("a seventh") << 100.0 << 700.0 << 7 << 1;
    QTest::newRow("just under a seventh") << 99.9 << 700.0 << 7 << 0;
    QTest::newRow("single unit") << 650.0 << 700.0 << 1 << 0;
    QTest::newRow("left of the board") << -40.0 << 700.0 << 3 << 0;
    // A zone without a width must still give a valid slot; here it is the last of the four.
    QTest::newRow("no width") << 50.0 << 0.0 << 4 << 3;
    // With no units there is no slot count - 1, so the answer is 0 and not -1.
    QTest::newRow("no count") << 50.0 << 700.0 << 0 << 0;
}

void TestZones::board_slot()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(int, count);
    QFETCH(int, slot);
    QCOMPARE(zone_rules::board_slot(x, width, count), slot);
}

// Unlike the board, the hand also has a place after its last card, so the slot runs from 0 up to
// and including left: with 3 cards, 3 means append.
void TestZones::hand_slot_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("slot");
    QTest::newRow("empty hand") << 300.0 << 800.0 << 0 << 0;
    QTest::newRow("left of the fan") << 0.0 << 800.0 << 3 << 0;
    // The fan is centred: x0 = (800 - 308.616) / 2 = 245.692.
    QTest::newRow("right of the fan") << 800.0 << 800.0 << 3 << 3;
    // 3 cards: s = 72.072, T = 308.616, x0 = 245.692; centre of slot 1 = x0 + s.
    QTest::newRow("middle") << 245.692 + 72.072 << 800.0 << 3 << 1;
    // Even with no room at all the result must be a usable index for the 6 cards.
    QTest::newRow("squeezed, no width") << 10.0 << 0.0 << 6 << 0;
}

void TestZones::hand_slot()
{
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(int, left);
    QFETCH(int, slot);
    QCOMPARE(zone_rules::hand_slot(x, width, left), slot);
}

void TestZones::fan_layout_shape()
{
    const auto one = fan_layout(1, 800, 200);
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().rotation, 0.0);
    // The fourth argument is the index of the hovered card, here the rightmost.
    const auto five = fan_layout(5, 800, 200, 4);
    // The outermost left card sits 29.4 px below the middle one and leans left.
    QVERIFY(qAbs(five.at(0).y - five.at(2).y - 29.4) < 1e-9);
    // Cards turn 3 degrees per place away from the middle one: index 0 is two places left, so -6,
    // and index 1 is one place left, so -3.
    QCOMPARE(five.at(0).rotation, -6.0);
    QCOMPARE(five.at(1).rotation, -3.0);
    // The hovered card is lifted, upright, on top and full size.
    QCOMPARE(five.at(4).rotation, 0.0);
    QCOMPARE(five.at(4).scale, 1.0);
    QCOMPARE(five.at(4).z, 6);
    // The fan is symmetric, so the leftmost card's height is also where the hovered one would
    // rest; hovering raises it 25 px from there.
    QVERIFY(qAbs(five.at(4).y - (five.at(0).y - 25.0)) < 1e-9);
    // Seven cards in a narrow hand are squeezed inside it.
    const auto tight = fan_layout(7, 300, 200);
    // A 10 px margin is kept at both ends, and 1e-9 allows for rounding. At the 72.072 px step of
    // the three-card hand, seven cards would need over 432 px for the steps alone.
    QVERIFY(tight.last().x + CARD_WIDTH <= 300 - 10 + 1e-9);
    QVERIFY(tight.first().x >= 10 - 1e-9);
}

void TestZones::buy_onto_the_board()
{
    MatchFixture m;
    m.gm->shop_container->clear();
    MinionCard* u = m.put(m.gm->shop_container, unit_record(QStringLiteral("rig_100"), 1, QStringLiteral("Rigs"), 2, 3));
    // A unit already on the board makes the index check mean something: a drop at x = 0 must go in
    // front of it.
    m.put(m.gm->player_board, unit_record(QStringLiteral("rig_101"), 1));
    QSignalSpy purchased(m.t.w().bus, &SignalBus::unit_purchased);
    QSignalSpy deployed(m.t.w().bus, &SignalBus::unit_deployed);
    // Sounds and log lines from the setup are cleared, so the checks below see only the purchase.
    m.sounds.played.clear();
    m.log_lines.clear();
    QVERIFY(drop(m.gm.get(), m.gm->player_board, u, 0, 700));
    QCOMPARE(m.gm->player_board->index_of(u), 0);
    QCOMPARE(m.gm->current_scrap, 0);
    // Order matters: the Scrap is spent before the purchase sounds. Later sounds are left open.
    QCOMPARE(m.sounds.played.mid(0, 2), (QStringList{QStringLiteral("scrap_spend"), QStringLiteral("buy")}));
    QCOMPARE(purchased.count(), 1);
    QCOMPARE(deployed.count(), 1);
    const QString buy = QStringLiteral("[Buy] Bought RIG_100 (2/3 T1 Rigs) for 3 Scrap. (0 remaining)");
    const QString deploy = QStringLiteral("[Deploy] RIG_100 (2/3 T1 Rigs) deployed to board.");
    // A direct purchase puts only the [Buy] line in the combat log; the [Deploy] line goes to the
    // general output alone.
    QCOMPARE(m.log_lines, QStringList{buy});
    QVERIFY(m.out().contains(buy));
    QCOMPARE(m.out().last(), deploy);
    QCOMPARE(m.gm->hud.board_caption, QStringLiteral("─── BATTLEFIELD 2/7 ───"));
}

void TestZones::buy_into_the_hand_then_deploy()
{
    MatchFixture m;
    m.gm->shop_container->clear();
    MinionCard* u = m.put(m.gm->shop_container, unit_record(QStringLiteral("rig_100"), 1, QStringLiteral("Rigs"), 2, 3));
    QSignalSpy purchased(m.t.w().bus, &SignalBus::unit_purchased);
    QSignalSpy deployed(m.t.w().bus, &SignalBus::unit_deployed);
    m.log_lines.clear();
    // Buying into the hand takes the 3 Scrap but does not announce unit_purchased, and its log
    // line says "Unit" instead of the stats.
    QVERIFY(drop(m.gm.get(), m.gm->hand_area, u, 400, 800));
    QCOMPARE(m.gm->hand_area->index_of(u), 0);
    QCOMPARE(purchased.count(), 0);
    QCOMPARE(m.log_lines, QStringList{QStringLiteral("[Buy] Bought RIG_100 (Unit) for 3 Scrap. (0 remaining)")});
    // Deploying from the hand is free, and here the [Deploy] line does reach the combat log,
    // unlike in a direct purchase.
    QVERIFY(drop(m.gm.get(), m.gm->player_board, u, 350, 700));
    QCOMPARE(deployed.count(), 1);
    QCOMPARE(m.log_lines.last(), QStringLiteral("[Deploy] RIG_100 (2/3 T1 Rigs) deployed to board."));
    QCOMPARE(m.gm->current_scrap, 0);
}

void TestZones::free_spell_with_an_empty_wallet()
{
    MatchFixture m;
    SpellCard* s = m.put_spell(m.gm->shop_container, spell_record(QStringLiteral("spell_009"), 0));
    // A negative cost in the record reads as free too.
    SpellCard* odd = m.put_spell(m.gm->shop_container, spell_record(QStringLiteral("spell_011"), -4));
    // With 0 Scrap, only a price of 0 can pass.
    m.gm->current_scrap = 0;
    QVERIFY(drop(m.gm.get(), m.gm->hand_area, s, 0, 800));
    QCOMPARE(m.log_lines.last(), QStringLiteral("[Buy] Bought SPELL_009 (Spell) for 0 Scrap. (0 remaining)"));
    QVERIFY(drop(m.gm.get(), m.gm->hand_area, odd, 800, 800));
    // Subtracting the raw cost of -4 would have left 4 Scrap.
    QCOMPARE(m.gm->current_scrap, 0);
    // x = 800 lies right of the fan, so the card is appended after the one already in the hand.
    QCOMPARE(m.gm->hand_area->index_of(odd), 1);
}

void TestZones::reorder_on_the_board()
{
    MatchFixture m;
    QList<MinionCard*> units;
    for (int i = 0; i < 3; ++i)
        units << m.put(m.gm->player_board, unit_record(QStringLiteral("rig_10%1").arg(i), 1));
    QSignalSpy deployed(m.t.w().bus, &SignalBus::unit_deployed);
    m.log_lines.clear();
    // Three units on 700 px give slots of about 233 px; 650 is in the third, so the unit moves to
    // index 2 and the others shift left.
    QVERIFY(drop(m.gm.get(), m.gm->player_board, units.at(0), 650, 700));
    QCOMPARE(m.gm->player_board->index_of(units.at(0)), 2);
    QCOMPARE(m.gm->player_board->index_of(units.at(1)), 0);
    // Moving a unit that is already on the board must not count as a deployment, nor leave a log
    // line.
    QCOMPARE(deployed.count(), 0);
    QVERIFY(m.log_lines.isEmpty());
    // The hand reorders too.
    MinionCard* a = m.put(m.gm->hand_area, unit_record(QStringLiteral("rig_200"), 2));
    MinionCard* b = m.put(m.gm->hand_area, unit_record(QStringLiteral("rig_201"), 2));
    QVERIFY(drop(m.gm.get(), m.gm->hand_area, b, 0, 800));
    QCOMPARE(m.gm->hand_area->index_of(b), 0);
    QCOMPARE(m.gm->hand_area->index_of(a), 1);
}

void TestZones::cast_board_wide_spell()
{
    MatchFixture m;
    SpellCard* s = m.put_spell(m.gm->hand_area, spell_record(QStringLiteral("spell_001"), 1));
    // The drop position picks no target here; the spell is used up and leaves the hand.
    QVERIFY(drop(m.gm.get(), m.gm->player_board, s, 10, 700));
    QVERIFY(!m.gm->hand_area->contains(s));
    QCOMPARE(m.out().last(), QStringLiteral("[Cast] SPELL_001 cast on the board!"));
    QCOMPARE(m.log_lines.last(), m.out().last());
}

void TestZones::sell_by_drop()
{
    MatchFixture m;
    MinionCard* u = m.put(m.gm->player_board, unit_record(QStringLiteral("rig_100"), 1, QStringLiteral("Rigs"), 1, 2));
    QVERIFY(drop(m.gm.get(), m.gm->scrap_heap, u, 10, 100));
    QVERIFY(!m.gm->player_board->contains(u));
    // The starting 3 Scrap plus 1 for the sale.
    QCOMPARE(m.gm->current_scrap, 4);
    // The unit is no longer on the board, so a second drop of it is refused and pays nothing.
    QVERIFY(!drop(m.gm.get(), m.gm->scrap_heap, u, 10, 100));
    QCOMPARE(m.gm->current_scrap, 4);
}

QTEST_GUILESS_MAIN(TestZones)
#include "test_zones.moc"
