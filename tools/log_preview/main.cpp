// Fills the combat log and the standings panel with a sample match (eight
// players, a round of shopping, a fight with its board listing, a little
// chat) and saves both side by side as one PNG: log_preview <out.png>.

#include "core/base/clock.h"
#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/cards/minion_card.h"
#include "core/base/signal_bus.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/match/combat_log.h"
#include "ui/match/standings_panel.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTextStream>

namespace {

// Builds a World on a hand-moved clock, sets the match state directly, and puts a CombatLog and a
// StandingsPanel in one window that is grabbed into a file. No match is played: the log is fed
// with ready-made lines, bus signals and two throwaway boards. The widgets must exist before the
// lines are sent, and frames advance only through the explicit tick() calls. The exit code is 2
// for a missing argument, 1 for a failed save and 0 otherwise.
void add_unit(Zone* zone, const QString& name, int attack, int health, int tier, const QString& faction,
              const QStringList& keywords = {})
{
    auto* m = new MinionCard();
    // The units share one card id; what sets them apart is the name, numbers and keywords given in
    // the record.
    m->setup_from_data({{QStringLiteral("id"), QStringLiteral("feral_001")},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("attack"), attack},
                        {QStringLiteral("health"), health},
                        {QStringLiteral("tier"), tier},
                        {QStringLiteral("faction"), faction},
                        {QStringLiteral("keywords"), keywords}});
    zone->insert(m);
}

