// The multiplayer lobby: its title, creating and joining rooms, the player
// line and Ready, the factions line, errors, the room browser, the public
// switch, the friends panel, the invite overlay, and the events it stops
// hearing once closed. Driven through the screen's own controls.
#include "core/base/frame_tick.h"
#include "core/online/friends_panel_model.h"
#include "support/lobby_doubles.h"
#include "support/test_world.h"
#include "ui/screens/multiplayer_lobby.h"
#include "ui/screens/multiplayer_lobby_model.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

#include <functional>

namespace {

// Builds one room as the server's list would carry it. A negative mmr leaves creator_mmr out
// altogether, which is how a case gets a room without a rating: room("B", -1) has no such key,
// while room("B", 0) has one holding 0.
QVariantMap room(const QString& code, int mmr, const QString& mode = QStringLiteral("duel"))
{
    QVariantMap r{{QStringLiteral("code"), code}, {QStringLiteral("mode"), mode},
                  {QStringLiteral("creator_name"), QStringLiteral("Host ") + code},
                  {QStringLiteral("player_count"), 1}, {QStringLiteral("max_players"), 2}};
    if (mmr >= 0)
        r.insert(QStringLiteral("creator_mmr"), mmr);
    return r;
}

// Builds a friend or a friend request, which share this shape. An invalid QVariant leaves
// is_online out, so a case can tell a friend reported offline (0) from one whose state is not
// reported, as with Bo and Cy below.
QVariantMap friend_entry(const QString& name, const QVariant& online, const QString& id)
{
    QVariantMap e{{QStringLiteral("friend_id"), id}, {QStringLiteral("username"), name}};
    if (online.isValid())
        e.insert(QStringLiteral("is_online"), online);
    return e;
}

// Whether every character of the label comes from a font that has it: a
// character no font has is laid out as glyph 0, the missing-glyph box.
bool drawn_whole(QLabel* label)
{
    // A style sheet's font reaches a widget only when it is polished, which normally waits until
    // it is first shown. These screens are never shown, so without this call label->font() could
    // be a different font from the one the label is drawn with.
    label->ensurePolished(); // the style sheet's font
    QTextLayout layout(label->text(), label->font());
    layout.beginLayout();
    // Glyph runs exist only for text that has been laid out in a line, so one line is made
    // although its size and place do not matter here.
    layout.createLine();
    layout.endLayout();
    // One text can give several runs, one for each font the layout falls back to. A character
    // found in a fallback font counts as drawn, and only glyph 0 in some run fails the check.
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs)
        if (run.glyphIndexes().contains(0u))
            return false;
    // An empty label gives no runs and is reported as not drawn, so a mark that lost its text
    // cannot pass.
    return !runs.isEmpty();
}

// The fixture of the cases: a world, a network double that records what the lobby sends, the
// screen, and a spy on its scene changes. Construction only prepares the world and the link. The
// case then adjusts them and calls open(), and the helpers that look up widgets or the model may
// be used only after that.
struct Lobby
{
    explicit Lobby(const QString& mode = QStringLiteral("duel"), bool signed_in = true)
    {
        // The link has to be in the world, with its mode set, before open() builds the screen,
        // since the title and the first requests are settled during construction.
        t.w().network = &link;
        link.pending_mode = mode;
        // Without sign_in() the link is only connected, so a case can set the id and the token
        // itself, as friends_panel_needs_an_identity does.
        if (signed_in)
            link.sign_in();
        else
            link.ws_connected = true;
    }
    // Kept apart from the constructor so that a case can first store a join code, a friends reply
    // or a page bridge, which the screen takes up while it is built.
    void open()
    {
        screen = std::make_unique<MultiplayerLobby>(t.world);
        // The spy can attach only once the screen exists, so a scene request made inside the
        // screen's constructor would not be counted.
        spy = std::make_unique<QSignalSpy>(screen.get(), &MultiplayerLobby::scene_requested);
        screen->resize(1600, 900);
    }
    MultiplayerLobbyModel* m() { return screen->model(); }
    // Looks through all descendants by object name and gives null when there is no such widget or
    // it is of another type. text(), shown() and click() use the result unchecked, so a widget
    // that may not exist yet, such as FactionsBanner, has to be tested through find() first.
    template <typename T = QWidget>
    T* find(const QString& name) { return screen->findChild<T*>(name); }
    QString text(const QString& name) { return find<QLabel>(name)->text(); }
    // Asks isHidden() and not isVisible(), because the screen itself is never shown and
    // isVisible() would be false for every widget in it. The answer covers the widget's own flag
    // only: a child of a hidden panel still counts as shown.
    bool shown(const QString& name) { return !find<QWidget>(name)->isHidden(); }
    // QPushButton::click() does nothing on a disabled button but does work on a hidden one, so a
    // successful click does not prove that the player could see the button.
    void click(const QString& name) { find<QPushButton>(name)->click(); }
    // Moves the world's frame clock by s seconds in a single step. The waits of the lobby run on
    // this clock, so tests of 5 or 30 seconds take no real time.
    void tick(double s) { t.w().frames->tick(s); }
    // Flattens the friend rows to "mark|name", with "|invite" added where a row offers it, so that
    // one comparison checks content and order together. A row without a mark starts with the bar,
    // as in "|No friends yet — add someone!".
    QStringList friend_rows()
    {
        QStringList out;
        for (const FriendsPanelModel::Row& r : m()->friends()->rows())
            out.append(r.mark + QLatin1Char('|') + r.name + (r.invite ? QStringLiteral("|invite") : QString()));
        return out;
    }

    // The order of these members matters. The link is built from the world, and the screen uses
    // both. Members are destroyed in reverse, so the spy and the screen go first, while the link
    // and the world they refer to still exist.
    TestWorld t{7};
    RecordingLink link{t.world};
    std::unique_ptr<MultiplayerLobby> screen;
    std::unique_ptr<QSignalSpy> spy;
};

// What a case does to an open lobby.
using LobbyStep = std::function<void(Lobby&)>;

} // namespace

// Lets a test table hold a LobbyStep in a column and QFETCH read it back. The macro has to stand
// at global scope, after the anonymous namespace that defines the alias.
Q_DECLARE_METATYPE(LobbyStep)

