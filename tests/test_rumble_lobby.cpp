// The rumble lobby: the eight slots and the AI characters drawn into them,
// joins and leaves, the faction ticker and the lobby background, the four
// start paths (the offline one as a whole match played to its end on the
// match screen), Back, Invite with its connection try, the friends panel,
// the invite overlay and the rumble queue.
#include "core/base/frame_tick.h"
#include "core/base/pacer.h"
#include "core/cards/database.h"
#include "core/match/match_manager.h"
#include "core/match_screen/combat_engine.h"
#include "core/match_screen/game_manager.h"
#include "core/match_screen/match_end.h"
#include "core/online/friends_panel_model.h"
#include "services/card_art.h"
#include "services/match_theme.h"
#include "support/lobby_doubles.h"
#include "support/offline_match.h"
#include "support/test_world.h"
#include "ui/app_window.h"
#include "ui/match/main_board.h"
#include "ui/scene_transition.h"
#include "ui/screens/rumble_lobby.h"
#include "ui/screens/rumble_lobby_model.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <functional>

namespace {

// Builds n characters numbered from 1, so their names are all different and a character drawn
// twice can be noticed. With n = 0 the list is empty.
QVariantList characters(int n)
{
    QVariantList out;
    for (int i = 1; i <= n; ++i)
        out.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("Char %1").arg(i)},
                               {QStringLiteral("title"), QStringLiteral("Title %1").arg(i)},
                               {QStringLiteral("aggression"), 0.5}});
    return out;
}

// A rumble lobby on a test world whose network is a recording link. Building the fixture does not
// open the screen: a case first sets up the link, the characters or the page, then calls open(),
// because the lobby reads some of these while it is being built.
struct Rumble
{
    explicit Rumble(int chars = 9, bool with_services = false) : t(11, with_services)
    {
        // The members are already built when this body runs, so the address of link is that of a
        // finished object although it is declared further down.
        t.w().network = &link;
        t.w().match->ai_characters = characters(chars);
    }
    // Can be called again for a second lobby on the same world and link. Reset screen first in
    // that case, since the assignment builds the new lobby before it destroys the old one. The spy
    // is attached after construction and misses scene requests made by the constructor.
    void open()
    {
        screen = std::make_unique<RumbleLobby>(t.world);
        spy = std::make_unique<QSignalSpy>(screen.get(), &RumbleLobby::scene_requested);
        screen->resize(1600, 900);
    }
    RumbleLobbyModel* m() { return screen->model(); }
    // Gives null when no child has that name and type. status() and click() use the result
    // unchecked, so they need a name that exists.
    template <typename T = QWidget>
    T* find(const QString& name) { return screen->findChild<T*>(name); }
    QString status() { return find<QLabel>(QStringLiteral("StatusLabel"))->text(); }
    void click(const QString& name) { find<QPushButton>(name)->click(); }
    // Time here is in seconds and moves only with these calls, which lets cases stop just short of
    // a limit.
    void tick(double s) { t.w().frames->tick(s); }
    // One string per slot, such as "P TESTER 01". The number comes last so that a case can cut it
    // off and compare badge and name alone.
    QStringList tile_names()
    {
        QStringList out;
        for (const RumbleLobbyModel::Tile& tile : m()->tiles())
            out.append(tile.badge + QLatin1Char(' ') + tile.name + QLatin1Char(' ') + tile.number);
        return out;
    }
    // First argument of the latest scene request, or an empty string when there was none.
    QString last_scene() { return spy->isEmpty() ? QString() : spy->last().at(0).toString(); }
    // A player with an identity (but not connected).
    void identity() { link.local_discord_id = QStringLiteral("1001"); link.local_username = QStringLiteral("Tester"); }

    // The order of the members matters: link is built from t.world, and the screen and its spy are
    // destroyed before the link and the world they use.
    TestWorld t;
    RecordingLink link{t.world};
    std::unique_ptr<RumbleLobby> screen;
    std::unique_ptr<QSignalSpy> spy;
};

// What a case does to an open lobby.
using RumbleStep = std::function<void(Rumble&)>;

} // namespace

// Needed so that a QTest data column can hold a function. The macro has to stand at global scope,
// outside the unnamed namespace, and before the first column of this type.
Q_DECLARE_METATYPE(RumbleStep)

class TestRumbleLobby : public QObject
{
    Q_OBJECT

private slots:
    void slots_hold_the_player_and_drawn_characters_data();
    void slots_hold_the_player_and_drawn_characters();
    void local_name_and_nameless_characters();
    void humans_join_and_leave();
    void ticker_text_and_colours();
    void ticker_scrolls_in_and_loops();
    void factions_are_picked_once_and_kept();
    void background_arrives_later_and_is_replaced();
    void offline_start_hands_the_slots_to_the_match();
    void offline_start_plays_a_whole_match_on_the_match_screen();
    void start_during_the_lobbys_own_fade_still_opens_the_match();
    void start_in_a_room_or_signed_in_goes_to_the_server();
    void browser_start_tries_the_server_for_five_seconds_data();
    void browser_start_tries_the_server_for_five_seconds();
    void invite_connects_and_opens_a_room();
    void invite_without_a_server_data();
    void invite_without_a_server();
    void back_closes_only_what_the_lobby_opened();
    void friends_panel_rows();
    void invite_overlay_while_online();
    void stored_join_code_goes_online();
    void queue_found_and_timed_out();
    void queue_found_takes_the_lobby_online();
    void search_that_never_connects_times_out();
    void no_identity_no_invite_or_find_match();
    void server_texts_show_as_written_data();
    void server_texts_show_as_written();
};

