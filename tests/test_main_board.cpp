// The match screen widget: its named parts, and drops through real drag
// events on its zone widgets.

#include "match_test_fixture.h"
#include "ui/main_board.h"
#include "ui/minion_card_view.h"
#include "ui/zone_view.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestMainBoard : public QObject
{
    Q_OBJECT
private slots:
    void named_parts();
    void drop_from_shop_onto_board();
    void drop_on_sell_zone_and_refusals();
};

namespace {

struct Screen
{
    Screen()
    {
        t.w().sound = &sounds;
        t.w().database->store(default_catalogue());
        t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                     QVariantMap{{QStringLiteral("num_ai"), 1},
                                                 {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
        board = std::make_unique<MainBoard>(t.world);
        board->resize(1600, 900);
        board->open_match();
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    }
    ~Screen() { board.reset(); }

    // Drags `card` over `target` and drops it at `at`: enter, move, drop.
    bool drag_drop(Card* card, QWidget* target, QPoint at)
    {
        CardDragPayload mime(card);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    TestWorld t{91};
    RecordingSounds sounds;
    std::unique_ptr<MainBoard> board;
};

} // namespace

void TestMainBoard::named_parts()
{
    Screen s;
    QCOMPARE(s.board->objectName(), QStringLiteral("main_board"));
    for (const char* name : {"PlayerBoard", "HandArea", "SalvageYard", "OpponentBoard", "SellDropZone", "FightButton",
                             "RefreshButton", "FreezeButton", "UpgradeButton", "ScrapCount", "HealthLabel", "TierLabel",
                             "RoundLabel", "SellLabel", "EffectsLayer", "CardTooltip", "MenuButton"})
        QVERIFY2(s.board->findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(s.board->findChild<QLabel*>("ScrapCount")->text(), QStringLiteral("3/3"));
    QCOMPARE(s.board->findChild<QPushButton*>("FightButton")->text(), QStringLiteral("FIGHT! 0:35"));
    QCOMPARE(s.board->shop_view()->card_views().size(), 4);
    QVERIFY(!s.board->opponent_view()->isVisible());
}

void TestMainBoard::drop_from_shop_onto_board()
{
    Screen s;
    GameManager* gm = s.board->gm();
    Card* card = gm->shop_container->units().first();
    ZoneView* board_view = s.board->board_view();
    QVERIFY(s.drag_drop(card, board_view, QPoint(20, board_view->height() / 2)));
    QVERIFY(gm->player_board->contains(card));
    QCOMPARE(gm->current_scrap, 0);
    QCOMPARE(s.board->findChild<QLabel*>("ScrapCount")->text(), QStringLiteral("0/3"));
    QVERIFY(s.t.w().log.contains(QStringLiteral("[Buy] Bought ")));
    QVERIFY(s.t.w().log.contains(QStringLiteral("[Deploy] ")));
    QVERIFY(s.sounds.played.contains(QStringLiteral("buy")));
    // The board zone shows the card's face; the shop row no longer does.
    QVERIFY(qobject_cast<MinionCardView*>(board_view->view_for(card)));
    QVERIFY(!s.board->shop_view()->view_for(card));
    QCOMPARE(s.board->view_for(card), board_view->view_for(card));
    // A second buy with an empty wallet is refused at the accept test.
    Card* other = gm->shop_container->units().first();
    QVERIFY(!s.drag_drop(other, board_view, QPoint(20, 20)));
    QVERIFY(gm->shop_container->contains(other));
}

void TestMainBoard::drop_on_sell_zone_and_refusals()
{
    Screen s;
    GameManager* gm = s.board->gm();
    MinionCard* unit = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_100"), 1), gm->player_board);
    SellZoneView* sell = s.board->sell_view();
    // A shop card over the sell zone is refused and the label stays "SALVAGE".
    QVERIFY(!s.drag_drop(gm->shop_container->at(0), sell, QPoint(10, 10)));
    QCOMPARE(sell->sell_label()->text(), QStringLiteral("SALVAGE"));
    // Nothing is taken outside the shop phase.
    gm->current_state = GameState::COMBAT_PHASE;
    QVERIFY(!s.drag_drop(unit, sell, QPoint(10, 10)));
    gm->current_state = GameState::SHOP_PHASE;
    QVERIFY(s.drag_drop(unit, sell, QPoint(10, 10)));
    QVERIFY(!gm->player_board->contains(unit));
    QCOMPARE(gm->current_scrap, 4);
    QCOMPARE(sell->sell_label()->text(), QStringLiteral("SALVAGE"));
    // The shop row takes nothing.
    MinionCard* h = gm->spawn_card_in_container(unit_record(QStringLiteral("rig_101"), 1), gm->hand_area);
    QVERIFY(!s.drag_drop(h, s.board->shop_view(), QPoint(10, 10)));
}

QTEST_MAIN(TestMainBoard)
#include "test_main_board.moc"