class TestMultiplayerLobby : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order. A slot whose name ends in _data is not a test
    // of its own: it fills the table for the slot of the same name, which then runs once for each
    // row.
    void title_follows_the_pending_mode_data();
    void title_follows_the_pending_mode();
    void stored_join_code_is_taken_once();
    void typed_codes_data();
    void typed_codes();
    void player_lines_data();
    void player_lines();
    void ready_sends_one_frame_and_resets_when_a_player_leaves();
    void opponent_ready_prompts_or_confirms();
    void factions_line_shows_only_with_factions();
    void server_errors_stay_until_the_next_try();
    void round_start_opens_the_match_from_any_state();
    void back_leaves_a_room_even_one_not_yet_confirmed_data();
    void back_leaves_a_room_even_one_not_yet_confirmed();
    void closed_lobby_hears_nothing();
    void room_browser_orders_by_rating_distance();
    void room_browser_empty_late_and_lost_replies();
    void room_browser_clock_stands_while_hidden();
    void public_switch_sends_only_the_players_changes();
    void friend_rows_marks_and_invites();
    void friend_requests_and_status_line();
    void friends_panel_needs_an_identity();
    void friends_in_the_browser_build_come_from_the_page();
    void invite_overlay_texts_and_accept();
    void accepting_an_invite_in_a_room_leaves_it_and_resets_ready();
    void server_texts_show_as_written_data();
    void server_texts_show_as_written();
};

void TestMultiplayerLobby::title_follows_the_pending_mode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::newRow("duel") << "duel" << "1v1 Duel";
    QTest::newRow("rumble") << "rumble" << "Vuruve Di Zir Avize";
    // The empty mode stands for every value that is neither of the two known ones: the title falls
    // back to the duel's.
    QTest::newRow("anything else is a duel") << "" << "1v1 Duel";
}

void TestMultiplayerLobby::title_follows_the_pending_mode()
{
    QFETCH(QString, mode);
    QFETCH(QString, title);
    Lobby l(mode);
    l.open();
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), title);
    // The array holds plain char pointers because QVERIFY2 takes its message as one, so a failure
    // names the widget concerned.
    for (const char* hidden : {"PublicToggle", "RoomCodeLabel", "PlayersLabel", "ReadyButton", "ErrorLabel",
                               "MatchListPanel", "InviteOverlay"})
        QVERIFY2(!l.shown(QString::fromLatin1(hidden)), hidden);
    for (const char* visible : {"CreateButton", "OrLabel", "JoinContainer", "FindMatchButton", "BackButton", "FriendsPanel"})
        QVERIFY2(l.shown(QString::fromLatin1(visible)), visible);
    // Create asks for a room of the pending mode, private.
    l.click(QStringLiteral("CreateButton"));
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Creating room..."));
    const QVariantMap frame = l.link.last(QStringLiteral("create_room"));
    // The frame carries the pending mode unchanged. The fallback to a duel concerns the title
    // only: in the row with the empty mode the title says "1v1 Duel" while the frame's mode reads
    // as empty.
    QCOMPARE(frame.value(QStringLiteral("mode")).toString(), mode);
    QCOMPARE(frame.value(QStringLiteral("visibility")).toString(), QStringLiteral("private"));
}

void TestMultiplayerLobby::stored_join_code_is_taken_once()
{
    Lobby l;
    l.link.pending_join_code = QStringLiteral("ab12");
    l.open();
    // A stored code appears in the status as it was stored, "ab12", and only the frame is put in
    // upper case, "AB12". A typed code differs: its status already shows the upper case form.
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Joining ab12..."));
    QCOMPARE(l.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), QStringLiteral("AB12"));
    // The code is cleared when it is used. Were it left in the link, the next lobby to open would
    // try to join the same room again.
    QVERIFY(l.link.pending_join_code.isEmpty());
    QCOMPARE(l.link.count(QStringLiteral("join_room")), 1);
}

void TestMultiplayerLobby::typed_codes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("by_enter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("sent");
    QTest::newRow("trimmed, upper case") << "  xy7q " << false << "Joining XY7Q..." << "XY7Q";
    QTest::newRow("by Enter") << "k9" << true << "Joining K9..." << "K9";
    // An empty "sent" marks the row where no join may go out. The spaces trim to nothing, so the
    // status keeps the title and typed_codes() takes the branch that expects an error.
    QTest::newRow("only spaces") << "   " << false << "1v1 Duel" << "";
}

void TestMultiplayerLobby::typed_codes()
{
    QFETCH(QString, typed);
    QFETCH(bool, by_enter);
    QFETCH(QString, status);
    QFETCH(QString, sent);
    Lobby l;
    l.open();
    auto* input = l.find<QLineEdit>(QStringLiteral("CodeInput"));
    input->setText(typed);
    // Enter in the field and the Join button are two separate ways in, and both have to end in the
    // same trimmed, upper case code.
    if (by_enter)
        QTest::keyClick(input, Qt::Key_Return);
    else
        l.click(QStringLiteral("JoinButton"));
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), status);
    // The comparison is with the raw text, spaces included: "  xy7q " stays in the field although
    // XY7Q was sent, so a mistyped code can be corrected instead of typed again.
    QCOMPARE(input->text(), typed); // the input keeps its text
    if (sent.isEmpty()) {
        QCOMPARE(l.link.count(QStringLiteral("join_room")), 0);
        QVERIFY(l.shown(QStringLiteral("ErrorLabel")));
        QCOMPARE(l.text(QStringLiteral("ErrorLabel")), QStringLiteral("Enter a room code"));
    } else {
        QCOMPARE(l.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), sent);
        QVERIFY(!l.shown(QStringLiteral("ErrorLabel")));
    }
}

void TestMultiplayerLobby::player_lines_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("player_joined");
    QTest::newRow("duel") << "duel" << "Waiting for opponent... (1/2)" << "Joined room! (2/2)" << "Scout joined! (2/2)";
    // In a rumble the six AI players are named when a room is created or joined, but not in the
    // line for a player who comes in, which ends in "(2/2 humans)".
    QTest::newRow("rumble") << "rumble" << "Waiting for opponent... (1/2 humans, +6 AI)"
                            << "Joined Rumble! (2/2 humans, +6 AI)" << "Scout joined! (2/2 humans)";
}