void TestRumbleLobby::slots_hold_the_player_and_drawn_characters_data()
{
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("drawn");
    // Seven seats are left beside the player, so two of the nine characters stay out. With four,
    // three seats remain empty.
    QTest::newRow("nine characters") << 9 << 7;
    QTest::newRow("seven characters") << 7 << 7;
    QTest::newRow("four characters") << 4 << 4;
    QTest::newRow("none") << 0 << 0;
}

void TestRumbleLobby::slots_hold_the_player_and_drawn_characters()
{
    QFETCH(int, chars);
    QFETCH(int, drawn);
    Rumble r(chars);
    r.open();
    QCOMPARE(r.m()->selected_characters.size(), drawn);
    const QList<RumbleLobbyModel::Tile> tiles = r.m()->tiles();
    QCOMPARE(tiles.size(), 8);
    QCOMPARE(r.screen->findChildren<QWidget*>(QStringLiteral("SlotTile")).size(), 8);
    QCOMPARE(tiles.at(0).badge, QStringLiteral("P"));
    QCOMPARE(tiles.at(0).name, QStringLiteral("YOU"));
    // Collects the names of the drawn characters. A repeated name would leave the set smaller than
    // the number drawn.
    QSet<QString> seen;
    for (int i = 1; i < 8; ++i) {
        // Index 1 is slot 02. A fixed leading zero is enough because the numbers end at 08.
        QCOMPARE(tiles.at(i).number, QStringLiteral("0%1").arg(i + 1));
        // An empty slot carries the AI badge as well, so the badge does not tell the two apart;
        // kind does.
        QCOMPARE(tiles.at(i).badge, QStringLiteral("AI"));
        if (i <= drawn) {
            QCOMPARE(tiles.at(i).kind, RumbleLobbyModel::Tile::Kind::Ai);
            // Tiles show names in capitals, so "Char 3" appears as "CHAR 3".
            QVERIFY(tiles.at(i).name.startsWith(QStringLiteral("CHAR ")));
            seen.insert(tiles.at(i).name);
        } else {
            QCOMPARE(tiles.at(i).kind, RumbleLobbyModel::Tile::Kind::Empty);
            QCOMPARE(tiles.at(i).name, QStringLiteral("EMPTY SLOT"));
        }
    }
    QCOMPARE(seen.size(), drawn); // all different
}

void TestRumbleLobby::local_name_and_nameless_characters()
{
    for (const QString& name : {QString(), QStringLiteral("Guest"), QStringLiteral("Mira")}) {
        Rumble r(1);
        r.link.local_username = name;
        // This character has a title but no name, and its tile falls back to "AI".
        r.t.w().match->ai_characters = {QVariantMap{{QStringLiteral("title"), QStringLiteral("No name")}}};
        r.open();
        // No name and "Guest" both give "YOU". A real name is shown in capitals.
        QCOMPARE(r.m()->tiles().at(0).name, name == QLatin1String("Mira") ? QStringLiteral("MIRA") : QStringLiteral("YOU"));
        QCOMPARE(r.m()->tiles().at(1).name, QStringLiteral("AI"));
    }
    // Two openings usually differ in characters or their order.
    Rumble a(9), b(9);
    // The fixture builds both worlds with the same arguments. Without another seed for b before
    // open() draws, the two lobbies could show the same slots.
    b.t.w().rng.seed(99);
    a.open();
    b.open();
    QVERIFY(a.tile_names() != b.tile_names());
}

void TestRumbleLobby::humans_join_and_leave()
{
    Rumble r(9);
    r.link.sign_in(QStringLiteral("Tester"));
    r.open();
    r.click(QStringLiteral("InviteButton")); // goes online at once
    const QStringList before = r.tile_names();
    // The 5 sent along does not reach the status line. The lobby counts its own list of humans,
    // where Tester and Scout make 2.
    emit r.link.player_joined(QStringLiteral("Scout"), QString(), 5);
    QCOMPARE(r.status(), QStringLiteral("Scout joined! (2/8 players)"));
    emit r.link.player_joined(QStringLiteral("Wren"), QString(), 2);
    // Two joins move the characters two seats down, so whoever stood at index 1 now stands at
    // index 3. The comparison below cuts the last word of each string, the slot number, because
    // that changes with the seat.
    QStringList after = r.tile_names();
    QCOMPARE(after.at(0), QStringLiteral("P TESTER 01"));
    QCOMPARE(after.at(1), QStringLiteral("P SCOUT 02"));
    QCOMPARE(after.at(2), QStringLiteral("P WREN 03"));
    // The first five characters shown before stay in their order.
    for (int i = 3; i < 8; ++i)
        QCOMPARE(after.at(i).section(QLatin1Char(' '), 0, -2), before.at(i - 2).section(QLatin1Char(' '), 0, -2));
    // Eight seats less three humans.
    QCOMPARE(r.m()->selected_characters.size(), 5);
    emit r.link.player_left(QStringLiteral("Scout"));
    QCOMPARE(r.status(), QStringLiteral("Scout left. (2/8 players)"));
    QCOMPARE(r.m()->human_players, (QStringList{QStringLiteral("Tester"), QStringLiteral("Wren")}));
    QCOMPARE(r.m()->selected_characters.size(), 6); // drawn anew from the whole list
    // A name that is not in the list takes nobody out.
    emit r.link.player_left(QStringLiteral("Nobody"));
    QCOMPARE(r.m()->human_players.size(), 2);
    emit r.link.player_left(QStringLiteral("Wren"));
    QCOMPARE(r.status(), QStringLiteral("Wren left. (1/8 players)"));
    QCOMPARE(r.screen->findChildren<QWidget*>(QStringLiteral("SlotTile")).size(), 8);
}

