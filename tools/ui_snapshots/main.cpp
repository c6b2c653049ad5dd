// Saves a picture of every screen in the table below into a folder (the
// one argument, "snapshots" by default; --help prints the usage). Each screen is built in a fresh
// world with an instant pacer and a seeded random source, shown, given a
// moment for its entry animations to settle, and grabbed.

#include "core/base/frame_tick.h"
#include "core/cards/minion_card.h"
#include "core/platform_ports.h"
#include "core/world.h"
#include "services/colors.h"
#include "ui/screens/card_look_screen.h"
#include "ui/match/combat_log.h"
#include "ui/match/playtest_notepad.h"
#include "ui/screens/victory_screen.h"
#include "scenes/artifact_scenes.h"
#include "scenes/full_match_scene.h"
#include "scenes/lobby_scenes.h"
#include "scenes/main_menu_scenes.h"
#include "scenes/presentation_scenes.h"
#include "ui/ui_scale.h"

#include <QCheckBox>
#include "offline_screens.h"
#include "creative_snapshots.h"
#include "preview_screens.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

void settle(int ms);

struct Screen
{
    const char* name;                    // file name without ".png"
    std::function<QWidget*()> make;      // builds the screen, unparented
    int settle_ms;                       // time for entry animations
    // Optional: something done to the settled screen (a motion started),
    // then every animation of the given name paused at a moment.
    std::function<void(QWidget*)> act = {};
    const char* pose_animation = nullptr;
    int pose_ms = 0;
    int act_settle_ms = 80; // a frame or so for the motion to begin
};

QWidget* full_match_screen()
{
    MainBoard* board = make_full_match_screen(World::current(), QSize(1600, 900));
    board->setFixedSize(1600, 900);
    return board;
}

// The full match screen in a window of another size.
QWidget* full_match_screen_at(QSize size)
{
    MainBoard* board = make_full_match_screen(World::current(), size);
    board->setFixedSize(size);
    return board;
}

// The full match screen on an Android phone held sideways, 1280x720, with
// 40 px of its edges taken by the notch and the rounded corners: the phone
// layout (short captions, rows by their phone heights, cards at 0.85).
class ScenePhone : public PhoneFacts
{
public:
    QString platform_name() const override { return QStringLiteral("Android"); }
    QRect safe_area() const override { return {40, 40, 1200, 640}; }
    QSize screen_size() const override { return {1280, 720}; }
};

QWidget* phone_match_screen()
{
    static ScenePhone phone;
    World::current()->phone_facts = &phone;
    return full_match_screen_at(QSize(1280, 720));
}

// The full match screen with the playtest notepad open: a line the player
// typed, then a card from the board linked under it. From here on the
// per-user data folder is one of this run's own, so no draft the user left
// shows up and no notes are written among the user's files.
QWidget* match_with_notepad_screen()
{
    static QTemporaryDir notes_dir;
    qputenv("OSTREVANE_DATA_DIR", notes_dir.path().toUtf8());
    MainBoard* board = make_full_match_screen(World::current(), QSize(1600, 900));
    board->setFixedSize(1600, 900);
    PlaytestNotepad* notepad = board->playtest_notepad;
    notepad->show_panel();
    notepad->notes_edit()->setPlainText(QStringLiteral("Round 1: the shop offered three units of one tribe."));
    const QList<MinionCard*> units = board->gm()->player_board->units();
    if (!units.isEmpty())
        notepad->append_card_link(units.first()->card_name);
    return board;
}

// The full match screen as a hostile server's card set leaves it: every
// unit on the board named with 100 KB of text, and the combat log open
// with lines that name them.
QWidget* match_long_names_screen()
{
    MainBoard* board = make_full_match_screen(World::current(), QSize(1600, 900));
    board->setFixedSize(1600, 900);
    const QString tail(100 * 1024, QLatin1Char('n'));
    // Players' names as long as a server may send them.
    for (const PlayerPtr& p : World::current()->match->players)
        if (p->player_id != 0)
            p->player_name += QStringLiteral(" the Unrelenting Scrapyard Baron");
    board->refresh_standings(true);
    const QList<MinionCard*> units = board->gm()->player_board->units();
    for (MinionCard* unit : units) {
        CardRecord r = unit->original_data;
        r.insert(QStringLiteral("name"), unit->card_name + QLatin1Char(' ') + tail);
        unit->setup_from_data(r);
    }
    if (auto* log = board->findChild<CombatLog*>(QStringLiteral("CombatLog"))) {
        log->set_collapsed(false);
        log->show_log_tab();
    }
    for (int i = 0; i + 1 < units.size(); ++i)
        ovn::line(QStringLiteral("[Combat] %1 attacks %2").arg(units.at(i)->card_name, units.at(i + 1)->card_name),
                  ovn::Channel::Log);
    return board;
}