void TestMultiplayerLobby::player_lines()
{
    QFETCH(QString, mode);
    QFETCH(QString, created);
    QFETCH(QString, joined);
    QFETCH(QString, player_joined);
    Lobby l(mode);
    l.open();
    // The case plays the server by emitting the link's signals itself, so it also sets the room
    // code and the mode that go with them, and does so first, so that a handler reading the link
    // finds them in place.
    l.link.current_room_code = QStringLiteral("ROOM");
    l.link.current_mode = mode;
    emit l.link.room_created(QStringLiteral("ROOM"), mode);
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Room Code:"));
    QCOMPARE(l.text(QStringLiteral("RoomCodeLabel")), QStringLiteral("ROOM"));
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), created);
    for (const char* hidden : {"CreateButton", "OrLabel", "JoinContainer", "FindMatchButton"})
        QVERIFY2(!l.shown(QString::fromLatin1(hidden)), hidden);
    QVERIFY(l.shown(QStringLiteral("PublicToggle")));
    // From here on each event replaces the whole player line. The order is not that of a real
    // match: one lobby is simply taken through every text in turn, and none may depend on the one
    // before it.
    emit l.link.player_joined(QStringLiteral("Scout"), QString(), 2);
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), player_joined);
    emit l.link.room_joined(QStringLiteral("ROOM"), mode);
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), joined);
    emit l.link.player_left(QStringLiteral("Scout"));
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), QStringLiteral("Scout left. Waiting for opponent..."));
    emit l.link.all_ready();
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), QStringLiteral("Game starting!"));
}

void TestMultiplayerLobby::ready_sends_one_frame_and_resets_when_a_player_leaves()
{
    Lobby l;
    l.open();
    emit l.link.room_created(QStringLiteral("R1"), QStringLiteral("duel"));
    QVERIFY(!l.shown(QStringLiteral("ReadyButton"))); // the creator waits for a second player
    // The last argument is the number of players in the room. With 1 the creator is still alone,
    // so the event by itself must not bring up Ready; only the count of 2 does.
    emit l.link.player_joined(QStringLiteral("Scout"), QString(), 1);
    QVERIFY(!l.shown(QStringLiteral("ReadyButton")));
    emit l.link.player_joined(QStringLiteral("Scout"), QString(), 2);
    QVERIFY(l.shown(QStringLiteral("ReadyButton")));
    auto* ready = l.find<QPushButton>(QStringLiteral("ReadyButton"));
    QCOMPARE(ready->text(), QStringLiteral("Ready"));
    ready->click();
    // This goes straight to the model, past the disabled button. It shows that the model itself
    // remembers the press and sends no second frame, and does not rely on the widget for that.
    l.m()->ready_pressed(); // a second press, as the disabled button cannot take one
    QCOMPARE(l.link.count(QStringLiteral("ready")), 1);
    QCOMPARE(ready->text(), QStringLiteral("Waiting..."));
    QVERIFY(!ready->isEnabled());
    // The player who stays was ready for an opponent who is now gone. The button has to be hidden
    // and also reset, because otherwise the next opponent would meet a disabled "Waiting..." and
    // the match could not start.
    emit l.link.player_left(QStringLiteral("Scout"));
    QCOMPARE(ready->text(), QStringLiteral("Ready"));
    QVERIFY(ready->isEnabled());
    QVERIFY(!l.shown(QStringLiteral("ReadyButton")));
    emit l.link.player_joined(QStringLiteral("Scout"), QString(), 2);
    QVERIFY(l.shown(QStringLiteral("ReadyButton")));
    ready->click();
    // The second frame proves that the model's own memory of the press was cleared too, not just
    // the button's text and enabled state.
    QCOMPARE(l.link.count(QStringLiteral("ready")), 2);
}

void TestMultiplayerLobby::opponent_ready_prompts_or_confirms()
{
    Lobby l;
    l.open();
    emit l.link.room_joined(QStringLiteral("R1"), QStringLiteral("duel"));
    // Someone who joins is the second player already, so Ready shows at once, with no
    // player_joined event as the creator needs.
    QVERIFY(l.shown(QStringLiteral("ReadyButton")));
    emit l.link.opponent_ready();
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), QStringLiteral("Opponent is ready! Press Ready to start."));
    l.click(QStringLiteral("ReadyButton"));
    // The same event gives another text now, because the answer depends on whether this player has
    // pressed Ready: before the press it prompts, after it the match is about to start.
    emit l.link.opponent_ready();
    QCOMPARE(l.text(QStringLiteral("PlayersLabel")), QStringLiteral("Both ready — starting..."));
}

void TestMultiplayerLobby::factions_line_shows_only_with_factions()
{
    Lobby l;
    l.open();
    // This asks for the pointer through find(), since shown() would follow a null pointer while
    // the label does not exist.
    QVERIFY(!l.find<QLabel>(QStringLiteral("FactionsBanner"))); // made when first needed
    // The factions are kept in the link and are not an argument of the signal, so they have to be
    // set before the event that makes the lobby read them.
    l.link.current_active_factions = {QStringLiteral("Rigs"), QStringLiteral("The Hive")};
    emit l.link.room_created(QStringLiteral("R1"), QStringLiteral("duel"));
    QCOMPARE(l.text(QStringLiteral("FactionsBanner")),
             QStringLiteral("FACTIONS THIS MATCH:  Rigs  ·  The Hive    +  Neutral"));
    QVERIFY(l.shown(QStringLiteral("FactionsBanner")));
    // It stands right after the player line.
    auto* players = l.find<QLabel>(QStringLiteral("PlayersLabel"));
    auto* box = players->parentWidget()->layout();
    QCOMPARE(box->indexOf(l.find<QLabel>(QStringLiteral("FactionsBanner"))), box->indexOf(players) + 1);
    // A later room without factions must hide the line, or it would go on naming those of the room
    // before.
    l.link.current_active_factions.clear();
    emit l.link.room_joined(QStringLiteral("R2"), QStringLiteral("duel"));
    QVERIFY(!l.shown(QStringLiteral("FactionsBanner")));
    l.link.current_active_factions = {QStringLiteral("The Pack")};
    emit l.link.room_joined(QStringLiteral("R3"), QStringLiteral("duel"));
    QVERIFY(l.shown(QStringLiteral("FactionsBanner")));
    // Having been hidden, the label is used again. A second one made for R3 would leave two of the
    // same name in the layout, and this count would be 2.
    QCOMPARE(l.screen->findChildren<QLabel*>(QStringLiteral("FactionsBanner")).size(), 1);
}