void TestRumbleLobby::ticker_text_and_colours()
{
    const auto runs = RumbleLobbyModel::ticker_runs(
        {QStringLiteral("Rigs"), QStringLiteral("Mystery"), QStringLiteral("Neutral")});
    const QString segment = QStringLiteral("FACTIONS THIS MATCH   ◆   RIGS   ·   MYSTERY   ·   NEUTRAL");
    // The segment appears twice with a gap between. With the same text on both sides, moving the
    // band back by one segment and its gap looks like no jump.
    QCOMPARE(RumbleLobbyModel::ticker_plain_text(runs),
             segment + QStringLiteral("       ••       ") + segment);
    // Run 0 is the heading and run 1 the diamond. The factions follow at 2, 4 and 6 with a
    // separator between them, so the dots at 8 hold that place for a list of three.
    QCOMPARE(runs.at(0).color, QStringLiteral("#d4a54a"));
    QCOMPARE(runs.at(1).color, QStringLiteral("#6f5538"));
    QCOMPARE(runs.at(2).color, MatchTheme::FACTION_COLORS.value(QStringLiteral("Rigs")));
    QCOMPARE(runs.at(4).color, QStringLiteral("#bfae96")); // not in the table
    QCOMPARE(runs.at(6).color, MatchTheme::FACTION_COLORS.value(QStringLiteral("Neutral")));
    QCOMPARE(runs.at(8).text, QStringLiteral("••"));
    QCOMPARE(runs.at(8).color, QStringLiteral("#3a2e22"));
}

void TestRumbleLobby::ticker_scrolls_in_and_loops()
{
    // A loop distance of 0 means the width is not known, and the text stays where it is.
    QCOMPARE(RumbleLobbyModel::advance_ticker(100.0, 1.0, 0.0), 100.0); // not measured yet
    // The text moves 90 pixels a second to the left: 100 - 90 × 0.5 = 55.
    QCOMPARE(RumbleLobbyModel::advance_ticker(100.0, 0.5, 400.0), 55.0);
    // -390 - 45 = -435 lies beyond one loop of 400, so 400 is added back and the text goes on at
    // -35.
    QCOMPARE(RumbleLobbyModel::advance_ticker(-390.0, 0.5, 400.0), -35.0);

    Rumble r;
    r.open();
    r.screen->show();
    // The band's visibility and width are checked below, and isVisible() stays false for a child
    // as long as its window is not shown.
    QVERIFY(QTest::qWaitForWindowExposed(r.screen.get()));
    FactionsTicker* band = r.screen->ticker();
    QVERIFY(band->isVisible());
    QCOMPARE(band->height(), 78);
    // The text starts at the right edge, just out of sight, and scrolls in from there.
    QCOMPARE(band->text_x(), double(band->width()));
    // It stands right after the status line.
    auto* column = r.find(QStringLiteral("VBox"))->layout();
    QCOMPARE(column->indexOf(band), column->indexOf(r.find(QStringLiteral("StatusLabel"))) + 1);
    // A frame of length zero lets the measuring run without moving the text, so start below is
    // still an unscrolled position.
    r.tick(0.0); // the text is measured one frame later
    QVERIFY(band->loop_distance() > 0.0);
    const double start = band->text_x();
    r.tick(1.0);
    QCOMPARE(band->text_x(), start - 90.0);
    // An empty faction list hides the band.
    r.link.current_active_factions.clear();
    emit r.link.room_created(QStringLiteral("X"), QStringLiteral("rumble")); // not online: not heard
    // Emptying the list does nothing to the band by itself. The next case goes online first and
    // then sees it hidden.
    QVERIFY(band->isVisible());
}

void TestRumbleLobby::factions_are_picked_once_and_kept()
{
    Rumble r;
    r.open();
    const QStringList first = r.link.current_active_factions;
    // Six factions and Neutral, which comes last. The offline start relies on this order when it
    // passes on only the first six.
    QCOMPARE(first.size(), 7);
    QCOMPARE(first.last(), QStringLiteral("Neutral"));
    QCOMPARE(QSet<QString>(first.begin(), first.end()).size(), 7);
    r.screen.reset();
    r.open();
    // The picked list is kept on the link, which outlives the screen, so the second lobby finds it
    // and does not pick again.
    QCOMPARE(r.link.current_active_factions, first);
    // A room's own list replaces the ticker once the room is made.
    r.link.sign_in();
    r.screen.reset();
    r.open();
    r.click(QStringLiteral("InviteButton"));
    // Set before the signal, because room_created carries only the code and the mode. The lobby
    // takes the factions from the link when it hears it.
    r.link.current_active_factions = {};
    emit r.link.room_created(QStringLiteral("ROOM"), QStringLiteral("rumble"));
    QVERIFY(!r.m()->ticker_visible());
    // isHidden() is used because this screen is never shown: isVisible() would be false here even
    // for a band that is not hidden.
    QVERIFY(r.screen->ticker()->isHidden());
}