// One row per screen; add a row to add a picture.
const QList<Screen>& screens()
{
    static const QList<Screen> table = {
        {"card_look", [] { return new CardLookScreen; }, 700},
        {"menu_hub_syncing", menu_scenes::hub_syncing, 2500},
        {"menu_login_error", menu_scenes::login_error, 1800},
        {"menu_login_offline", menu_scenes::login_offline, 1800},
        {"menu_friends_panel", menu_scenes::friends_panel, 1800},
        {"menu_invite", menu_scenes::invite, 1800},
        {"menu_update_dialog", menu_scenes::update_dialog, 1800},
        {"menu_update_overlay", menu_scenes::update_overlay, 1800},
        {"menu_hub_1280x720", [] { return menu_scenes::hub_at({1280, 720}); }, 1800},
        {"menu_hub_3840x2160", [] { return menu_scenes::hub_at({3840, 2160}); }, 1800},
        {"match_round1_full", full_match_screen, 1500},
        {"match_notepad_open", match_with_notepad_screen, 1500},
        {"victory", [] { return presentation_scenes::victory(false); }, 2500},
        {"victory_splash", [] { return presentation_scenes::victory(true); }, 2500},
        {"run_summary", presentation_scenes::run_summary, 800},
        {"round_results", presentation_scenes::round_results, 1200},
        {"detail_sheet_over_match", presentation_scenes::detail_sheet_over_match, 1500},
        {"title_card_over_match", presentation_scenes::title_card_over_match, 1300},
        {"game_over_title_card", [] { return presentation_scenes::game_over_over_match(true); }, 1100},
        {"game_over_online", [] { return presentation_scenes::game_over_over_match(true); }, 3000},
        {"game_over_final_standings", [] { return presentation_scenes::game_over_over_match(false); }, 3000},
        {"match_sandbox_strip_1280x720", [] {
             World::current()->database->sandbox_session_id = QStringLiteral("snapshot");
             return full_match_screen_at(QSize(1280, 720));
         }, 1500},
        {"keyword_badges", presentation_scenes::keyword_badges, 300},
        {"card_effects", presentation_scenes::card_effects, 1450},
        {"multiplayer_lobby_no_room", [] { return lobby_scenes::lobby_no_room(QSize(1280, 720)); }, 500},
        {"multiplayer_lobby_in_room", [] { return lobby_scenes::lobby_in_room(QSize(1600, 900)); }, 500},
        {"multiplayer_lobby_browser", [] { return lobby_scenes::lobby_browser(QSize(1920, 1080)); }, 500},
        {"online_menu_signed_in", [] { return lobby_scenes::online_menu_signed_in(QSize(1600, 900)); }, 500},
        {"online_menu_failed", [] { return lobby_scenes::online_menu_failed(QSize(1280, 720)); }, 300},
        {"rumble_lobby", [] { return lobby_scenes::rumble_lobby(QSize(1280, 720)); }, 400},
        {"rumble_lobby_large", [] { return lobby_scenes::rumble_lobby(QSize(2560, 1440)); }, 400},
        {"message_overlay", [] { return lobby_scenes::message_overlay(QSize(1600, 900)); }, 600},
        {"match_1280x720", [] { return full_match_screen_at(QSize(1280, 720)); }, 1500},
        {"match_3840x2160", [] { return full_match_screen_at(QSize(3840, 2160)); }, 1500},
        {"match_phone_1280x720", phone_match_screen, 1500},
        // A 1600x900 window at UI scale 1.25: the screen lays out in 1280x720
        // and is drawn a quarter larger (the picture is 1600x900).
        {"match_1600x900_ui_scale_125", [] {
             ui_scale::apply(nullptr, 1.25);
             return full_match_screen_at(QSize(1280, 720));
         }, 1500},
        // The settings overlay over the match, its CRT switch turned on.
        {"match_settings_after_crt", [] { return full_match_screen_at(QSize(1600, 900)); }, 1200,
         [](QWidget* w) {
             auto* board = static_cast<MainBoard*>(w);
             board->open_settings_overlay();
             if (auto* crt = board->findChild<QCheckBox*>(QStringLiteral("CRTToggle")))
                 crt->setChecked(true);
             settle(400); // past the noise of its opening
         }},
        {"match_long_names", match_long_names_screen, 1500},
        // An online duel: an artifact offered beside units and a spell, the
        // owned artifacts at the top right, one hover text open; then the
        // unit an artifact hit, flashing gold (0.2 s into its 0.6 s flash).
        {"online_shop_artifact_offer", [] { return artifact_scenes::online_match(QSize(1600, 900)); }, 1500},
        {"artifact_inventory_hover", [] { return artifact_scenes::online_match(QSize(1280, 720)); }, 1500,
         artifact_scenes::hover_first_icon},
        {"artifact_unit_flash", [] { return artifact_scenes::online_match(QSize(1600, 900)); }, 1500,
         artifact_scenes::flash_second_unit, nullptr, 0, 200},
        {"offline_card_faces", offline_screens::card_faces, 500},
        {"shop_entrance_mid_slide", offline_screens::match_screen, 1500, offline_screens::pose_entrance,
         "ShopEntrance", 150},
        {"landing_bounce", offline_screens::match_screen, 1500, offline_screens::start_bounces, "LandingBounce", 75},
        {"tooltip_growing_in", offline_screens::match_screen, 1500, offline_screens::show_tooltip, "TooltipGrowth",
         10, 5},
        {"spell_hover_in_hand", offline_screens::match_screen, 1500, offline_screens::hover_hand_spell, nullptr, 0,
         400},
        {"shop_frozen_pulse_bright", offline_screens::match_screen, 1500, offline_screens::freeze_shop,
         "FrozenPulse", 0},
        {"shop_frozen_pulse_dim", offline_screens::match_screen, 1500, offline_screens::freeze_shop, "FrozenPulse",
         800},
        {"creative_menu", creative_snapshots::creative_menu, 300},
        {"custom_run_warning", creative_snapshots::custom_run_warning, 300},
        {"sandbox_result", creative_snapshots::sandbox_with_result, 300},
        {"sandbox_result_1280x720", creative_snapshots::sandbox_small, 300},
        {"settings_theme_open", creative_snapshots::settings_theme_open, 300, creative_snapshots::open_theme_list},
        {"settings_over_match", creative_snapshots::settings_over_match, 1500},
        {"preview_hub", preview_shots::sized<PreviewHub>, 300},
        {"preview_components", preview_shots::components, 700},
        {"preview_cards", preview_shots::sized<CardsPreview>, 300},
        {"preview_cards_test_combat", preview_shots::sized<CardsPreview>, 300, preview_shots::start_test_combat},
        {"preview_card_detail", preview_shots::sized<CardDetailMock>, 300},
        {"preview_settings", preview_shots::sized<SettingsMock>, 300},
        {"preview_victory", preview_shots::sized<VictoryMock>, 1800},
        {"preview_match_results", preview_shots::sized<MatchResultsMock>, 300},
        {"preview_run_summary", preview_shots::sized<RunSummaryMock>, 300},
        {"card_visual_test", preview_shots::sized<CardVisualTest>, 500},
    };
    return table;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void print_usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: ui_snapshots [FOLDER]\n"
                 "Saves a picture of every screen into FOLDER (\"snapshots\" by default).\n"
                 "Run it under xvfb-run -a on a machine without a display.\n"
                 "  -h, --help  show this help and exit\n");
}

} // namespace

