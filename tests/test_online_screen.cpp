// The online parts of the match screen: texts from the server and other
// players stay plain text, elimination toasts that show at once stand one
// under the other, a skipped combat's toasts are cleared, and the sandbox
// strip spans the screen.
#include "online_test_fixture.h"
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
    QPushButton* replays = s.overlays()->replays_button();
    QVERIFY(replays && replays->isVisible());
    s.board->set_replays_button_visible(false);
    QVERIFY(!replays->isVisible());
}

QTEST_MAIN(TestOnlineScreen)
#include "test_online_screen.moc"
