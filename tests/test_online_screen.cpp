// The online parts of the match screen: texts from the server and other
// players stay plain text, elimination toasts that show at once stand one
// under the other, a skipped combat's toasts are cleared, and the sandbox
// strip spans the screen; the game over and the round banner wait for the
// title card that plays over them.
#include "online_test_fixture.h"
#include "support/manual_animation_clock.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/effects_kit.h"
#include "ui/match/main_board.h"
#include "ui/match/online_overlays.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestOnlineScreen : public QObject
{
    Q_OBJECT
private slots:
    void texts_stay_plain();
    void elimination_toasts_stack_and_leave();
    void sandbox_strip_and_replays_button();
    void game_over_follows_its_title_card();
    void round_banner_follows_the_title_card();
};

namespace {

struct OnlineScreenFixture
{
    OnlineScreenFixture() : f(QStringLiteral("rumble"), {QStringLiteral("Bo")}, {}, false)
    {
        f.t.w().database->sandbox_session_id = QStringLiteral("s1");
        board = std::make_unique<MainBoard>(f.t.world);
        board->resize(1280, 720);
        board->show();
        board->open_match();
    }
    ~OnlineScreenFixture() { board.reset(); }
    OnlineOverlays* overlays() const { return board->online_overlays(); }

    BridgeFixture f;
    std::unique_ptr<MainBoard> board;
};

} // namespace

void TestOnlineScreen::texts_stay_plain()
{
    OnlineScreenFixture s;
    QVERIFY(s.board->gm()->is_online);
    const QString markup = QStringLiteral("<b>Bo</b> <a href=\"x\">win</a>");
    s.board->set_waiting_text(markup);
    QLabel* waiting = s.overlays()->waiting_label();
    QVERIFY(waiting);
    QCOMPARE(waiting->textFormat(), Qt::PlainText);
    QCOMPARE(waiting->text(), markup);
    s.board->set_waiting_text(QString());
    QVERIFY(!s.overlays()->waiting_label());

    emit s.f.link.direct_message_received(QStringLiteral("1"), QStringLiteral("<i>Bo</i>"), QStringLiteral("<b>hi</b>"),
                                          QString());
    const QList<QLabel*> labels = s.board->findChildren<QLabel*>();
    bool found = false;
    for (QLabel* l : labels)
        if (l->text() == QStringLiteral("<i>Bo</i>: <b>hi</b>")) {
            found = true;
            QCOMPARE(l->textFormat(), Qt::PlainText);
        }
    QVERIFY(found);
}

void TestOnlineScreen::elimination_toasts_stack_and_leave()
{
    OnlineScreenFixture s;
    s.board->show_elimination_toast(QStringLiteral("Bo eliminated! (7th place)"));
    s.board->show_elimination_toast(QStringLiteral("<b>Cy</b> eliminated! (6th place)"));
    QList<QLabel*> toasts;
    for (QLabel* l : s.board->findChildren<QLabel*>(QStringLiteral("EliminationToast")))
        toasts.append(l);
    QCOMPARE(toasts.size(), 2);
    QCOMPARE(toasts.at(0)->geometry(), QRect(1280 / 2 - 200, 100, 400, 40));
    QCOMPARE(toasts.at(1)->geometry(), QRect(1280 / 2 - 200, 144, 400, 40));
    QCOMPARE(toasts.at(1)->textFormat(), Qt::PlainText);
    // A catch-up takes them away at once.
    s.board->clear_stale_overlays();
    QTRY_COMPARE(s.overlays()->toast_count(), 0);
}

void TestOnlineScreen::sandbox_strip_and_replays_button()
{
    OnlineScreenFixture s;
    QWidget* strip = s.overlays()->sandbox_banner();
    QVERIFY(strip);
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->geometry(), QRect(0, 0, 1280, 28));
    QVERIFY(strip->testAttribute(Qt::WA_TransparentForMouseEvents));
    s.board->resize(1920, 1080);
    QCOMPARE(strip->width(), 1920);
    // The game over shows the replays button only with a replay address.
    s.f.link.last_game_over_extra = {{QStringLiteral("your_placement"), 2}, {QStringLiteral("replay_url"), QStringLiteral("/r")}};
    emit s.f.link.game_over(QStringLiteral("Bo"), 0, 0);
    // It stands in the game-over overlay, under its return button.
    auto* replays = s.board->findChild<QPushButton*>(QStringLiteral("ViewReplaysButton"));
    QVERIFY(replays && replays->isVisible());
    auto* back = s.board->findChild<QPushButton*>(QStringLiteral("ReturnButton"));
    QVERIFY(back && back->parentWidget() == replays->parentWidget());
    QVERIFY(replays->y() > back->y());
    s.board->set_replays_button_visible(false);
    QVERIFY(!replays->isVisible());
}

void TestOnlineScreen::game_over_follows_its_title_card()
{
    ManualAnimationClock clock;
    OnlineScreenFixture s;
    PhaseOverlay titles(s.f.t.world);
    s.f.link.last_game_over_extra = {{QStringLiteral("your_placement"), 4}, {QStringLiteral("replay_url"), QStringLiteral("/r")}};
    emit s.f.link.game_over(QStringLiteral("Bo"), 0, 0);
    QCOMPARE(titles.card()->title(), QStringLiteral("RUN OVER"));
    auto* overlay = s.board->findChild<QWidget*>(QStringLiteral("SimOverlay"));
    auto* back = s.board->findChild<QPushButton*>(QStringLiteral("ReturnButton"));
    auto* replays = s.board->findChild<QPushButton*>(QStringLiteral("ViewReplaysButton"));
    auto* stats = s.board->findChild<QLabel*>(QStringLiteral("GameOverStats"));
    QVERIFY(overlay && back && replays && stats);
    QVERIFY(overlay->isVisible());
    // The text stands centred under the headline.
    QCOMPARE(stats->text(), QStringLiteral("4th place.\nSurvived 0 rounds."));
    QVERIFY(stats->alignment() & Qt::AlignHCenter);
    // While the card plays, the overlay beneath it takes no click.
    QVERIFY(!back->isEnabled());
    QVERIFY(!replays->isEnabled());
    clock.run_to(1900);
    QVERIFY(titles.card()->isHidden());
    QVERIFY(back->isEnabled());
    QVERIFY(replays->isEnabled() && replays->isVisible());
}

void TestOnlineScreen::round_banner_follows_the_title_card()
{
    ManualAnimationClock clock;
    OnlineScreenFixture s;
    PhaseOverlay titles(s.f.t.world);
    EffectsLayer* layer = s.board->effects_layer();
    const auto banners = [layer] {
        int n = 0;
        for (const EffectsLayer::SpritePtr& sp : layer->sprites())
            n += sp->text == QLatin1String("Round 3") ? 1 : 0;
        return n;
    };
    // The last fight's result title is up when the next round opens.
    emit s.f.t.w().bus->combat_ended(QStringLiteral("win"));
    s.board->show_round_banner(QStringLiteral("Round 3"));
    QCOMPARE(banners(), 0);
    clock.run_to(1900);
    QVERIFY(titles.card()->isHidden());
    QCOMPARE(banners(), 1);
    // With no title up it drops in at once.
    s.board->show_round_banner(QStringLiteral("Round 3"));
    QCOMPARE(banners(), 2);
}

QTEST_MAIN(TestOnlineScreen)
#include "test_online_screen.moc"