void TestMultiplayerLobby::server_errors_stay_until_the_next_try()
{
    Lobby l;
    l.open();
    l.find<QLineEdit>(QStringLiteral("CodeInput"))->setText(QStringLiteral("zz"));
    l.click(QStringLiteral("JoinButton"));
    emit l.link.server_error(QStringLiteral("Room not found"));
    QCOMPARE(l.text(QStringLiteral("ErrorLabel")), QStringLiteral("Room not found"));
    QVERIFY(l.shown(QStringLiteral("ErrorLabel")));
    // The error leaves the status line alone, so the player still sees which code failed. Neither
    // half a minute of ticks nor anything else but a new attempt, here Create, takes the error
    // away.
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Joining ZZ..."));
    l.tick(30.0);
    QVERIFY(l.shown(QStringLiteral("ErrorLabel")));
    l.click(QStringLiteral("CreateButton"));
    QVERIFY(!l.shown(QStringLiteral("ErrorLabel")));
}

void TestMultiplayerLobby::round_start_opens_the_match_from_any_state()
{
    // State 0 is outside any room, 1 a room just created, 2 a room with a second player. Each
    // round builds a fresh lobby, so the count of one scene change belongs to that state alone.
    for (int state = 0; state < 3; ++state) {
        Lobby l;
        l.open();
        if (state >= 1)
            emit l.link.room_created(QStringLiteral("R1"), QStringLiteral("duel"));
        if (state >= 2)
            emit l.link.player_joined(QStringLiteral("Scout"), QString(), 2);
        emit l.link.round_started(1, 3, {});
        QCOMPARE(l.spy->count(), 1);
        QCOMPARE(l.spy->at(0).at(0).toString(), QStringLiteral("main_board"));
    }
}

void TestMultiplayerLobby::back_leaves_a_room_even_one_not_yet_confirmed_data()
{
    QTest::addColumn<QString>("before");
    // The expected frames are the whole list the link recorded, in order. An extra frame fails a
    // row just as a lacking one does, and the first row also shows that opening the lobby sends
    // none.
    QTest::addColumn<QStringList>("frames");
    const QString leave = QStringLiteral("leave_room"), join = QStringLiteral("join_room");
    QTest::newRow("outside a room nothing is sent") << "nothing" << QStringList{};
    QTest::newRow("in a room") << "in a room" << QStringList{leave};
    QTest::newRow("created, not yet confirmed") << "create" << QStringList{QStringLiteral("create_room"), leave};
    QTest::newRow("joined by code, not yet confirmed") << "join by code" << QStringList{join, leave};
    // The accepted invite leaves the old room, and Back the one still being
    // joined, whose late confirmation would otherwise stay recorded.
    QTest::newRow("invite accepted in a room, not yet confirmed")
        << "invite in a room" << QStringList{leave, join, leave};
}

void TestMultiplayerLobby::back_leaves_a_room_even_one_not_yet_confirmed()
{
    QFETCH(QString, before);
    QFETCH(QStringList, frames);
    Lobby l;
    l.open();
    // Only these two rows begin in a confirmed room. The room is set up by signal and not through
    // the controls, so no join_room frame of its own appears in the list.
    if (before == QLatin1String("in a room") || before == QLatin1String("invite in a room")) {
        l.link.current_room_code = QStringLiteral("R1");
        emit l.link.room_joined(QStringLiteral("R1"), QStringLiteral("duel"));
    }
    // No confirmation follows this click or the join below, so the link's room code is still empty
    // when Back is pressed. A lobby that looked at the code alone would send no leave_room and the
    // server would keep the player in the room.
    if (before == QLatin1String("create"))
        l.click(QStringLiteral("CreateButton"));
    if (before == QLatin1String("join by code")) {
        l.find<QLineEdit>(QStringLiteral("CodeInput"))->setText(QStringLiteral("K9"));
        l.click(QStringLiteral("JoinButton"));
    }
    if (before == QLatin1String("invite in a room")) {
        emit l.link.friend_invite_received(QStringLiteral("Ada"), QString(), QStringLiteral("NEW"),
                                           QStringLiteral("duel"));
        l.click(QStringLiteral("AcceptInviteButton"));
    }
    l.click(QStringLiteral("BackButton"));
    QCOMPARE(l.link.types(), frames);
    QVERIFY(l.link.current_room_code.isEmpty());
    QCOMPARE(l.spy->count(), 1);
    QCOMPARE(l.spy->at(0).at(0).toString(), QStringLiteral("online_menu"));
}

void TestMultiplayerLobby::closed_lobby_hears_nothing()
{
    Lobby l;
    l.open();
    l.click(QStringLiteral("FindMatchButton"));
    // Together with the search begun above, this leaves two waits running when the lobby closes:
    // one that would end the search and one that would hide the status line.
    l.m()->friends()->show_status(QStringLiteral("Invite sent!"), FriendsPanelModel::StatusKind::Success);
    l.click(QStringLiteral("BackButton"));
    QCOMPARE(l.spy->count(), 1);
    // The screen object still exists after Back, so a connection left in place would still act:
    // round_started would ask for a second scene, and room_created would change the title.
    emit l.link.round_started(1, 3, {});
    emit l.link.room_created(QStringLiteral("R9"), QStringLiteral("duel"));
    QCOMPARE(l.spy->count(), 1);
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("1v1 Duel"));
    // The waits that come due later do nothing.
    l.tick(10.0);
    // The text is unchanged after 10 seconds, though an open lobby gives up the search after 5.
    // The status line likewise stays where its wait would have hidden it.
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("Searching..."));
    QVERIFY(l.m()->friends()->status_visible());
}