// What the command line asks for: the folder, or help, or an error for an
// option it does not know (anything beginning with "-" is an option, never
// a folder name).
namespace {

struct Arguments
{
    QString folder = QStringLiteral("snapshots");
    bool help = false;
    QString error;
};

Arguments parse_arguments(const QStringList& args)
{
    Arguments a;
    bool folder_given = false;
    for (const QString& arg : args) {
        if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help")) {
            a.help = true;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            a.error = QStringLiteral("unknown option %1").arg(arg);
        } else if (folder_given) {
            a.error = QStringLiteral("more than one folder given");
        } else {
            a.folder = arg;
            folder_given = true;
        }
    }
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    const Arguments args = parse_arguments(raw);
    if (args.help) {
        print_usage(stdout);
        return 0;
    }
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "ui_snapshots: %s\n", qPrintable(args.error));
        print_usage(stderr);
        return 2;
    }
    QApplication app(argc, argv);
    const QString out = args.folder;
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "ui_snapshots: cannot create %s\n", qPrintable(out));
        return 1;
    }
    int failures = 0;
    for (const Screen& s : screens()) {
        World::Options opt;
        opt.pacer_mode = Pacer::Mode::Instant;
        opt.seeded = true;
        opt.seed = 1;
        opt.mute_log = true;
        World world(opt);
        world.register_service(new Colors(&world));
        world.frames->start();
        // Keep the pointer off the screen so no card shows its hover look.
        QCursor::setPos(0, 0);
        std::unique_ptr<QWidget> w(s.make());
        w->move(40, 40);
        w->resize(w->sizeHint());
        w->show();
        settle(s.settle_ms);
        if (s.act) {
            s.act(w.get());
            settle(s.act_settle_ms);
        }
        if (s.pose_animation)
            offline_screens::pose(w.get(), QString::fromLatin1(s.pose_animation), s.pose_ms);
        const QString path = QDir(out).filePath(QString::fromLatin1(s.name) + QStringLiteral(".png"));
        const QImage picture = w->grab().toImage();
        ui_scale::apply(nullptr, 1.0); // a row's UI scale ends with it
        if (picture.save(path)) {
            std::printf("ui_snapshots: wrote %s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "ui_snapshots: could not write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