void TestRumbleLobby::background_arrives_later_and_is_replaced()
{
    // With services, since the picture is placed in their card art store.
    Rumble r(9, true);
    r.t.w().network = &r.link;
    r.open();
    // Before the picture arrives the lobby may have no background widget yet, or one with an empty
    // image. Either will do.
    QVERIFY(!r.find(QStringLiteral("LobbyBgOverlay")) ||
            static_cast<LobbyBackground*>(r.find(QStringLiteral("LobbyBgOverlay")))->image().isNull());
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The signal names the picture but does not carry it, so the image has to be in the store
    // before the signal is sent.
    r.t.services->card_art->_decorative_textures.insert(QStringLiteral("backgrounds/background_lobby"), picture);
    emit r.t.w().database->decorative_art_ready(QStringLiteral("keyword_icons/keyword_icon_surge"));
    auto* bg = static_cast<LobbyBackground*>(r.find(QStringLiteral("LobbyBgOverlay")));
    QVERIFY(bg->image().isNull()); // other pictures are not this one
    emit r.t.w().database->decorative_art_ready(QStringLiteral("backgrounds/background_lobby"));
    QCOMPARE(bg->image().pixelColor(0, 0), QColor(Qt::red));
    picture.fill(Qt::blue);
    r.t.services->card_art->_decorative_textures.insert(QStringLiteral("backgrounds/background_lobby"), picture);
    emit r.t.w().database->decorative_art_ready(QStringLiteral("backgrounds/background_lobby"));
    // The second picture goes into the widget that is already there. That keeps bg valid and
    // avoids a stack of backgrounds.
    QCOMPARE(r.screen->findChildren<QWidget*>(QStringLiteral("LobbyBgOverlay")).size(), 1);
    QCOMPARE(bg->image().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(r.screen->children().indexOf(bg) >= 0, true);
    // Beneath every other element of the screen.
    QWidget* lowest = nullptr;
    // Qt keeps child widgets in stacking order, lowest first, so the first widget found lies
    // beneath the others.
    for (QObject* o : r.screen->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !lowest)
            lowest = w;
    QCOMPARE(lowest, static_cast<QWidget*>(bg));
}

void TestRumbleLobby::offline_start_hands_the_slots_to_the_match()
{
    Rumble r(9);
    // A room left recorded (made after its lobby was left) must not send
    // the offline match online.
    r.link.ws_connected = true;
    r.link.current_room_code = QStringLiteral("STALE");
    r.open();
    const QStringList factions = r.link.current_active_factions;
    r.click(QStringLiteral("StartButton"));
    QVERIFY(!r.find<QPushButton>(QStringLiteral("StartButton"))->isEnabled());
    QCOMPARE(r.last_scene(), QStringLiteral("main_board"));
    // The old code is cleared on the way out, so the match screen does not find a room to join.
    QVERIFY(r.link.current_room_code.isEmpty());
    // The match screen gets its setup through this metadata entry. It is also how other cases tell
    // an offline start from an online one, since both request main_board.
    const QVariantMap config = r.t.w().match->metadata.value(QStringLiteral("custom_config")).toMap();
    QCOMPARE(config.size(), 3);
    QCOMPARE(config.value(QStringLiteral("num_ai")).toInt(), 7);
    QCOMPARE(config.value(QStringLiteral("characters")).toList(), r.m()->selected_characters);
    // Seven factions were picked, but the config holds six: the last one, Neutral, is left out.
    QCOMPARE(config.value(QStringLiteral("factions")).toStringList(), factions.mid(0, 6));
}

void TestRumbleLobby::offline_start_plays_a_whole_match_on_the_match_screen()
{
    TestWorld t(5);
    // Unlike the other cases, this one needs real cards and characters, because the match is
    // played through.
    t.w().start(); // the built-in card file and AI characters
    RecordingLink link(t.world);
    t.w().network = &link;
    AppWindow window(t.world);
    window.resize(1600, 900);
    QVERIFY(window.transition()->switch_to(QStringLiteral("rumble_lobby")));
    auto* lobby = qobject_cast<RumbleLobby*>(window.transition()->current_screen());
    QVERIFY(lobby);
    // Copied before Start is pressed, because the press replaces the lobby with the match screen.
    const QList<RumbleLobbyModel::Tile> shown = lobby->model()->tiles();
    const QStringList factions = link.current_active_factions;
    lobby->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
    QCOMPARE(window.transition()->current_name(), QStringLiteral("main_board"));
    auto* board = qobject_cast<MainBoard*>(window.transition()->current_screen());
    QVERIFY(board);
    // Start changes the screen at once, but the match itself begins a little later, so the case
    // waits for its first round.
    QTRY_VERIFY(t.w().match->current_round >= 1); // the match opens once the screen stands
    GameManager* gm = board->gm();
    QVERIFY(!gm->is_online);
    MatchManager* match = t.w().match;
    QCOMPARE(match->players.size(), 8);
    // The match keeps the order of the slots: player 3 is the character shown in tile 3. The match
    // holds names as written, so they are put in capitals to compare.
    for (int id = 1; id <= 7; ++id)
        QCOMPARE(match->get_player(id)->player_name.toUpper(), shown.at(id).name);
    // The config carried six names, yet the match runs with the full list of seven in the lobby's
    // order.
    QCOMPARE(match->active_factions, factions);
    // The config is removed once used, so that a later match does not start from it.
    QVERIFY(!match->metadata.contains(QStringLiteral("custom_config")));

    // Fight every round as the player would, until the match is over.
    play_offline_match_to_end(t, gm);
    QVERIFY(match->is_game_over());
    QVERIFY(match->get_human()->placement >= 1);
}

void TestRumbleLobby::start_during_the_lobbys_own_fade_still_opens_the_match()
{
    TestWorld t(5);
    t.w().match->ai_characters = characters(7);
    RecordingLink link(t.world);
    t.w().network = &link;
    AppWindow window(t.world);
    window.resize(1280, 720);
    window.transition()->switch_to(QStringLiteral("main_menu"));
    // Switched on after the menu stands, so that the change to the lobby takes real time and
    // leaves a fade to press into.
    t.w().pacer->set_mode(Pacer::Mode::RealTime);
    QVERIFY(window.transition()->change_scene(QStringLiteral("rumble_lobby")));
    QTRY_COMPARE(window.transition()->current_name(), QStringLiteral("rumble_lobby"));
    // The point of the case: the lobby is already the current screen while its fade is still
    // running.
    QVERIFY(window.transition()->is_transitioning()); // still fading in
    // Pressed as soon as it shows (the fade lets no press through; the model is asked directly).
    qobject_cast<RumbleLobby*>(window.transition()->current_screen())->model()->start_pressed();
    // A scene request made during a running fade must not be lost, or the player would be stuck in
    // a lobby whose Start was already pressed.
    QTRY_COMPARE(window.transition()->current_name(), QStringLiteral("main_board"));
}

void TestRumbleLobby::start_in_a_room_or_signed_in_goes_to_the_server()
{
    {
        Rumble r;
        r.link.sign_in();
        r.open();
        r.click(QStringLiteral("StartButton"));
        QCOMPARE(r.link.pending_mode, QStringLiteral("rumble"));
        // Signed in but without a room, so Start first asks the server for one.
        QCOMPARE(r.link.last(QStringLiteral("create_room")).value(QStringLiteral("mode")).toString(), QStringLiteral("rumble"));
        QCOMPARE(r.status(), QStringLiteral("Starting..."));
        // The test plays the server here. The recording link only notes what was sent, so the room
        // code is set by hand before the answer is given.
        r.link.current_room_code = QStringLiteral("RM1");
        emit r.link.room_created(QStringLiteral("RM1"), QStringLiteral("rumble"));
        QCOMPARE(r.status(), QStringLiteral("Starting game..."));
        QCOMPARE(r.link.count(QStringLiteral("start_game")), 1);
        // Sending start_game does not change the screen. The lobby waits until the server opens
        // the first round.
        QVERIFY(r.last_scene().isEmpty());
        emit r.link.round_started(1, 3, {});
        QCOMPARE(r.last_scene(), QStringLiteral("main_board"));
    }
    {
        // Already in a room (a friend joined after Invite): the server starts it.
        Rumble r;
        r.link.sign_in();
        r.open();
        r.click(QStringLiteral("InviteButton"));
        r.link.current_room_code = QStringLiteral("RM2");
        emit r.link.room_created(QStringLiteral("RM2"), QStringLiteral("rumble"));
        r.click(QStringLiteral("StartButton"));
        QCOMPARE(r.link.count(QStringLiteral("start_game")), 1);
        // Still the one room made by Invite. Start uses it and does not ask for another.
        QCOMPARE(r.link.count(QStringLiteral("create_room")), 1);
        QCOMPARE(r.status(), QStringLiteral("Starting..."));
        emit r.link.server_error(QStringLiteral("Not the host"));
        QCOMPARE(r.status(), QStringLiteral("Error: Not the host"));
        QVERIFY(!r.find<QPushButton>(QStringLiteral("StartButton"))->isEnabled());
    }
}

void TestRumbleLobby::browser_start_tries_the_server_for_five_seconds_data()
{
    // Selects how the attempt ends. The other two columns tell what the lobby shows then and
    // whether an offline match was started.
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("offline");
    QTest::newRow("time-out") << "timeout" << "Connection timed out — playing offline" << true;
    QTest::newRow("error") << "error" << "Server unavailable — playing offline" << true;
    QTest::newRow("signed in") << "auth" << "Connecting..." << false;
}

void TestRumbleLobby::browser_start_tries_the_server_for_five_seconds()
{
    QFETCH(QString, outcome);
    QFETCH(QString, status);
    QFETCH(bool, offline);
    Rumble r;
    FakePageBridge page;
    // The page bridge stands for running in a browser, and it is in place before the lobby is
    // opened.
    r.t.w().page = &page;
    r.identity();
    r.open();
    r.click(QStringLiteral("StartButton"));
    QCOMPARE(r.status(), QStringLiteral("Connecting..."));
    QCOMPARE(r.link.connect_calls, 1);
    QCOMPARE(r.link.pending_mode, QStringLiteral("rumble"));
    if (outcome == QLatin1String("timeout")) {
        // 4.9 s and then 0.1 s, which places the limit at five seconds.
        r.tick(4.9);
        QVERIFY(r.last_scene().isEmpty());
        r.tick(0.1);
        // Giving up also closes the connection, so the attempt does not go on behind the offline
        // match.
        QCOMPARE(r.link.disconnect_calls, 1);
    } else if (outcome == QLatin1String("error")) {
        emit r.link.connection_error(QStringLiteral("Failed to connect: error 1"));
    } else {
        r.link.sign_in();
        emit r.link.auth_ok(QStringLiteral("1001"));
        // The sign-in leads straight to a room request. No answer to it is given in this case, so
        // the status stays at "Connecting...".
        QCOMPARE(r.link.count(QStringLiteral("create_room")), 1);
        r.tick(10.0); // the timer does nothing after the sign-in
        QCOMPARE(r.link.disconnect_calls, 0);
    }
    QCOMPARE(r.status(), status);
    QCOMPARE(r.last_scene(), offline ? QStringLiteral("main_board") : QString());
    QCOMPARE(r.t.w().match->metadata.contains(QStringLiteral("custom_config")), offline);
    // Later answers of the attempt are not heard.
    emit r.link.connection_error(QStringLiteral("late"));
    // The attempt is over in all three rows, and a late error must not replace the text of how it
    // ended.
    QCOMPARE(r.status(), status);
}

void TestRumbleLobby::invite_connects_and_opens_a_room()
{
    Rumble r;
    r.identity();
    r.open();
    auto* invite = r.find<QPushButton>(QStringLiteral("InviteButton"));
    QCOMPARE(invite->text(), QStringLiteral("Invite Friend"));
    invite->click();
    QCOMPARE(invite->text(), QStringLiteral("Connecting..."));
    QVERIFY(!invite->isEnabled());
    QCOMPARE(r.status(), QStringLiteral("Connecting to server..."));
    // Not signed in yet, so the press starts one connection try and the room request waits for the
    // sign-in.
    QCOMPARE(r.link.connect_calls, 1);
    r.link.sign_in();
    emit r.link.auth_ok(QStringLiteral("1001"));
    QCOMPARE(invite->text(), QStringLiteral("Friends"));
    QVERIFY(invite->isEnabled());
    QCOMPARE(r.status(), QStringLiteral("Creating room..."));
    QCOMPARE(r.link.last(QStringLiteral("create_room")).value(QStringLiteral("mode")).toString(), QStringLiteral("rumble"));
    r.link.current_room_code = QStringLiteral("ABCD");
    emit r.link.room_created(QStringLiteral("ABCD"), QStringLiteral("rumble"));
    QCOMPARE(r.status(), QStringLiteral("Room: ABCD — invite friends to join!"));
    // The panel opens by itself with the room, without another press.
    QVERIFY(!r.find(QStringLiteral("FriendsPanel"))->isHidden());
    // Eight seconds is the limit of the connection try. It must no longer act after the sign-in,
    // or it would report a time-out over a working room.
    r.tick(8.0);
    QCOMPARE(r.status(), QStringLiteral("Room: ABCD — invite friends to join!"));
    QCOMPARE(invite->text(), QStringLiteral("Friends"));
    // Online, Invite shows and hides the panel.
    invite->click();
    QVERIFY(r.find(QStringLiteral("FriendsPanel"))->isHidden());
    invite->click();
    QVERIFY(!r.find(QStringLiteral("FriendsPanel"))->isHidden());
}

void TestRumbleLobby::invite_without_a_server_data()
{
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<QString>("status");
    QTest::newRow("time-out") << true << "Connection timed out — playing solo";
    QTest::newRow("error") << false << "Connection failed — playing solo";
}

void TestRumbleLobby::invite_without_a_server()
{
    QFETCH(bool, timeout);
    QFETCH(QString, status);
    Rumble r;
    r.identity();
    r.open();
    auto* invite = r.find<QPushButton>(QStringLiteral("InviteButton"));
    invite->click();
    if (timeout) {
        // 7.9 s and then 0.1 s: Invite waits eight seconds, longer than the five that Start allows
        // in the browser.
        r.tick(7.9);
        QCOMPARE(invite->text(), QStringLiteral("Connecting..."));
        r.tick(0.1);
        QCOMPARE(r.link.disconnect_calls, 1);
    } else {
        emit r.link.connection_error(QStringLiteral("Failed to connect: error 1"));
    }
    QCOMPARE(r.status(), status);
    QCOMPARE(invite->text(), QStringLiteral("Invite Friend"));
    QVERIFY(invite->isEnabled());
    // The failure text is cleared after three seconds.
    r.tick(3.0);
    QCOMPARE(r.status(), QString());
    QVERIFY(!r.m()->is_online);
    invite->click(); // and again
    // A failed try leaves nothing behind that blocks the next one, so the second press connects
    // again.
    QCOMPARE(r.link.connect_calls, 2);
}

void TestRumbleLobby::back_closes_only_what_the_lobby_opened()
{
    {
        Rumble r;
        r.link.sign_in();
        r.open();
        r.click(QStringLiteral("InviteButton"));
        // Only the code on the link is set, without room_created. Back goes by that code when it
        // decides to send leave_room.
        r.link.current_room_code = QStringLiteral("ABCD");
        r.click(QStringLiteral("BackButton"));
        QCOMPARE(r.link.count(QStringLiteral("leave_room")), 1);
        // In both halves the link was signed in before the lobby opened. Going online with Invite
        // is what makes Back close the connection here.
        QCOMPARE(r.link.disconnect_calls, 1);
        QCOMPARE(r.last_scene(), QStringLiteral("main_menu"));
    }
    {
        Rumble r;
        r.link.sign_in();
        r.open();
        r.click(QStringLiteral("BackButton"));
        QCOMPARE(r.link.disconnect_calls, 0);
        QVERIFY(r.link.ws_connected);
        // Without Invite the lobby has sent nothing, and Back leaves the existing connection open
        // for the other screens.
        QCOMPARE(r.link.frames.size(), 0);
    }
}

void TestRumbleLobby::friends_panel_rows()
{
    Rumble r;
    r.link.sign_in();
    // One friend, whose is_online is the number 1 and not a bool, and one request that has no
    // username.
    const QVariantMap reply{
        {QStringLiteral("friends"), QVariantList{QVariantMap{{QStringLiteral("friend_id"), QStringLiteral("f1")},
                                                             {QStringLiteral("username"), QStringLiteral("Ada")},
                                                             {QStringLiteral("is_online"), 1}}}},
        {QStringLiteral("incoming_requests"), QVariantList{QVariantMap{{QStringLiteral("friend_id"), QStringLiteral("r1")}}}}};
    r.link.replies.insert(QStringLiteral("/api/friends"), {true, reply});
    r.open();
    r.click(QStringLiteral("InviteButton"));
    r.link.current_room_code = QStringLiteral("ABCD");
    emit r.link.room_created(QStringLiteral("ABCD"), QStringLiteral("rumble"));
    // Waits, as the reply may come in after the room has opened. Two rows: the request and the
    // friend.
    QTRY_COMPARE(r.m()->friends()->rows().size(), 2);
    const auto rows = r.m()->friends()->rows();
    // Requests stand above friends. This one came without a username and is shown as "Unknown".
    QCOMPARE(rows.at(0).mark, QStringLiteral("+"));
    QCOMPARE(rows.at(0).name, QStringLiteral("Unknown"));
    QCOMPARE(rows.at(1).mark, QStringLiteral("● In Game"));
    QVERIFY(rows.at(1).invite);
    QCOMPARE(r.find<QPushButton>(QStringLiteral("AcceptFriendButton"))->text(), QStringLiteral("Accept"));
    // The browser build keeps the reply in its own page global.
    FakePageBridge page;
    r.t.w().page = &page;
    r.m()->friends()->refresh();
    QVERIFY(page.scripts.last().contains(QStringLiteral("\"_ovnLobbyFriends\"")));
    // page is declared after r and so destroyed before it. Without this line the world would hold
    // a dangling pointer while r is torn down.
    r.t.w().page = nullptr;
}

void TestRumbleLobby::invite_overlay_while_online()
{
    Rumble r;
    r.link.sign_in();
    r.open();
    emit r.link.friend_invite_received(QStringLiteral("Ada"), QString(), QStringLiteral("D1"), QStringLiteral("duel"));
    QVERIFY(r.find(QStringLiteral("InviteOverlay"))->isHidden()); // heard only online
    r.click(QStringLiteral("InviteButton"));
    // With a room of its own, the lobby has something to leave when the invite is accepted.
    r.link.current_room_code = QStringLiteral("MINE");
    emit r.link.friend_invite_received(QStringLiteral("Ada"), QString(), QStringLiteral("D1"), QStringLiteral("duel"));
    QVERIFY(!r.find(QStringLiteral("InviteOverlay"))->isHidden());
    QCOMPARE(r.find<QLabel>(QStringLiteral("InviteLabel"))->text(), QStringLiteral("Ada invited you to Vuruve Di Zir Avize!"));
    r.click(QStringLiteral("AcceptInviteButton"));
    // The order matters: the lobby leaves its own room before it asks to join the other. Earlier
    // frames do not matter, so only the last two are compared.
    QCOMPARE(r.link.types().mid(r.link.types().size() - 2),
             (QStringList{QStringLiteral("leave_room"), QStringLiteral("join_room")}));
    QCOMPARE(r.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), QStringLiteral("D1"));
    QCOMPARE(r.status(), QStringLiteral("Joining D1..."));
}