void TestMultiplayerLobby::room_browser_orders_by_rating_distance()
{
    Lobby l;
    l.open();
    l.click(QStringLiteral("FindMatchButton"));
    QVERIFY(l.shown(QStringLiteral("MatchListPanel")));
    QCOMPARE(l.link.count(QStringLiteral("list_rooms")), 1);
    // The rooms arrive as 1200, 1000, 900 and are expected as 1000, 900, 1200: distances of 0, 100
    // and 200 from a rating of 1000. Neither the order of arrival nor a plain sort by rating would
    // give this result.
    emit l.link.room_list_received({room(QStringLiteral("HIGH"), 1200), room(QStringLiteral("EVEN"), 1000),
                                    room(QStringLiteral("LOW"), 900, QStringLiteral("rumble"))});
    const QList<MultiplayerLobbyModel::RoomEntry> e = l.m()->browser_entries;
    // Three rooms make four entries, because Quick Join comes first and repeats the code of the
    // best match. The room itself stays in the list, so EVEN appears twice.
    QCOMPARE(e.size(), 4);
    QCOMPARE(e.at(0).text, QStringLiteral("⚡ Quick Join (Best Match)"));
    QCOMPARE(e.at(0).code, QStringLiteral("EVEN"));
    QCOMPARE(e.at(1).code, QStringLiteral("EVEN"));
    QCOMPARE(e.at(2).code, QStringLiteral("LOW"));
    QCOMPARE(e.at(3).code, QStringLiteral("HIGH"));
    QCOMPARE(e.at(2).mode_letter, QStringLiteral("R"));
    QCOMPARE(e.at(2).mode_tooltip, QStringLiteral("Rumble"));
    QCOMPARE(e.at(1).mode_letter, QStringLiteral("D"));
    QCOMPARE(e.at(1).count_text, QStringLiteral("1/2"));
    // The widget lists them with their Join buttons.
    QCOMPARE(l.screen->findChildren<QPushButton*>(QStringLiteral("MatchJoinButton")).size(), 3);
    l.find<QPushButton>(QStringLiteral("QuickJoinButton"))->click();
    QCOMPARE(l.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), QStringLiteral("EVEN"));
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Joining EVEN..."));
    QVERIFY(!l.shown(QStringLiteral("MatchListPanel")));

    // A room without a rating counts as 1000 and so comes first.
    const auto missing = MultiplayerLobbyModel::room_entries({room(QStringLiteral("A"), 1100), room(QStringLiteral("B"), -1)});
    // B has no rating and is taken as 1000, at distance 0, so it passes A, at distance 100,
    // although A came first in the list.
    QCOMPARE(missing.at(0).code, QStringLiteral("B"));
    QCOMPARE(missing.at(1).creator_mmr, 1000);
}

void TestMultiplayerLobby::room_browser_empty_late_and_lost_replies()
{
    Lobby l;
    l.open();
    l.click(QStringLiteral("FindMatchButton"));
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("Searching..."));
    // The two ticks close in on the limit from both sides: at 4.9 seconds the search still stands,
    // and at 5.0 it is given up.
    l.tick(4.9);
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("Searching..."));
    l.tick(0.1);
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("No open games found"));
    QCOMPARE(l.screen->findChild<QLabel*>(QStringLiteral("MatchListText"))->text(), QStringLiteral("No open games found"));
    emit l.link.room_list_received({});
    QCOMPARE(l.m()->browser_entries.size(), 1);
    // An empty reply has its own text, different from the one for no reply at all. It also shows
    // that a reply arriving after the search was given up is still taken.
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("No open games — create one!"));
    emit l.link.room_list_received({room(QStringLiteral("A"), 1000)});
    // One room gives two entries, Quick Join and the room. An empty list gives only its text,
    // since there is nothing to join quickly.
    QCOMPARE(l.m()->browser_entries.size(), 2);
    // Refresh starts over; its late check leaves a list that came meanwhile.
    l.click(QStringLiteral("RefreshButton"));
    emit l.link.room_list_received({});
    // The check started by Refresh comes due here. As a reply has arrived, it must not replace the
    // text with "No open games found".
    l.tick(5.0);
    QCOMPARE(l.m()->browser_entries.first().text, QStringLiteral("No open games — create one!"));
}

void TestMultiplayerLobby::room_browser_clock_stands_while_hidden()
{
    Lobby l;
    l.open();
    l.click(QStringLiteral("FindMatchButton"));
    l.tick(3.0);
    l.click(QStringLiteral("FindMatchButton")); // hidden
    QVERIFY(!l.shown(QStringLiteral("MatchListPanel")));
    // A hidden browser asks for nothing, however long it stays hidden, and these 30 seconds do not
    // count towards its next refresh.
    l.tick(30.0);
    QCOMPARE(l.link.count(QStringLiteral("list_rooms")), 1);
    l.click(QStringLiteral("FindMatchButton"));
    // Showing the browser again asks at once, so the player does not look at an old list, but this
    // request does not restart the refresh clock.
    QCOMPARE(l.link.count(QStringLiteral("list_rooms")), 2);
    l.tick(1.9);
    QCOMPARE(l.link.count(QStringLiteral("list_rooms")), 2);
    // The clock kept the 3 seconds from before the browser was hidden. With 1.9 more it stands at
    // 4.9 and nothing is sent; the last 0.1 completes the 5 seconds and brings the third request.
    l.tick(0.1);
    QCOMPARE(l.link.count(QStringLiteral("list_rooms")), 3);
}

void TestMultiplayerLobby::public_switch_sends_only_the_players_changes()
{
    Lobby l;
    l.open();
    emit l.link.room_joined(QStringLiteral("R1"), QStringLiteral("duel"));
    auto* toggle = l.find<QCheckBox>(QStringLiteral("PublicToggle"));
    QVERIFY(l.shown(QStringLiteral("PublicToggle")));
    toggle->click();
    QCOMPARE(l.link.last(QStringLiteral("set_visibility")).value(QStringLiteral("visibility")).toString(),
             QStringLiteral("public"));
    // The server's word moves the switch without counting as the player's change. If it were sent
    // back, each announcement would cause a new set_visibility, which is why the count below must
    // still be 1 after two of them.
    emit l.link.visibility_changed(QStringLiteral("private"));
    QVERIFY(!toggle->isChecked());
    emit l.link.visibility_changed(QStringLiteral("public"));
    QVERIFY(toggle->isChecked());
    QCOMPARE(l.link.count(QStringLiteral("set_visibility")), 1);
    toggle->click();
    QCOMPARE(l.link.last(QStringLiteral("set_visibility")).value(QStringLiteral("visibility")).toString(),
             QStringLiteral("private"));
}

