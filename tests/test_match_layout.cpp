// The match screen at every window size and UI scale: a full shop, board
// and hand lie whole inside the window, no two zones overlap, the combat log
// and the right bar cover no slot, the eight standings fit their panel, and
// the settings overlay stays above everything whatever is toggled.

#include "match_test_fixture.h"
#include "ui/match/main_board.h"
#include "ui/match/atmosphere.h"
#include "ui/match/combat_log.h"
#include "ui/match/match_layout.h"
#include "ui/match/zone_view.h"
#include "ui/cards/minion_card_view.h"
#include "ui/cards/spell_card_view.h"
#include "ui/screens/settings_screen.h"
#include "ui/ui_scale.h"
#include "core/cards/spell_card.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "support/fake_platform.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class TestMatchLayout : public QObject
{
    Q_OBJECT
private slots:
    void whole_cards_and_clear_zones_data();
    void whole_cards_and_clear_zones();
    void ui_scale_is_the_window_content_scale();
    void settings_overlay_stays_on_top();
};

namespace {

// A screen with eight players, eight cards in the shop (six units, two
// spells), seven on the board and seven in the hand (five units, two spells).
struct FullScreen
{
    // `phone`: on an Android phone with 40 px taken at its edges; `sandbox`:
    // a sandbox card set is loaded, so the strip across the top shows.
    explicit FullScreen(QSize window, bool phone = false, bool sandbox = false)
    {
        if (phone) {
            os.platform = QStringLiteral("Android");
            os.screen = window;
            os.safe = QRect(QPoint(40, 40), window - QSize(80, 80));
            t.w().phone_facts = &os;
        }
        t.w().sound = &sounds;
        t.w().database->store(default_catalogue());
        if (sandbox) // a sandbox card set: the strip across the top shows
            t.w().database->sandbox_session_id = QStringLiteral("s1");
        t.w().match->metadata.insert(QStringLiteral("custom_config"),
                                     QVariantMap{{QStringLiteral("num_ai"), 7},
                                                 {QStringLiteral("factions"), QStringList{QStringLiteral("Rigs")}}});
        board = std::make_unique<MainBoard>(t.world);
        board->resize(window);
        board->open_match();
        GameManager* gm = board->gm();
        while (!gm->shop_container->cards().isEmpty())
            gm->shop_container->remove_and_free(gm->shop_container->cards().first());
        for (int i = 0; i < 6; ++i)
            gm->spawn_card_in_container(unit_record(QStringLiteral("rig_6%1").arg(i, 2, 10, QLatin1Char('0')), 6),
                                        gm->shop_container);
        for (int i = 0; i < 7; ++i)
            gm->spawn_card_in_container(unit_record(QStringLiteral("rig_5%1").arg(i, 2, 10, QLatin1Char('0')), 5),
                                        gm->player_board);
        for (int i = 0; i < 5; ++i)
            gm->spawn_card_in_container(unit_record(QStringLiteral("rig_4%1").arg(i, 2, 10, QLatin1Char('0')), 4),
                                        gm->hand_area);
        for (Zone* zone : {gm->shop_container, gm->hand_area})
            for (int i = 0; i < 2; ++i) {
                auto* spell = new SpellCard;
                spell->setup_from_data(spell_record(QStringLiteral("spell_00%1").arg(i + 1), 1));
                scale_new_card(gm, spell);
                zone->insert(spell);
            }
        gm->update_ui();
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board.get()));
        // The standings are built one frame after the screen opens.
        t.w().frames->tick(1.0 / 60.0);
        QTest::qWait(50);
    }
    ~FullScreen()
    {
        board.reset();
        t.w().phone_facts = nullptr;
    }

    QRect rect_of(const QWidget* w) const { return QRect(w->mapTo(board.get(), QPoint(0, 0)), w->size()); }
    // A card's face: its widget without the room a unit or a spell keeps
    // around it.
    QRect face_of(const QWidget* w) const
    {
        const int m = qobject_cast<const MinionCardView*>(w)  ? MinionCardView::MARGIN
                      : qobject_cast<const SpellCardView*>(w) ? SpellCardView::MARGIN
                                                              : 0;
        return rect_of(w).adjusted(m, m, -m, -m);
    }

    TestWorld t{93};
    FakePlatform os;
    RecordingSounds sounds;
    std::unique_ptr<MainBoard> board;
};