void TestRumbleLobby::stored_join_code_goes_online()
{
    Rumble r;
    r.link.sign_in();
    r.link.pending_join_code = QStringLiteral("rm7");
    r.open();
    // Taken off the link on opening, so that the next lobby does not join the same room again.
    QVERIFY(r.link.pending_join_code.isEmpty());
    QCOMPARE(r.status(), QStringLiteral("Joining rm7..."));
    // The code is sent in capitals, while the status shows it as it was stored.
    QCOMPARE(r.link.last(QStringLiteral("join_room")).value(QStringLiteral("code")).toString(), QStringLiteral("RM7"));
    QVERIFY(r.m()->is_online);
    // Nobody pressed Start here: for a lobby that is online, the first round is enough to open the
    // match screen.
    emit r.link.round_started(1, 3, {});
    QCOMPARE(r.last_scene(), QStringLiteral("main_board"));
}

void TestRumbleLobby::queue_found_and_timed_out()
{
    Rumble r;
    r.identity();
    r.open();
    auto* find = r.find<QPushButton>(QStringLiteral("FindMatchButton"));
    QVERIFY(find);
    QCOMPARE(find->parentWidget()->objectName(), QStringLiteral("ButtonRow"));
    find->click();
    QCOMPARE(find->text(), QStringLiteral("Searching..."));
    QVERIFY(!find->isEnabled());
    QCOMPARE(r.status(), QStringLiteral("Looking for opponents..."));
    QCOMPARE(r.link.connect_calls, 1);
    // Still connecting, so nothing is queued. The request goes out after auth_ok.
    QCOMPARE(r.link.count(QStringLiteral("queue_join")), 0);
    r.link.ws_connected = true;
    emit r.link.connected();
    emit r.link.auth_ok(QStringLiteral("1001"));
    QCOMPARE(r.link.last(QStringLiteral("queue_join")).value(QStringLiteral("mode")).toString(), QStringLiteral("rumble"));
    // The server's own text becomes the status line, and the button can be pressed again at once.
    emit r.link.queue_timeout(QStringLiteral("Nobody is searching."));
    QCOMPARE(find->text(), QStringLiteral("No Opponents"));
    QVERIFY(find->isEnabled());
    QCOMPARE(r.status(), QStringLiteral("Nobody is searching."));
    // After two seconds the button gets its usual caption back, but the reason stays in the status
    // line.
    r.tick(2.0);
    QCOMPARE(find->text(), QStringLiteral("Find Match"));
    QCOMPARE(r.status(), QStringLiteral("Nobody is searching."));
    // Connected now: the next search goes to the queue at once.
    find->click();
    QCOMPARE(r.link.count(QStringLiteral("queue_join")), 2);
    QCOMPARE(r.link.pending_mode, QStringLiteral("duel")); // a search sets no mode
}