void TestMultiplayerLobby::friend_rows_marks_and_invites()
{
    Lobby l;
    const QVariantMap reply{{QStringLiteral("friends"),
                             QVariantList{friend_entry(QStringLiteral("Ada"), 1, QStringLiteral("f1")),
                                          friend_entry(QStringLiteral("Bo"), 0, QStringLiteral("f2")),
                                          friend_entry(QStringLiteral("Cy"), QVariant(), QStringLiteral("f3"))}},
                            {QStringLiteral("incoming_requests"),
                             QVariantList{friend_entry(QStringLiteral("Dee"), QVariant(), QStringLiteral("r1"))}}};
    // The reply must be in place before open(), because the panel asks for the list while the
    // screen is built.
    l.link.replies.insert(QStringLiteral("/api/friends"), {true, reply});
    l.open();
    // The reply comes by way of the event loop, so the check is repeated until the rows are there
    // or the time runs out.
    QTRY_VERIFY(!l.m()->friends()->rows().isEmpty());
    // Requests stand before friends. Only Ada, with is_online 1, gets "● In Game"; Bo with 0 and
    // Cy with no value at all get the same bare mark.
    QCOMPARE(l.friend_rows(), (QStringList{QStringLiteral("📨|Dee"), QStringLiteral("● In Game|Ada"),
                                           QStringLiteral("●|Bo"), QStringLiteral("●|Cy")}));
    QCOMPARE(l.screen->findChildren<QPushButton*>(QStringLiteral("InviteFriendButton")).size(), 0);
    // The request's envelope is drawn from a font, not as the missing-glyph box.
    auto* envelope = l.find<QLabel>(QStringLiteral("FriendMark"));
    QCOMPARE(envelope->text(), QStringLiteral("📨"));
    QVERIFY(drawn_whole(envelope));
    auto* accept = l.find<QPushButton>(QStringLiteral("AcceptFriendButton"));
    QCOMPARE(accept->text(), QStringLiteral("✓"));
    const qsizetype asked = l.link.requests.size();
    accept->click();
    QCOMPARE(l.link.last(QStringLiteral("accept_friend")).value(QStringLiteral("from_id")).toString(), QStringLiteral("r1"));
    QCOMPARE(l.link.requests.size(), asked + 1); // refreshed at once
    // In a room every friend row gets an Invite button.
    l.link.current_room_code = QStringLiteral("R1");
    emit l.link.room_created(QStringLiteral("R1"), QStringLiteral("duel"));
    // The three buttons belong to Ada, Bo and Cy: being offline does not prevent an invite, while
    // the request from Dee gets no button. Retrying gives the rebuilt rows time to settle.
    QTRY_COMPARE(l.screen->findChildren<QPushButton*>(QStringLiteral("InviteFriendButton")).size(), 3);
    l.screen->findChildren<QPushButton*>(QStringLiteral("InviteFriendButton")).first()->click();
    QCOMPARE(l.link.last(QStringLiteral("invite_friend")).value(QStringLiteral("friend_id")).toString(), QStringLiteral("f1"));
    emit l.link.invite_sent(QStringLiteral("f1"));
    QCOMPARE(l.m()->friends()->status_text(), QStringLiteral("Invite sent!"));

    // With no friends and one request: the request row alone.
    l.m()->friends()->rebuild({{QStringLiteral("incoming_requests"),
                                QVariantList{friend_entry(QStringLiteral("Eve"), QVariant(), QStringLiteral("r2"))}}});
    QCOMPARE(l.friend_rows(), QStringList{QStringLiteral("📨|Eve")});
    // With neither friends nor requests the panel still has one row, holding a text and no mark,
    // so the list never looks broken or still loading.
    l.m()->friends()->rebuild({});
    QCOMPARE(l.friend_rows(), QStringList{QStringLiteral("|No friends yet — add someone!")});
}

void TestMultiplayerLobby::friend_requests_and_status_line()
{
    Lobby l;
    l.open();
    FriendsPanelModel* f = l.m()->friends();
    auto* input = l.find<QLineEdit>(QStringLiteral("AddFriendInput"));
    auto* status = l.find<QLabel>(QStringLiteral("FriendStatusLabel"));
    input->setText(QStringLiteral("   "));
    l.click(QStringLiteral("AddFriendButton"));
    QCOMPARE(status->text(), QStringLiteral("Enter a username"));
    QCOMPARE(f->status_kind(), FriendsPanelModel::StatusKind::Error);
    QCOMPARE(l.link.count(QStringLiteral("friend_request")), 0);
    input->setText(QStringLiteral("  Scout "));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(l.link.last(QStringLiteral("friend_request")).value(QStringLiteral("username")).toString(), QStringLiteral("Scout"));
    // The field is emptied once a request has gone out, unlike the room code field, which keeps
    // its text.
    QVERIFY(input->text().isEmpty());
    QCOMPARE(status->text(), QStringLiteral("Sending request..."));
    QCOMPARE(FriendsPanelModel::status_color(f->status_kind()), QStringLiteral("#998c73"));
    // The first wait hides the line, even for the same text shown again.
    l.tick(2.0);
    f->show_status(QStringLiteral("Sending request..."), FriendsPanelModel::StatusKind::Pending);
    l.tick(2.0);
    // The text was shown at 0 and again at 2 seconds, and at 4 the line is gone, only 2 seconds
    // after the second showing. Showing an identical text does not extend the wait.
    QVERIFY(!f->status_visible());
    QVERIFY(status->isHidden());
    // A newer text outlives the older wait.
    emit l.link.friend_request_result(false, QStringLiteral("No such user"), QStringLiteral("Scout"));
    // The refusal is 3 seconds old when Mira's request replaces it. One second later the refusal's
    // wait is over but the new text must remain, and after 3 more, 4 seconds from its own start,
    // it is gone too.
    l.tick(3.0);
    emit l.link.friend_request_incoming(QStringLiteral("Mira"), QStringLiteral("m1"), QString());
    QCOMPARE(f->status_text(), QStringLiteral("Mira sent you a friend request!"));
    QCOMPARE(f->status_kind(), FriendsPanelModel::StatusKind::Incoming);
    l.tick(1.0);
    QVERIFY(f->status_visible());
    l.tick(3.0);
    QVERIFY(!f->status_visible());
    emit l.link.friend_accepted(QStringLiteral("Mira"), QStringLiteral("m1"));
    QCOMPARE(f->status_text(), QStringLiteral("Friend added!"));
    QCOMPARE(f->status_kind(), FriendsPanelModel::StatusKind::Success);
    // Each of these asked for the list again, every 10 s as well.
    const int asked = l.link.waiting(QStringLiteral("/api/friends"));
    // Ten seconds in one tick cover exactly one period of the regular refresh, so the number of
    // requests grows by one and not more.
    l.tick(10.0);
    QCOMPARE(l.link.waiting(QStringLiteral("/api/friends")), asked + 1);
}