// The screen checked in the shop phase, then with the opponent's board shown.
void check_screen(FullScreen& s)
{
    MainBoard* b = s.board.get();
    const QRect window = b->rect();
    struct Row
    {
        ZoneView* view;
        int count;
    };
    for (const Row& row : {Row{b->shop_view(), 8}, Row{b->board_view(), 7}, Row{b->hand_view(), 7}}) {
        const QList<QWidget*> cards = row.view->card_views();
        QCOMPARE(cards.size(), row.count);
        for (int i = 0; i < cards.size(); ++i) {
            const QRect face = s.face_of(cards.at(i));
            QVERIFY2(window.contains(face), qPrintable(QStringLiteral("%1 card %2 at %3,%4 %5x%6")
                                                           .arg(row.view->objectName())
                                                           .arg(i)
                                                           .arg(face.x())
                                                           .arg(face.y())
                                                           .arg(face.width())
                                                           .arg(face.height())));
            // In a row no card hides a neighbour (the hand is a fan: its
            // cards overlap by design).
            if (row.view != b->hand_view() && i > 0)
                QVERIFY(!face.intersects(s.face_of(cards.at(i - 1))));
        }
    }
    // The zones and the right bar lie apart.
    auto* bar = b->findChild<QWidget*>(QStringLiteral("RightBar"));
    const QList<QRect> zones = {s.rect_of(b->shop_view()), s.rect_of(b->board_view()), s.rect_of(b->hand_view()),
                                s.rect_of(bar)};
    for (int i = 0; i < zones.size(); ++i) {
        QVERIFY(window.contains(zones.at(i)));
        for (int j = i + 1; j < zones.size(); ++j)
            QVERIFY2(!zones.at(i).intersects(zones.at(j)), qPrintable(QStringLiteral("zones %1 and %2").arg(i).arg(j)));
    }
    // The combat log, collapsed and open, covers no slot and no card of the
    // rows; the rows make room when it opens.
    auto* log = b->findChild<CombatLog*>(QStringLiteral("CombatLog"));
    auto* frames = b->findChild<SlotFrames*>(QStringLiteral("PlayerBoardSlots"));
    // A full board stands in its slot frames, a card in each.
    const QList<QRectF> board_slots = frames->frame_rects();
    const QList<QWidget*> board_cards = b->board_view()->card_views();
    QCOMPARE(board_slots.size(), board_cards.size());
    for (int i = 0; i < board_slots.size(); ++i) {
        const QRectF slot = board_slots.at(i).translated(frames->mapTo(b, QPoint(0, 0)));
        const QRect face = s.face_of(board_cards.at(i));
        QVERIFY2(slot.adjusted(-2, -2, 2, 2).contains(QRectF(face)),
                 qPrintable(QStringLiteral("card %1 at %2..%3, slot %4..%5")
                                .arg(i)
                                .arg(face.left())
                                .arg(face.right())
                                .arg(slot.left())
                                .arg(slot.right())));
    }
    for (bool collapsed : {true, false, true}) {
        log->set_collapsed(collapsed);
        const QRect panel = s.rect_of(log);
        for (const QRectF& slot : frames->frame_rects())
            QVERIFY(!panel.intersects(QRectF(slot.translated(frames->mapTo(b, QPoint(0, 0)))).toAlignedRect()));
        for (ZoneView* v : {b->shop_view(), b->board_view(), b->hand_view()})
            for (QWidget* card : v->card_views())
                QVERIFY(!panel.intersects(s.face_of(card)));
        QVERIFY(!panel.intersects(s.rect_of(bar)));
    }
    // All eight standings inside their panel, without a scroll bar.
    auto* scroll = b->findChild<QScrollArea*>(QStringLiteral("ScoreboardScroll"));
    const QList<QWidget*> rows = scroll->findChildren<QWidget*>(QStringLiteral("StandingPanel"));
    QCOMPARE(rows.size(), 8);
    QTRY_VERIFY_WITH_TIMEOUT(!scroll->verticalScrollBar()->isVisible(), 500);
    QVERIFY2(scroll->verticalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("viewport %1, list %2 (min %3)")
                            .arg(scroll->viewport()->height())
                            .arg(scroll->widget()->height())
                            .arg(scroll->widget()->minimumSizeHint().height())));
    const QRect viewport = s.rect_of(scroll->viewport());
    for (QWidget* row : rows)
        QVERIFY2(viewport.contains(s.rect_of(row)), qPrintable(row->property("player_id").toString()));
}

} // namespace

void TestMatchLayout::whole_cards_and_clear_zones_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("sandbox");
    QTest::newRow("1280x720") << QSize(1280, 720) << 1.0 << false << false;
    QTest::newRow("1600x900") << QSize(1600, 900) << 1.0 << false << false;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 1.0 << false << false;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 1.0 << false << false;
    QTest::newRow("1600x900 at UI scale 1.25") << QSize(1600, 900) << 1.25 << false << false;
    QTest::newRow("1920x1080 at UI scale 1.5") << QSize(1920, 1080) << 1.5 << false << false;
    QTest::newRow("3840x2160 at UI scale 1.5") << QSize(3840, 2160) << 1.5 << false << false;
    QTest::newRow("phone layout at 1280x720") << QSize(1280, 720) << 1.0 << true << false;
    QTest::newRow("phone layout at 1920x1080") << QSize(1920, 1080) << 1.0 << true << false;
    QTest::newRow("1280x720 with the sandbox strip") << QSize(1280, 720) << 1.0 << false << true;
    QTest::newRow("1920x1080 with the sandbox strip") << QSize(1920, 1080) << 1.0 << false << true;
}