// The fields are set as given and none is derived from another, so a caller has to keep wins,
// streak and history plausible by itself.
PlayerPtr player(int id, const QString& name, int health, int wins, int streak, const QStringList& history)
{
    auto p = std::make_shared<PlayerState>(id, name);
    p->health = health;
    p->total_wins = wins;
    p->win_streak = streak;
    p->match_history = history;
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: log_preview <out.png>\n";
        return 2;
    }
    // Declared before the World, which is given a pointer to it, so the clock is destroyed after
    // the World.
    ManualClock clock;
    World::Options options;
    options.pacer_mode = Pacer::Mode::Instant;
    // A fixed seed keeps random choices the same from run to run, so two pictures can be compared.
    options.seeded = true;
    options.seed = 7;
    options.clock = &clock;
    options.mute_log = true;
    World world(options);

    MatchManager* m = world.match;
    // Each id equals the player's place in the list, which the index and id uses below rely on.
    // The list includes equal healths and a name with tags in it, so the picture shows how ties
    // and markup characters are handled.
    m->players = {player(0, QStringLiteral("You"), 24, 3, 2, {QStringLiteral("L"), QStringLiteral("W"), QStringLiteral("W")}),
                  player(1, QStringLiteral("Rust Baron"), 30, 4, 4, {QStringLiteral("W"), QStringLiteral("W"), QStringLiteral("W")}),
                  player(2, QStringLiteral("Moss Widow"), 24, 3, 2, {QStringLiteral("W"), QStringLiteral("L"), QStringLiteral("W")}),
                  player(3, QStringLiteral("Cinder"), 17, 2, 0, {QStringLiteral("W"), QStringLiteral("L"), QStringLiteral("L")}),
                  player(4, QStringLiteral("<b>Hex</b>"), 12, 1, 0, {QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("L")}),
                  player(5, QStringLiteral("Quill"), 6, 1, 1, {QStringLiteral("L"), QStringLiteral("L"), QStringLiteral("W")}),
                  player(6, QStringLiteral("Tallow"), 0, 0, 0, {QStringLiteral("L"), QStringLiteral("L"), QStringLiteral("L")}),
                  player(7, QStringLiteral("Gristle"), 0, 0, 0, {QStringLiteral("L"), QStringLiteral("L")})};
    // Health 0 is only a number here; being out and the final place are set separately.
    m->players[6]->is_alive = false;
    m->players[6]->placement = 8;
    m->players[7]->is_alive = false;
    m->players[7]->placement = 7;
    m->current_round = 6;

    // Created after the World, so the window and its panels are destroyed before the World they
    // point to.
    QWidget root;
    root.setObjectName(QStringLiteral("LogPreview"));
    // The selector matches the object name, so the background applies to the window and is not
    // inherited by the panels.
    root.setStyleSheet(QStringLiteral("#LogPreview { background: #15120f; }"));
    auto* row = new QHBoxLayout(&root);
    row->setContentsMargins(0, 0, 10, 10);
    row->setSpacing(10);
    auto* screen = new QWidget(&root); // stands in for the match screen the log sits on
    screen->setFixedSize(220, 760);
    row->addWidget(screen, 0, Qt::AlignTop);
    auto* right_bar = new QWidget(&root);
    right_bar->setFixedWidth(190);
    auto* bar_layout = new QVBoxLayout(right_bar);
    bar_layout->setContentsMargins(0, 228, 0, 0);
    auto* standings = new StandingsPanel(&world, right_bar);
    bar_layout->addWidget(standings);
    row->addWidget(right_bar, 0, Qt::AlignTop);

    auto* log = new CombatLog(&world, screen);
    // Nothing starts a frame timer here, so the frame has to be sent by hand.
    world.frames->tick(1.0 / 60); // the standings build one frame after opening

    // Time stands still between these calls: the shopping lines come at 95 s, the fight starts at
    // 128 s and its lines follow at 132 s.
    clock.advance(95000);
    ovn::line(QStringLiteral("[Start Turn] Round 6: 8 Scrap"), ovn::Channel::Log);
    ovn::line(QStringLiteral("[Buy] Bought Scrap Hound (3/2 T1 The Pack) for 3 Scrap. (5 remaining)"),
              ovn::Channel::Log);
    ovn::line(QStringLiteral("[Sell] Sold Rusty Drone for 1 Scrap."), ovn::Channel::Log);
    ovn::line(QStringLiteral("[AI] Rust Baron | rolled, bought Arc Welder | 5 units"), ovn::Channel::Log);
    // Set before the signal, so whoever handles the pairing already finds the opponent, id 2, Moss
    // Widow.
    m->players[0]->current_opponent_id = 2;
    emit world.bus->pairings_generated({QVariantList{0, 2}});
    clock.advance(33000);
    emit world.bus->combat_started();
    // These boards exist only for the listing; they are not the zones of a running match.
    Zone mine(ZoneKind::PlayerBoard);
    Zone theirs(ZoneKind::OpponentBoard);
    add_unit(&mine, QStringLiteral("Scrap Hound"), 3, 2, 1, QStringLiteral("The Pack"), {QStringLiteral("Cleave")});
    add_unit(&mine, QStringLiteral("Arc Welder"), 4, 5, 3, QStringLiteral("The Drift"),
             {QStringLiteral("Surge"), QStringLiteral("Plating")});
    add_unit(&theirs, QStringLiteral("Moss Golem"), 2, 7, 2, QStringLiteral("The Grove"));
    log->model()->log_board_states(&mine, &theirs);
    clock.advance(4000);
    // The texts must agree with the boards by hand: Moss Golem has 7 health, loses 2 and then 3,
    // and is left with 2; Arc Welder keeps its 5 because the Plating takes the hit.
    ovn::line(QStringLiteral("[Surge] Arc Welder zaps Moss Golem for 2"), ovn::Channel::Log);
    ovn::line(QStringLiteral("[YOUR] Scrap Hound attacks Moss Golem"), ovn::Channel::Log);
    ovn::line(QStringLiteral("  -> Moss Golem takes 3 damage (2 HP left)"), ovn::Channel::Log);
    ovn::line(QStringLiteral("[Plating] CLANG! Arc Welder absorbs 2 damage! (Plating removed, 5 HP)"),
              ovn::Channel::Log);
    ovn::line(QStringLiteral("[Death] Moss Golem was destroyed"), ovn::Channel::Log);
    ovn::line(QStringLiteral("--- YOU WIN ROUND 6 ---"), ovn::Channel::Log);
    // The square brackets show how chat text that looks like a log tag is displayed.
    log->receive_chat_message(QStringLiteral("Moss Widow"), QStringLiteral("gg [nice hound]"));

    log->set_collapsed(false);
    log->show_log_tab();
    // Sized after the content is in, since nothing else gives the window a size.
    root.resize(root.sizeHint());
    root.show();
    // Handles the pending show and layout events first, so the scroll in the next frame works with
    // final sizes; the second call handles what that frame caused.
    app.processEvents();
    world.frames->tick(1.0 / 60); // the deferred scroll to the bottom
    app.processEvents();

    const QPixmap shot = root.grab();
    // No format is named, so Qt picks it from the file ending; a path without a known image ending
    // fails and ends with code 1.
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "could not write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