void TestMultiplayerLobby::friends_panel_needs_an_identity()
{
    struct Case { const char* id; const char* token; bool shown; };
    // With no id there is no panel. A guest id needs a token as well, while the id 1001 is enough
    // without one. Every case ties the panel to the request: a hidden panel must not ask for
    // friends either.
    for (const Case c : {Case{"", "", false}, Case{"guest_77", "", false}, Case{"guest_77", "tok-guest", true},
                         Case{"1001", "", true}}) {
        Lobby l(QStringLiteral("duel"), false);
        l.link.local_discord_id = QString::fromLatin1(c.id);
        l.link.auth_token = QString::fromLatin1(c.token);
        l.open();
        QCOMPARE(l.shown(QStringLiteral("FriendsPanel")), c.shown);
        QCOMPARE(l.link.requests.contains(QStringLiteral("/api/friends")), c.shown);
    }
}

void TestMultiplayerLobby::friends_in_the_browser_build_come_from_the_page()
{
    Lobby l;
    FakePageBridge page;
    // The bridge has to be set before open(), since its presence decides whether the first request
    // goes through the page or through the link.
    l.t.w().page = &page;
    l.open();
    QVERIFY(l.link.requests.isEmpty()); // the page asks, not the client
    QCOMPARE(page.scripts.size(), 1);
    QVERIFY(page.scripts.first().contains(QStringLiteral("\"_ovnFriends\"")));
    QVERIFY(page.scripts.first().contains(QStringLiteral("token=")));
    // The page answers by storing its result in a global, which the panel reads one second after
    // asking. At 0.9 seconds it has not looked yet.
    l.tick(0.9);
    QCOMPARE(page.reads(), 0);
    l.tick(0.1); // nothing stored yet: "{}" leaves the list as it was
    QCOMPARE(page.reads(), 1);
    // An empty object means that the page has no answer yet, which differs from an answer with no
    // friends. The list must not count as loaded, or the player would be told that there are none.
    QVERIFY(!l.m()->friends()->has_loaded());
    page.globals.insert(QStringLiteral("_ovnFriends"),
                        QStringLiteral("{\"friends\":[{\"friend_id\":\"f1\",\"username\":\"Ada\",\"is_online\":1}]}"));
    // Each refresh runs the whole cycle again: ask, wait a second, read the global. The global is
    // therefore set before the tick that reads it.
    l.m()->friends()->refresh();
    l.tick(1.0);
    QCOMPARE(l.friend_rows(), QStringList{QStringLiteral("● In Game|Ada")});
    // An error object from the page shows the empty list.
    page.globals.insert(QStringLiteral("_ovnFriends"), QStringLiteral("{\"error\":\"Unauthorized\"}"));
    l.m()->friends()->refresh();
    l.tick(1.0);
    QCOMPARE(l.friend_rows(), QStringList{QStringLiteral("|No friends yet — add someone!")});
    page.globals.insert(QStringLiteral("_ovnFriends"), QStringLiteral("not json"));
    l.m()->friends()->refresh();
    l.tick(1.0);
    QCOMPARE(l.friend_rows(), QStringList{QStringLiteral("|No friends yet — add someone!")});
}

void TestMultiplayerLobby::invite_overlay_texts_and_accept()
{
    Lobby l;
    l.open();
    emit l.link.friend_invite_received(QStringLiteral("Ada"), QString(), QStringLiteral("DUEL1"), QStringLiteral("duel"));
    QVERIFY(l.shown(QStringLiteral("InviteOverlay")));
    QCOMPARE(l.text(QStringLiteral("InviteLabel")), QStringLiteral("Ada invited you to a duel!"));
    // A second invite takes the place of the first, in the text and in what Accept will join: the
    // frame below carries RUMB2 and not DUEL1.
    emit l.link.friend_invite_received(QStringLiteral("Bo"), QString(), QStringLiteral("RUMB2"), QStringLiteral("rumble"));
    QCOMPARE(l.text(QStringLiteral("InviteLabel")), QStringLiteral("Bo invited you to Vuruve Di Zir Avize!"));
    l.click(QStringLiteral("AcceptInviteButton"));
    QVERIFY(!l.shown(QStringLiteral("InviteOverlay")));
    QCOMPARE(l.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), QStringLiteral("RUMB2"));
    QCOMPARE(l.text(QStringLiteral("StatusLabel")), QStringLiteral("Joining RUMB2..."));
    // No room had been entered, so accepting sends the join alone. The case of a player already in
    // a room follows in the next test.
    QCOMPARE(l.link.count(QStringLiteral("leave_room")), 0);
    emit l.link.friend_invite_received(QStringLiteral("Cy"), QString(), QStringLiteral("C3"), QStringLiteral("duel"));
    l.click(QStringLiteral("DeclineInviteButton"));
    QVERIFY(!l.shown(QStringLiteral("InviteOverlay")));
    // Calling the model directly gets past the hidden overlay. Declining must forget the code
    // itself, or this call would join C3 and bring the count to 2.
    l.m()->accept_invite(); // nothing is remembered any more
    QCOMPARE(l.link.count(QStringLiteral("join_room")), 1);
}