void TestRumbleLobby::queue_found_takes_the_lobby_online()
{
    Rumble r;
    r.identity();
    // Connected already, so the search needs no connection try.
    r.link.ws_connected = true;
    r.open();
    r.click(QStringLiteral("FindMatchButton"));
    r.link.current_room_code = QStringLiteral("Q1");
    emit r.link.queue_match_found(QStringLiteral("Q1"), QStringLiteral("rumble"), QStringLiteral("Scout"));
    auto* find = r.find<QPushButton>(QStringLiteral("FindMatchButton"));
    QCOMPARE(find->text(), QStringLiteral("Match Found!"));
    // Stays disabled, because a new search makes no sense once a room is found.
    QVERIFY(!find->isEnabled());
    QCOMPARE(r.status(), QStringLiteral("Joined match!"));
    // A found match does not change the screen yet; the first round does.
    QVERIFY(r.last_scene().isEmpty());
    // The found room's first round opens the match screen.
    emit r.link.round_started(1, 3, {});
    QCOMPARE(r.last_scene(), QStringLiteral("main_board"));

    // Back from a lobby whose search found a room leaves that room.
    Rumble b;
    b.identity();
    b.link.ws_connected = true;
    b.open();
    b.click(QStringLiteral("FindMatchButton"));
    b.link.current_room_code = QStringLiteral("Q2");
    emit b.link.queue_match_found(QStringLiteral("Q2"), QStringLiteral("rumble"), QStringLiteral("Scout"));
    b.click(QStringLiteral("BackButton"));
    QCOMPARE(b.link.count(QStringLiteral("leave_room")), 1);
    // The code is cleared together with leave_room, so no later screen takes the room for its own.
    QVERIFY(b.link.current_room_code.isEmpty());
}

