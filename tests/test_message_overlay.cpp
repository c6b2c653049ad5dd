// The direct-message overlay: opening and closing, the friend list with its
// marks and unread badges, selecting a friend and loading the conversation,
// bubbles and their times, sending, arriving messages, and one call that
// opens it over any screen.
#include "core/base/frame_tick.h"
#include "support/lobby_doubles.h"
#include "support/test_world.h"
#include "ui/screens/message_overlay.h"
#include "ui/screens/message_overlay_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Tests the message overlay against a recording network link that notes requests and lets a test
// answer them when it likes. The Overlay fixture joins the test world, the link and a host screen;
// opening the overlay asks for unread counts and friends, and selecting a friend asks for that
// conversation. The unread counts live in the link, so tests set them there before they emit a
// message signal. Most checks read the model as short strings, a few look at the widgets
// themselves.
QVariantMap friend_entry(const QString& id, const QString& name, int online)
{
    return {{QStringLiteral("discord_id"), id}, {QStringLiteral("username"), name},
            {QStringLiteral("is_online"), online}, {QStringLiteral("friend_id"), QStringLiteral("f") + id}};
}

// The signed-in user has id 100, so a message from 100 counts as sent and one to 100 as received.
// An empty time gives a bubble without one.
QVariantMap message(const QString& from, const QString& to, const QString& text, const QString& at)
{
    return {{QStringLiteral("sender_id"), from}, {QStringLiteral("receiver_id"), to}, {QStringLiteral("text"), text},
            {QStringLiteral("created_at"), at}};
}

// Holds everything an overlay test needs. The overlay itself is a child of screen and is deleted
// with it, so the pointer here does not own it.
struct Overlay
{
    Overlay()
    {
        t.w().network = &link;
        link.sign_in(QStringLiteral("Me"), QStringLiteral("100"));
        // The friend list has its answer ready in advance. Conversations have none, so their
        // requests stay open until a test calls reply, which lets it look at the loading state
        // first.
        link.replies.insert(QStringLiteral("/api/friends"),
                            {true, {{QStringLiteral("friends"),
                                     QVariantList{friend_entry(QStringLiteral("200"), QStringLiteral("Ada"), 1),
                                                  friend_entry(QStringLiteral("300"), QStringLiteral("Bo"), 0)}}}});
        screen.resize(1600, 900);
    }
    // This is a toggle: it opens the overlay only when it is absent or hidden, and a call while it
    // is visible hides it. Run it before m(), which uses the stored pointer.
    MessageOverlay* open()
    {
        overlay = MessageOverlay::toggle_on(&screen, t.world);
        return overlay;
    }
    MessageOverlayModel* m() { return overlay->model(); }
    // Writes each entry as one string so that whole conversations can be compared: "> " for sent,
    // "< " for received, " @09:30" for a time if there is one, and the bare text for a notice.
    QStringList items()
    {
        QStringList out;
        for (const MessageOverlayModel::Item& it : m()->items())
            out.append(it.kind == MessageOverlayModel::Item::Kind::Notice
                           ? it.text
                           : (it.sent ? QStringLiteral("> ") : QStringLiteral("< ")) + it.text +
                                 (it.time.isEmpty() ? QString() : QStringLiteral(" @") + it.time));
        return out;
    }
    // Adds the unread number in brackets only when it is above 0, and a star for the selected
    // friend, as in "○ Bo [2]".
    QStringList friend_labels()
    {
        QStringList out;
        for (const MessageOverlayModel::FriendRow& r : m()->friend_rows())
            out.append(r.label + (r.unread > 0 ? QStringLiteral(" [%1]").arg(r.unread) : QString()) +
                       (r.selected ? QStringLiteral(" *") : QString()));
        return out;
    }

    // The order of these fields matters. The link is built from the world, so the world comes
    // first; on destruction the screen and its overlay go before the link they use.
    TestWorld t{2};
    RecordingLink link{t.world};
    QWidget screen;
    MessageOverlay* overlay = nullptr;
};

} // namespace

