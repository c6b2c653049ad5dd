#pragma once
// What combat shows on the match screen: the shop rows fading away, the
// opponent's row, the VS and result cards, the phase banners, dimming,
// surge flashes, the lunge and return of an attacker, hits with their
// damage numbers, shivers, deaths, token pop-ins, and the end of the match
// (victory screen, spectating veil, final standings).
//
// It implements the combat operations of MatchPresenter on top of the match
// screen (`MainBoard`): its card faces, zone views and effects kit. The
// rules time every step themselves; nothing here reports back.
//
// Its own movements (lunge, return, knock-back, ring, tints, pop-in) run on
// one frame clock that follows the game's time scale, and while the hit-stop
// holds the world at a tenth of its speed the effects kit's animations on
// the screen are stepped at that speed too.
//
// Wiring (one line, where the match screen makes its controller):
//     gm->set_combat_presenter(new CombatView(main_board, main_board));

#include "core/match_screen/match_presenter.h"
#include "ui/match/effects_kit.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>
#include <qcoro/qcorotask.h>

class MainBoard;
class QAbstractAnimation;
class QWidget;
class StandingsOverlay;
class RunSummary;
class Victory;

class CombatView : public QObject, public MatchPresenter
{
    Q_OBJECT
public:
    explicit CombatView(MainBoard* board, QObject* parent = nullptr);
    ~CombatView() override;

    // MatchPresenter: combat.
    void set_combat_layout(bool combat) override;
    void show_opponent_zone(bool visible) override;
    void show_combat_overlay(const QString& title, const QString& subtitle, const QString& color_hex,
                             double hold) override;
    void show_phase_banner(const QString& text, const QString& subtitle, const QString& color_hex) override;
    void dim_other_cards(const MinionCard* keep, const MinionCard* also = nullptr) override;
    void restore_card_alphas() override;
    void play_surge_flash(const MinionCard* unit) override;
    void play_lunge(const MinionCard* attacker, const MinionCard* target, double speed) override;
    void play_return(const MinionCard* attacker, double speed) override;
    void play_impact(const MinionCard* attacker, const MinionCard* target, int dealt, int taken) override;
    void shiver_unit(const MinionCard* unit) override;
    void time_scale_changed(double scale) override;
    void animate_death(const MinionCard* unit, const Zone* board, int index) override;
    void token_pop_in(const MinionCard* token) override;
    void play_replay_hit(const MinionCard* unit, int amount) override;

    // MatchPresenter: end of the match.
    void show_victory(const VictoryInfo& info) override;
    void hide_victory() override;
    void show_run_summary(const RunSummaryInfo& info) override;
    void switch_to_main_menu() override;
    void hide_replays_button() override { set_replays_visible(false); }
    // The game-over overlay's replays button (online, with a replay address).
    void set_replays_visible(bool visible);
    void show_spectating(const QString& placed_line, const QString& heading,
                         const QList<StandingsLine>& lines) override;
    void update_spectating(const QString& heading, const QList<StandingsLine>& lines) override;
    void hide_spectating() override;
    void show_game_over_overlay(const QString& headline, const QString& color_hex, const QString& text) override;
    void play_defeat_effect() override;
    void reload_match_screen() override;

    // Everything else goes to the match screen itself.
    void spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size) override;
    void set_phase_background(const QString& phase) override;
    void show_round_banner(const QString& text) override;
    void log_board_states() override;

    Victory* victory() const { return _victory; }
    RunSummary* run_summary() const;
    StandingsOverlay* standings() const { return _standings; }
    // Movements of this view still running (the lunge, pop-ins, jolts).
    int running_tracks() const { return int(_tracks.size()); }
    // The attacker's face is off its row (drawn above both boards).
    bool has_lifted_attacker() const { return bool(_lifted); }

    // A picture of a card face on a transparent ground, drawn at full
    // opacity whatever dimming the face wears.
    static QPixmap grab_face(QWidget* face);

private:
    struct Face
    {
        QPixmap pixmap;
        QRectF rect;
    };
    // One movement on the frame clock: `step` gets the progress 0..1 of
    // `seconds` of game time; `done` runs once at the end (or when cut).
    struct Track
    {
        double seconds = 0;
        double elapsed = 0;
        std::function<void(double)> step;
        std::function<void()> done;
        const void* owner = nullptr;
    };
    QWidget* view_of(const Card* card) const;
    void set_opacity(QWidget* w, double opacity);
    void fade(QWidget* w, double to, double seconds, bool hide_at_end);
    void keep(QCoro::Task<> task);
    void forget_finished();
    void add_track(double seconds, std::function<void(double)> step, std::function<void()> done = {},
                   const void* owner = nullptr);
    // Ends the tracks of an owner at once (their `done` runs).
    void finish_tracks(const void* owner);
    void tick();
    // The lifted attacker goes straight back into its slot.
    void land_lifted();
    void jolt(QWidget* w, QPointF direction, double distance);
    void on_unit_died(MinionCard* unit);
    void clear_fight();
    // The spectating and game-over overlay, made once with its buttons wired.
    void make_standings();
    void restore_shop_rows();
    // The effects kit's and the screen's animations stepped by hand while
    // the hit-stop slows the world.
    void hold_animations();
    void release_animations();

    QPointer<MainBoard> _board;
    QHash<const void*, Face> _faces; // the last look of each dying unit
    std::vector<QCoro::Task<>> _running;   // animations the kit runs as coroutines
    QPointer<Victory> _victory;
    QPointer<RunSummary> _run_summary;
    QPointer<StandingsOverlay> _standings;

    // The lunge: the face left in its slot, the picture that travels and
    // where it stands.
    QPointer<QWidget> _lifted;
    const void* _lifted_unit = nullptr;
    EffectsLayer::SpritePtr _lunge_sprite;
    QRectF _lunge_home;

    std::vector<std::unique_ptr<Track>> _tracks;
    QTimer _clock;
    QElapsedTimer _wall;
    double _time_scale = 1.0;
    QList<QPointer<QAbstractAnimation>> _held;
};