void TestRumbleLobby::search_that_never_connects_times_out()
{
    Rumble r;
    r.identity();
    r.open();
    r.click(QStringLiteral("FindMatchButton"));
    r.link.ws_connected = true;
    emit r.link.connected(); // but no sign-in follows
    // The eight seconds run from the press. Being connected neither stops nor restarts them;
    // without a sign-in the search still ends on time.
    r.tick(7.9);
    auto* find = r.find<QPushButton>(QStringLiteral("FindMatchButton"));
    QCOMPARE(find->text(), QStringLiteral("Searching..."));
    r.tick(0.1);
    QCOMPARE(find->text(), QStringLiteral("No Opponents"));
    QCOMPARE(r.status(), QStringLiteral("No opponents found."));
    emit r.link.auth_ok(QStringLiteral("1001")); // too late: no queue frame
    QCOMPARE(r.link.count(QStringLiteral("queue_join")), 0);
}

void TestRumbleLobby::no_identity_no_invite_or_find_match()
{
    Rumble r;
    // A token is present but the sign-in with it has failed, and this counts as having no
    // identity.
    r.link.auth_failed = true;
    r.link.auth_token = QStringLiteral("tok-rumble");
    r.open();
    QVERIFY(r.find(QStringLiteral("InviteButton"))->isHidden());
    // Find Match is not created at all here, while Invite exists and is hidden. That is why one is
    // checked for null and the other with isHidden().
    QVERIFY(!r.find(QStringLiteral("FindMatchButton")));
    QVERIFY(r.find(QStringLiteral("FriendsPanel"))->isHidden());
    QVERIFY(r.find(QStringLiteral("InviteOverlay"))->isHidden());
    QCOMPARE(r.status(), QString());
}