// Slots that open an overlay each make their own fixture, so requests, counts and the selected
// friend never carry over from one to the next.
class TestMessageOverlay : public QObject
{
    Q_OBJECT

private slots:
    void time_text_data();
    void time_text();
    void panel_size_follows_the_screen();
    void opens_over_a_screen_and_closes_three_ways();
    void friend_list_marks_and_badges();
    void selecting_reads_the_conversation();
    void conversation_load_failed_empty_and_late();
    void sending_data();
    void sending();
    void message_that_cannot_go_out_keeps_its_text();
    void arriving_messages();
};

// Hours and minutes are taken from behind the space or the T, and seconds, fractions and zone are
// dropped without converting the time. Text with neither form is shown as it came.
void TestMessageOverlay::time_text_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("shown");
    QTest::newRow("space") << "2026-12-31 09:30:00" << "09:30";
    QTest::newRow("T and zone") << "2026-12-31T09:30:00Z" << "09:30";
    QTest::newRow("T and fraction") << "2026-12-31T09:30:12.345+00:00" << "09:30";
    QTest::newRow("neither") << "yesterday" << "yesterday";
}

void TestMessageOverlay::time_text()
{
    QFETCH(QString, created);
    QFETCH(QString, shown);
    QCOMPARE(MessageOverlayModel::time_text(created), shown);
}

// The panel takes 90% of the width and 80% of the height: 1600 × 900 gives 1440 × 720. A screen
// without a size yet counts as 1920 × 1080, which gives 1728 × 864.
void TestMessageOverlay::panel_size_follows_the_screen()
{
    QCOMPARE(MessageOverlayModel::panel_size(QSize(1600, 900)), QSize(1440, 720));
    QCOMPARE(MessageOverlayModel::panel_size(QSize(0, 0)), QSize(1728, 864));
    Overlay o;
    o.open();
    QCOMPARE(o.overlay->panel()->size(), QSize(1440, 720));
    QCOMPARE(o.overlay->geometry(), o.screen.rect());
    QCOMPARE(o.overlay->findChild<QWidget*>(QStringLiteral("FriendColumn"))->width(), 200);
}

void TestMessageOverlay::opens_over_a_screen_and_closes_three_ways()
{
    Overlay o;
    o.screen.show();
    // A child widget counts as visible only when its window is shown, so the visibility checks
    // below need the screen up first.
    QVERIFY(QTest::qWaitForWindowExposed(&o.screen));
    MessageOverlay* first = o.open();
    QVERIFY(first->isVisible());
    QCOMPARE(o.link.requests.mid(0, 2), (QStringList{QStringLiteral("/api/messages/unread"), QStringLiteral("/api/friends")}));
    QCOMPARE(o.items(), QStringList{QStringLiteral("Select a friend to view messages")});
    QCOMPARE(o.overlay->findChild<QLabel*>(QStringLiteral("ConversationHeader"))->text(),
             QStringLiteral("Select a friend to start messaging"));
    // The same call hides it, and shows the same overlay again.
    QCOMPARE(MessageOverlay::toggle_on(&o.screen, o.t.world), first);
    QVERIFY(!first->isVisible());
    o.open();
    QVERIFY(first->isVisible());
    // Hiding keeps the overlay alive, so opening it repeatedly must not pile up new ones on the
    // screen.
    QCOMPARE(o.screen.findChildren<MessageOverlay*>().size(), 1);
    o.overlay->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
    QVERIFY(!first->isVisible());
    o.open();
    // The click is sent to the overlay itself and not to the panel, so its position alone has to
    // decide whether the overlay closes.
    QTest::mouseClick(o.overlay, Qt::LeftButton, {}, o.overlay->panel()->geometry().center()); // inside: stays
    QVERIFY(first->isVisible());
    QTest::mouseClick(o.overlay, Qt::RightButton, {}, QPoint(5, 5)); // outside, any button
    QVERIFY(!first->isVisible());
    o.open();
    // The key goes to the text field, where the focus is while typing, and must still close the
    // overlay.
    QTest::keyClick(o.overlay->input(), Qt::Key_Escape);
    QVERIFY(!first->isVisible());
}

