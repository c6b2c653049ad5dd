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
// Wiring (one line, where the match screen makes its controller):
//     gm->set_combat_presenter(new CombatView(main_board, main_board));

#include "core/match_presenter.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <optional>
#include <vector>
#include <qcoro/qcorotask.h>

class MainBoard;
class QWidget;
class StandingsOverlay;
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
    void animate_death(const MinionCard* unit, const Zone* board, int index) override;
    void token_pop_in(const MinionCard* token) override;

    // MatchPresenter: end of the match.
    void show_victory(const VictoryInfo& info) override;
    void hide_victory() override;
    void show_spectating(const QString& placed_line, const QString& heading,
                         const QList<StandingsLine>& lines) override;
    void update_spectating(const QString& heading, const QList<StandingsLine>& lines) override;
    void hide_spectating() override;
    void show_game_over_overlay(const QString& headline, const QString& color_hex, const QString& text) override;
    void play_defeat_effect() override;

    // Everything else goes to the match screen itself.
    void spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size) override;
    void set_phase_background(const QString& phase) override;
    void show_round_banner(const QString& text) override;

    Victory* victory() const { return _victory; }
    StandingsOverlay* standings() const { return _standings; }

private:
    struct Face
    {
        QPixmap pixmap;
        QRectF rect;
        QString faction;
    };
    QWidget* view_of(const Card* card) const;
    void remember(const MinionCard* unit);
    void set_opacity(QWidget* w, double opacity);
    void fade(QWidget* w, double to, double seconds, bool hide_at_end);
    void keep(QCoro::Task<> task);
    void forget_finished();

    QPointer<MainBoard> _board;
    QHash<const void*, Face> _faces; // the last look of each unit in this fight
    std::vector<QCoro::Task<>> _running;   // animations the kit runs as coroutines
    QPointer<Victory> _victory;
    QPointer<StandingsOverlay> _standings;
    std::optional<QPointer<QWidget>> _lifted;
    QPointer<QObject> _lunge_anim;
    QRectF _lunge_home;
};