// Names, rooms, invites and errors come from the server or other players:
// markup in them is shown as written, never rendered. Signed in as a name
// with markup, online after Invite.
void TestRumbleLobby::server_texts_show_as_written_data()
{
    // Each row brings the action that puts foreign text on the screen. It runs later, when the
    // lobby is open and online.
    QTest::addColumn<RumbleStep>("step");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString scout = QStringLiteral("<i>Scout</i>");
    // Needs no step, as the name comes from the sign-in. The capitals reach into the tags too, and
    // rendered markup would show only ADA.
    QTest::newRow("own name in the first slot") << RumbleStep([](Rumble&) {}) << "SlotName" << "<B>ADA</B>";
    QTest::newRow("room code") << RumbleStep([](Rumble& r) {
        emit r.link.room_created(QStringLiteral("<u>R1</u>"), QStringLiteral("rumble"));
    }) << "StatusLabel" << "Room: <u>R1</u> — invite friends to join!";
    // scout is captured by value because the step runs after this data function has returned and
    // its locals are gone.
    QTest::newRow("player who joined") << RumbleStep([scout](Rumble& r) {
        emit r.link.player_joined(scout, QString(), 2);
    }) << "StatusLabel" << scout + " joined! (2/8 players)";
    // Scout never joined in this row, so the count is just the player. The text appears all the
    // same.
    QTest::newRow("player who left") << RumbleStep([scout](Rumble& r) {
        emit r.link.player_left(scout);
    }) << "StatusLabel" << scout + " left. (1/8 players)";
    QTest::newRow("server error") << RumbleStep([](Rumble& r) {
        emit r.link.server_error(QStringLiteral("<font color=red>Room full</font>"));
    }) << "StatusLabel" << "Error: <font color=red>Room full</font>";
    QTest::newRow("invite") << RumbleStep([scout](Rumble& r) {
        r.link.current_room_code = QStringLiteral("MINE");
        emit r.link.friend_invite_received(scout, QString(), QStringLiteral("K"), QStringLiteral("rumble"));
    }) << "InviteLabel" << scout + " invited you to Vuruve Di Zir Avize!";
    // The reply has to be stored before refresh() asks for it. The row then waits for the label,
    // which is built when the reply comes in.
    QTest::newRow("friend") << RumbleStep([scout](Rumble& r) {
        r.link.replies.insert(QStringLiteral("/api/friends"),
                              {true, {{QStringLiteral("friends"),
                                       QVariantList{QVariantMap{{QStringLiteral("friend_id"), QStringLiteral("f1")},
                                                                {QStringLiteral("username"), scout}}}}}});
        r.m()->friends()->refresh();
        QTRY_VERIFY(r.find(QStringLiteral("FriendName")));
    }) << "FriendName" << scout;
}

void TestRumbleLobby::server_texts_show_as_written()
{
    QFETCH(RumbleStep, step);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Rumble r;
    r.link.sign_in(QStringLiteral("<b>Ada</b>"));
    r.open();
    // Room, player, invite and error signals are heard only by a lobby that is online, so this
    // press has to come before the step.
    r.click(QStringLiteral("InviteButton"));
    step(r);
    QWidget* widget = r.find(label);
    // A failed wait inside a step only leaves that lambda, not this function, so the label is
    // checked again before it is used.
    QVERIFY(widget);
    QCOMPARE(plainly_shown(widget), shown);
}

QTEST_MAIN(TestRumbleLobby)
#include "test_rumble_lobby.moc"