void TestMessageOverlay::friend_list_marks_and_badges()
{
    Overlay o;
    o.link.unread_messages = {{QStringLiteral("300"), 2}};
    o.link.total_unread = 2;
    o.open();
    // The answer arrives through the event loop, so right after opening the list is not there yet.
    // QTRY_VERIFY keeps the loop running until it is.
    QVERIFY(!o.m()->friends_loaded());
    QTRY_VERIFY(o.m()->friends_loaded());
    QCOMPARE(o.friend_labels(), (QStringList{QStringLiteral("● Ada"), QStringLiteral("○ Bo [2]")}));
    QCOMPARE(o.overlay->findChildren<QLabel*>(QStringLiteral("UnreadBadge")).size(), 1);
    QCOMPARE(o.overlay->findChild<QLabel*>(QStringLiteral("UnreadBadge"))->text(), QStringLiteral("2"));
    // A message from a friend not on show: that badge grows.
    o.link.unread_messages[QStringLiteral("200")] = 1;
    emit o.link.direct_message_received(QStringLiteral("200"), QStringLiteral("Ada"), QStringLiteral("hi"), QString());
    QCOMPARE(o.friend_labels(), (QStringList{QStringLiteral("● Ada [1]"), QStringLiteral("○ Bo [2]")}));
    // No friends: one dimmed line; a failed refresh keeps what was there.
    o.link.replies.insert(QStringLiteral("/api/friends"), {true, {{QStringLiteral("friends"), QVariantList{}}}});
    // Hiding and showing again asks for the friends anew, which is how the changed answer gets in.
    o.overlay->toggle();
    o.overlay->toggle();
    QTRY_VERIFY(o.m()->friend_rows().isEmpty());
    QVERIFY(o.overlay->findChild<QLabel*>(QStringLiteral("NoFriendsLabel")));
    o.link.replies.insert(QStringLiteral("/api/friends"), {false, {}});
    o.overlay->toggle();
    o.overlay->toggle();
    // Lets the event loop run once so that the failed answer can arrive. Without it the label
    // would still be there simply because nothing had happened yet.
    QTest::qWait(0);
    QVERIFY(o.overlay->findChild<QLabel*>(QStringLiteral("NoFriendsLabel")));
}

void TestMessageOverlay::selecting_reads_the_conversation()
{
    Overlay o;
    o.link.unread_messages = {{QStringLiteral("200"), 3}, {QStringLiteral("300"), 1}};
    // The total is 5 although the two friends add up to 4. Opening Ada's conversation must
    // subtract her 3 and leave 2; a total worked out again from the map would be 1.
    o.link.total_unread = 5;
    o.open();
    QTRY_VERIFY(o.m()->friends_loaded());
    QSignalSpy counts(&o.link, &NetworkLink::unread_counts_updated);
    o.overlay->findChildren<QPushButton*>(QStringLiteral("DmFriendButton")).first()->click();
    QCOMPARE(o.link.total_unread, 2);
    QVERIFY(!o.link.unread_messages.contains(QStringLiteral("200")));
    QCOMPARE(counts.count(), 1);
    QCOMPARE(o.friend_labels(), (QStringList{QStringLiteral("● Ada *"), QStringLiteral("○ Bo [1]")}));
    QCOMPARE(o.overlay->findChild<QLabel*>(QStringLiteral("ConversationHeader"))->text(), QStringLiteral("Ada"));
    // The unread count is cleared at once, while the conversation is still on its way.
    QCOMPARE(o.items(), QStringList{QStringLiteral("Loading...")});
    QVERIFY(o.link.reply(QStringLiteral("/api/messages/200"), true,
                         {{QStringLiteral("messages"),
                           QVariantList{message(QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("hello <b>"),
                                                QStringLiteral("2026-12-31 09:30:00")),
                                        message(QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("hey"),
                                                QStringLiteral("2026-12-31T09:31:00Z")),
                                        message(QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("no time"),
                                                QString())}}}));
    QCOMPARE(o.items(), (QStringList{QStringLiteral("< hello <b> @09:30"), QStringLiteral("> hey @09:31"),
                                     QStringLiteral("< no time")}));
    auto* text = o.overlay->findChild<QLabel*>(QStringLiteral("BubbleText"));
    // Message text comes from other users. Plain text format shows "<b>" as typed and does not
    // treat it as markup.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // Selecting the same friend loads the conversation again.
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    QCOMPARE(o.link.waiting(QStringLiteral("/api/messages/200")), 1);
    // With nothing left to clear, selecting the friend again must not announce the counts a second
    // time.
    QCOMPARE(counts.count(), 1); // nothing unread any more
}