void TestMultiplayerLobby::accepting_an_invite_in_a_room_leaves_it_and_resets_ready()
{
    Lobby l;
    l.open();
    l.link.current_room_code = QStringLiteral("OLD");
    emit l.link.room_joined(QStringLiteral("OLD"), QStringLiteral("duel"));
    l.click(QStringLiteral("ReadyButton"));
    emit l.link.friend_invite_received(QStringLiteral("Ada"), QString(), QStringLiteral("NEW"), QStringLiteral("duel"));
    l.click(QStringLiteral("AcceptInviteButton"));
    // Only the last two frames are compared, as a ready frame precedes them. The old room has to
    // be left before the new one is joined.
    QCOMPARE(l.link.types().mid(l.link.types().size() - 2),
             (QStringList{QStringLiteral("leave_room"), QStringLiteral("join_room")}));
    QVERIFY(l.link.current_room_code.isEmpty());
    // The confirmation of the new room has to bring up a fresh Ready. The press made in OLD must
    // not carry over, or the player could never get ready in NEW.
    emit l.link.room_joined(QStringLiteral("NEW"), QStringLiteral("duel"));
    auto* ready = l.find<QPushButton>(QStringLiteral("ReadyButton"));
    QVERIFY(l.shown(QStringLiteral("ReadyButton")));
    QVERIFY(ready->isEnabled());
    QCOMPARE(ready->text(), QStringLiteral("Ready"));
    ready->click();
    // One ready frame for each room: the second shows that the model accepts a press again.
    QCOMPARE(l.link.count(QStringLiteral("ready")), 2);
}

// Names, rooms, invites, factions and errors come from the server or other
// players: markup in them is shown as written, never rendered.
void TestMultiplayerLobby::server_texts_show_as_written_data()
{
    QTest::addColumn<LobbyStep>("step");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString ada = QStringLiteral("<b>Ada</b>"), code = QStringLiteral("<u>R1</u>");
    // The steps capture by value, here and below, because they run after this function has
    // returned and its local variables are gone.
    const auto in_a_room = [code](Lobby& l) { emit l.link.room_created(code, QStringLiteral("duel")); };
    const auto listed = [ada, code](Lobby& l) {
        l.click(QStringLiteral("FindMatchButton"));
        QVariantMap r = room(code, 1000);
        r.insert(QStringLiteral("creator_name"), ada);
        emit l.link.room_list_received({r});
    };
    // The explicit LobbyStep is needed because each lambda has a type of its own, and the table
    // accepts only values of the column's type.
    QTest::newRow("room code") << LobbyStep(in_a_room) << "RoomCodeLabel" << code;
    QTest::newRow("player who joined") << LobbyStep([in_a_room, ada](Lobby& l) {
        in_a_room(l);
        emit l.link.player_joined(ada, QString(), 2);
    }) << "PlayersLabel" << ada + " joined! (2/2)";
    QTest::newRow("player who left") << LobbyStep([in_a_room, ada](Lobby& l) {
        in_a_room(l);
        emit l.link.player_left(ada);
    }) << "PlayersLabel" << ada + " left. Waiting for opponent...";
    QTest::newRow("factions") << LobbyStep([in_a_room](Lobby& l) {
        // The factions come before the room, as room_created is the moment the banner reads them.
        l.link.current_active_factions = {QStringLiteral("<i>Rust</i>")};
        in_a_room(l);
    }) << "FactionsBanner" << "FACTIONS THIS MATCH:  <i>Rust</i>    +  Neutral";
    QTest::newRow("server error") << LobbyStep([](Lobby& l) {
        emit l.link.server_error(QStringLiteral("<font color=red>Room full</font>"));
    }) << "ErrorLabel" << "<font color=red>Room full</font>";
    QTest::newRow("invite") << LobbyStep([ada](Lobby& l) {
        emit l.link.friend_invite_received(ada, QString(), QStringLiteral("K"), QStringLiteral("duel"));
    }) << "InviteLabel" << ada + " invited you to a duel!";
    QTest::newRow("listed room's creator") << LobbyStep(listed) << "MatchCreator" << ada;
    QTest::newRow("joining a listed room") << LobbyStep([listed](Lobby& l) {
        listed(l);
        // The expected status keeps the lower case u of the tag: a listed code is shown as it
        // came, not in upper case as a typed one is.
        l.click(QStringLiteral("MatchJoinButton"));
    }) << "StatusLabel" << "Joining " + code + "...";
    QTest::newRow("friend") << LobbyStep([ada](Lobby& l) {
        l.link.replies.insert(QStringLiteral("/api/friends"),
                              {true, {{QStringLiteral("friends"), QVariantList{friend_entry(ada, 1, "f1")}}}});
        // The lobby is already open when a step runs, so the reply just stored has to be asked for
        // again.
        l.m()->friends()->refresh();
        // If the row never appears, this returns from the lambda only and not from the test, which
        // is why the test goes on to check the widget for itself.
        QTRY_VERIFY(l.find<QWidget>(QStringLiteral("FriendName")));
    }) << "FriendName" << ada;
    QTest::newRow("friend request's reply") << LobbyStep([](Lobby& l) {
        emit l.link.friend_request_result(false, QStringLiteral("<a href=x>No such user</a>"), QString());
    }) << "FriendStatusLabel" << "<a href=x>No such user</a>";
    QTest::newRow("friend request from") << LobbyStep([ada](Lobby& l) {
        emit l.link.friend_request_incoming(ada, QString(), QString());
    }) << "FriendStatusLabel" << ada + " sent you a friend request!";
}

void TestMultiplayerLobby::server_texts_show_as_written()
{
    QFETCH(LobbyStep, step);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Lobby l;
    l.open();
    step(l);
    // The name is looked up as a plain QWidget, so the table does not depend on which widget class
    // shows a text. The null check must come before plainly_shown() is given the pointer.
    QWidget* widget = l.find<QWidget>(label);
    QVERIFY(widget);
    QCOMPARE(plainly_shown(widget), shown);
}

// Provides main() with the application object that widgets cannot exist without. The moc file has
// to be included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestMultiplayerLobby)
#include "test_multiplayer_lobby.moc"