void TestMatchLayout::whole_cards_and_clear_zones()
{
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QFETCH(bool, phone);
    QFETCH(bool, sandbox);
    FullScreen s(window, phone, sandbox);
    QCOMPARE(s.board->gm()->mobile_layout->is_mobile(), phone);
    ui_scale::apply(s.board.get(), scale);
    QTest::qWait(20);
    QCOMPARE(s.board->size(), QSize(qRound(window.width() / scale), qRound(window.height() / scale)));
    check_screen(s);
    // The shop's caption stands clear of the sandbox strip.
    QWidget* strip = s.board->findChild<QWidget*>(QStringLiteral("SandboxBanner"));
    QCOMPARE(bool(strip), sandbox);
    if (strip) {
        auto* caption = s.board->findChild<QWidget*>(QStringLiteral("TopRow"))->findChild<QLabel*>(QStringLiteral("ZoneLabel"));
        QVERIFY(s.rect_of(caption).top() > s.rect_of(strip).bottom());
    }
    // The opponent's full board in the top row instead of the shop.
    GameManager* gm = s.board->gm();
    for (int i = 0; i < 7; ++i)
        gm->spawn_card_in_container(unit_record(QStringLiteral("rig_3%1").arg(i, 2, 10, QLatin1Char('0')), 3),
                                    gm->opponent_board);
    s.board->opponent_view()->show();
    QTest::qWait(20);
    for (QWidget* card : s.board->opponent_view()->card_views()) {
        QVERIFY(s.board->rect().contains(s.face_of(card)));
        QVERIFY(!s.face_of(card).intersects(s.rect_of(s.board->board_view())));
    }
    ui_scale::apply(s.board.get(), 1.0);
}

void TestMatchLayout::ui_scale_is_the_window_content_scale()
{
    FullScreen s(QSize(1600, 900));
    const double face = s.board->layout().card_height;
    QCOMPARE(face, match_layout::FACE_HEIGHT);
    // 1.25: the window keeps its 1600x900 pixels, the screen lays out in
    // 1280x720 and every part is drawn a quarter larger.
    QVERIFY(ui_scale::apply(s.board.get(), 1.25));
    QTest::qWait(20);
    QCOMPARE(s.board->size(), QSize(1280, 720));
    QCOMPARE(s.board->devicePixelRatioF(), 1.25);
    QCOMPARE(s.board->grab().size(), QSize(1600, 900));
    QCOMPARE(s.board->layout().card_height, match_layout::compute({QSize(1280, 720)}).card_height);
    // Back to 1.0, live.
    ui_scale::apply(s.board.get(), 1.0);
    QTest::qWait(20);
    QCOMPARE(s.board->size(), QSize(1600, 900));
    QCOMPARE(s.board->devicePixelRatioF(), 1.0);
    QCOMPARE(s.board->layout().card_height, face);
}

void TestMatchLayout::settings_overlay_stays_on_top()
{
    FullScreen s(QSize(1600, 900));
    MainBoard* b = s.board.get();
    QVERIFY(b->open_settings_overlay());
    auto* overlay = b->findChild<SettingsScreen*>();
    QVERIFY(overlay);
    // Whatever the match screen raises meanwhile stays under the overlay.
    b->gm()->_enable_crt_overlay();
    b->findChild<CombatLog*>(QStringLiteral("CombatLog"))->set_collapsed(false);
    b->show_targeting_prompt(QStringLiteral("Choose a unit"));
    b->resize(1280, 720);
    QTest::qWait(20);
    QCOMPARE(overlay->geometry(), b->rect());
    const QList<QWidget*> stack = b->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : stack)
        if (w != overlay && w->isVisible() && !w->inherits("GlitchTransition"))
            QVERIFY2(stack.indexOf(w) < stack.indexOf(overlay), qPrintable(w->objectName()));
    // The Chat button's place reaches the overlay, not the button.
    auto* toggle = b->findChild<CombatLog*>(QStringLiteral("CombatLog"))->findChild<QPushButton*>();
    QWidget* hit = b->childAt(toggle->mapTo(b, toggle->rect().center()));
    QVERIFY(hit == overlay || overlay->isAncestorOf(hit));
}

QTEST_MAIN(TestMatchLayout)
#include "test_match_layout.moc"