void TestMessageOverlay::conversation_load_failed_empty_and_late()
{
    Overlay o;
    o.open();
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    o.link.reply(QStringLiteral("/api/messages/200"), false);
    QCOMPARE(o.items(), QStringList{QStringLiteral("Failed to load messages")});
    QVERIFY(o.m()->items().first().error);
    // Selecting the friend again is also the way to retry after a failed load.
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    // A successful answer without a messages list is treated as an empty conversation, not as an
    // error.
    o.link.reply(QStringLiteral("/api/messages/200"), true, {});
    QCOMPARE(o.items(), QStringList{QStringLiteral("No messages yet. Say hello!")});
    QVERIFY(o.m()->items().first().centered);
    QVERIFY(o.m()->send(QStringLiteral("first!")));
    // The notice stays in the list, and the first sent message is added below it.
    QCOMPARE(o.items().size(), 2);
    QCOMPARE(o.items().at(0), QStringLiteral("No messages yet. Say hello!"));
    // A reply for a friend no longer selected is dropped.
    o.m()->select_friend(QStringLiteral("300"), QStringLiteral("Bo"));
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    o.link.reply(QStringLiteral("/api/messages/300"), true,
                 {{QStringLiteral("messages"), QVariantList{message(QStringLiteral("300"), QStringLiteral("100"),
                                                                    QStringLiteral("from Bo"), QString())}}});
    // Bo's answer came while Ada was selected, so it must not appear under her name. Her own
    // request is still unanswered, hence the loading notice.
    QCOMPARE(o.items(), QStringList{QStringLiteral("Loading...")});
    // An id becomes one percent-encoded path segment.
    QCOMPARE(MessageOverlayModel::conversation_path(QStringLiteral("../auth?x=1")),
             QStringLiteral("/api/messages/..%2Fauth%3Fx%3D1"));
}

// The limit of 500 is inclusive: 500 characters go out, 501 do not. Text that is empty after
// trimming is not sent either.
void TestMessageOverlay::sending_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("trimmed") << "  hello  " << true;
    QTest::newRow("only spaces") << "    " << false;
    QTest::newRow("exactly 500") << QString(500, QLatin1Char('a')) << true;
    QTest::newRow("501 is too long") << QString(501, QLatin1Char('b')) << false;
}

void TestMessageOverlay::sending()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    Overlay o;
    // A fixed clock makes the time on the sent bubble predictable: 08:05:09 is shown as 08:05.
    o.t.clock.set_date(QDateTime(QDate(2026, 12, 31), QTime(8, 5, 9), Qt::UTC));
    o.open();
    QLineEdit* input = o.overlay->input();
    QCOMPARE(input->maxLength(), 500);
    // Without a friend selected nothing is sent.
    input->setText(QStringLiteral("hi"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(o.link.count(QStringLiteral("direct_message")), 0);
    QCOMPARE(input->text(), QStringLiteral("hi"));
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    o.link.reply(QStringLiteral("/api/messages/200"), true, {});
    // The field refuses more than 500 characters; the model refuses them too.
    if (typed.size() > 500) {
        // setText cuts the text to the field's maximum, so 501 characters can never come from the
        // field. The model's own limit has to be tested by calling send directly, and the rest of
        // the test does not apply to this row.
        QVERIFY(!o.m()->send(typed));
        input->setText(typed);
        QCOMPARE(input->text().size(), 500);
        return;
    }
    input->setText(typed);
    o.overlay->findChild<QPushButton*>(QStringLiteral("SendButton"))->click();
    QCOMPARE(o.link.count(QStringLiteral("direct_message")), sent ? 1 : 0);
    // The field is emptied only after a successful send; refused text stays as typed, spaces
    // included.
    QCOMPARE(input->text(), sent ? QString() : typed);
    if (sent) {
        const QVariantMap frame = o.link.last(QStringLiteral("direct_message"));
        QCOMPARE(frame.value(QStringLiteral("to_id")).toString(), QStringLiteral("200"));
        QCOMPARE(frame.value(QStringLiteral("text")).toString(), typed.trimmed());
        // The bubble appears at once, without waiting for the server to send the message back.
        QCOMPARE(o.items().last(), QStringLiteral("> ") + typed.trimmed() + QStringLiteral(" @08:05"));
    }
}

void TestMessageOverlay::message_that_cannot_go_out_keeps_its_text()
{
    Overlay o;
    o.open();
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    o.link.reply(QStringLiteral("/api/messages/200"), true, {});
    // The connection drops only after the conversation has loaded, so the send is the one thing
    // that fails. No bubble may appear, since that would look like a delivered message.
    o.link.ws_connected = false;
    o.overlay->input()->setText(QStringLiteral("are you there?"));
    QTest::keyClick(o.overlay->input(), Qt::Key_Return);
    QCOMPARE(o.overlay->input()->text(), QStringLiteral("are you there?"));
    QCOMPARE(o.items(), QStringList{QStringLiteral("No messages yet. Say hello!")});
}

void TestMessageOverlay::arriving_messages()
{
    Overlay o;
    o.open();
    o.m()->select_friend(QStringLiteral("200"), QStringLiteral("Ada"));
    o.link.reply(QStringLiteral("/api/messages/200"), true, {});
    // From the selected friend while shown: a bubble, the count cleared, the
    // conversation fetched once more so the server counts it read.
    o.link.unread_messages = {{QStringLiteral("200"), 1}};
    // The total includes 3 messages from elsewhere. Reading this one must take off just 1 and
    // leave 3.
    o.link.total_unread = 4;
    emit o.link.direct_message_received(QStringLiteral("200"), QStringLiteral("Ada"), QStringLiteral("ping"),
                                        QStringLiteral("2026-12-31T10:15:00"));
    QCOMPARE(o.items().last(), QStringLiteral("< ping @10:15"));
    QVERIFY(!o.link.unread_messages.contains(QStringLiteral("200")));
    QCOMPARE(o.link.total_unread, 3);
    QCOMPARE(o.link.waiting(QStringLiteral("/api/messages/200")), 1);
    // From another friend: the conversation is untouched.
    emit o.link.direct_message_received(QStringLiteral("300"), QStringLiteral("Bo"), QStringLiteral("yo"), QString());
    // The overlay is visible but shows Ada, so Bo's message must not end up in her conversation.
    QCOMPARE(o.items().last(), QStringLiteral("< ping @10:15"));
    // While hidden, from the selected friend: no bubble until it loads again.
    o.overlay->toggle();
    emit o.link.direct_message_received(QStringLiteral("200"), QStringLiteral("Ada"), QStringLiteral("later"), QString());
    QCOMPARE(o.items().last(), QStringLiteral("< ping @10:15"));
    // The one open request is still the earlier one: a message that arrives while the overlay is
    // hidden must not fetch the conversation, as that would mark it read before anyone has seen
    // it.
    QCOMPARE(o.link.waiting(QStringLiteral("/api/messages/200")), 1);
}

// Real widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestMessageOverlay)
#include "test_message_overlay.moc"
