#pragma once
// What the match rules ask the screen to show. The match screen implements
// this with animations; headless runs use this base class, whose every
// operation does nothing and returns at once. Operations never report back:
// a rule that must wait for an effect waits its binding duration itself on
// the pacer, so a presenter that never finishes cannot hang the match.
//
// Each engineer adds the operations of their own rules in their section,
// always with a do-nothing default body.

#include <QString>
#include <QStringList>
#include <QList>
#include <QVariantMap>

class Card;
class MinionCard;
class Zone;

class MatchPresenter
{
public:
    virtual ~MatchPresenter() = default;

    // --- shop phase and the screen's labels --------------------------------
    // Floating text from a card's centre (card null: the screen centre).
    virtual void spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size)
    {
        (void)at; (void)text; (void)color_hex; (void)size;
    }
    // Labels, captions and button states changed (read them from the controller).
    virtual void hud_changed() {}
    virtual void punch_scrap_label(const QString& floating_text, const QString& color_hex)
    {
        (void)floating_text; (void)color_hex;
    }
    // Small star sparks from the Scrap label (a gain).
    virtual void scrap_sparks(int count) { (void)count; }
    virtual void play_damage_vignette(int amount) { (void)amount; }
    // The match model's trauma shake: the whole screen stands at this offset.
    virtual void apply_screen_shake(double x, double y) { (void)x; (void)y; }
    virtual void set_health_pulse(bool on) { (void)on; }
    virtual void show_round_banner(const QString& text) { (void)text; }
    virtual void set_phase_background(const QString& phase) { (void)phase; }
    // The upgrade's flash: the button, "Level Up!" at the level label, the screen.
    virtual void play_upgrade_flash() {}
    // The frozen look of the shop row's cards, on or off.
    virtual void set_shop_frozen_look(bool on) { (void)on; }
    // The shop row's new cards slide in.
    virtual void play_shop_entrance() {}
    // A sold card is leaving its zone: its face may shrink away on its own.
    virtual void play_sell_shrink(const Card* card) { (void)card; }
    // A card landed in a zone by a drop: bounce, and for a deployed unit the
    // reveal (tier 5 and 6) and the burst.
    virtual void card_landed(const Card* card, bool deployed) { (void)card; (void)deployed; }
    // The shop row and the hand row fade in (0.3 s); the controls the
    // controller's Hud shows are visible from now on.
    virtual void show_shop_rows() {}
    // The screen's atmosphere, built once when the match screen opens:
    // vignette, dust, sparks, glow and the background's parallax.
    virtual void build_atmosphere() {}
    // The scanline layer over the whole screen, on or off.
    virtual void set_crt_overlay(bool on) { (void)on; }
    // One frame of the atmosphere: the background's parallax toward the
    // pointer and the drifting particles.
    virtual void step_atmosphere(double delta) { (void)delta; }
    // Tooltip: the content is filled by the controller; the screen places
    // and shows it (`show_card_tooltip` after the boot delay).
    virtual void show_card_tooltip(const Card* card) { (void)card; }
    virtual void hide_card_tooltip() {}
    // The playtest notepad: a card's name linked into the notes (the
    // notepad opens for it), and the Notes button showing or hiding it.
    virtual void append_card_link(const QString& card_name) { (void)card_name; }
    virtual void toggle_notepad() {}
    // Prompts: the screen shows them and reports the choice back through the
    // controller's resolve operations; the controller's own time-out decides
    // when the screen never answers.
    virtual void show_targeting_prompt(const QString& text) { (void)text; }
    virtual void hide_targeting_prompt() {}
    // Green tint of the board's candidates (all but the source), or none.
    virtual void set_targeting_tints(const Card* source, bool on) { (void)source; (void)on; }
    virtual void show_discover(const QList<QVariantMap>& options) { (void)options; }
    virtual void hide_discover() {}
    // The settings screen over the match; true when it opened. The screen
    // tells the controller when it closes (`_on_settings_overlay_closed`).
    virtual bool open_settings_overlay() { return false; }
    // A burst of screen noise as the overlay comes and goes.
    virtual void play_glitch_transition() {}

    // --- combat ------------------------------------------------------------
    // The rules time every step themselves (the durations in the comments);
    // a screen plays the matching animation and never reports back.
    // Combat start: the shop and hand rows fade out (0.2 s) and the shop
    // controls hide; `false` brings the shop layout back (end of combat).
    virtual void set_combat_layout(bool combat) { (void)combat; }
    // The opponent's row fades in (0.3 s) or out.
    virtual void show_opponent_zone(bool visible) { (void)visible; }
    // Both boards of the fight about to start, listed in the combat log; a
    // screen without a log skips it.
    virtual void log_board_states() {}
    // Dark full-screen card: 0.3 s in, `hold` seconds, 0.3 s out.
    virtual void show_combat_overlay(const QString& title, const QString& subtitle, const QString& color_hex,
                                     double hold)
    {
        (void)title; (void)subtitle; (void)color_hex; (void)hold;
    }
    // The phase title card: 0.35 s in, 1.2 s hold, 0.25 s out.
    virtual void show_phase_banner(const QString& text, const QString& subtitle, const QString& color_hex)
    {
        (void)text; (void)subtitle; (void)color_hex;
    }
    // Every unit on both boards but `keep` (and `also`) at 0.6 opacity; restore sets all to 1.0.
    virtual void dim_other_cards(const MinionCard* keep, const MinionCard* also = nullptr)
    {
        (void)keep; (void)also;
    }
    virtual void restore_card_alphas() {}
    // A unit's Surge: bright tint, keyword border flash, back to rest over 0.3 s.
    virtual void play_surge_flash(const MinionCard* unit) { (void)unit; }
    // The lunge (0.98 s, scaled): dim, tint, squash, move onto the target.
    virtual void play_lunge(const MinionCard* attacker, const MinionCard* target, double speed)
    {
        (void)attacker; (void)target; (void)speed;
    }
    // The attacker back into its slot (0.3 s, scaled).
    virtual void play_return(const MinionCard* attacker, double speed) { (void)attacker; (void)speed; }
    // The hit: impact ring and flash on the target when a > 0, damage numbers, knock-back.
    virtual void play_impact(const MinionCard* attacker, const MinionCard* target, int dealt, int taken)
    {
        (void)attacker; (void)target; (void)dealt; (void)taken;
    }
    // A frozen attacker: ice tint and six jolts (0.42 s, not scaled).
    virtual void shiver_unit(const MinionCard* unit) { (void)unit; }
    // The hit-stop slows everything on game time (0.1) and restores it (1.0).
    virtual void time_scale_changed(double scale) { (void)scale; }
    // A unit taken off its board: its death animation at its last place
    // (0.90 s, poison 0.86 s). The rules free the card at the end of the combat.
    virtual void animate_death(const MinionCard* unit, const Zone* board, int index)
    {
        (void)unit; (void)board; (void)index;
    }
    // A token appeared: pop in from 0 to 1.1 and settle (0.25 s), nobody waits.
    virtual void token_pop_in(const MinionCard* token) { (void)token; }

    // --- online match ------------------------------------------------------
    // A replayed hit on one unit at an attack's impact: its damage number
    // (when above 0) and a white flash.
    virtual void play_replay_hit(const MinionCard* unit, int amount) { (void)unit; (void)amount; }
    // The waiting text in the opponent board's frame; an empty text removes it.
    virtual void set_waiting_text(const QString& text) { (void)text; }
    // A red notice near the top (400 x 40 px, half the width less 200, 100 px
    // down): 1.5 s, then a 2.0 s fade.
    virtual void show_elimination_toast(const QString& text) { (void)text; }
    // A direct message at the top centre: 0.3 s in, 3.0 s, 0.5 s out.
    virtual void show_message_toast(const QString& text) { (void)text; }
    // The strip "SANDBOX TESTING MODE" across the top, for the screen's life.
    virtual void show_sandbox_banner() {}
    // The game-over overlay's replays button.
    virtual void set_replays_button_visible(bool visible) { (void)visible; }
    // The standings panel: rebuilt (one panel per player of the match, also
    // when it has none yet) or re-sorted and re-coloured.
    virtual void refresh_standings(bool rebuild) { (void)rebuild; }
    // Removes what a skipped combat left on screen: combat overlays, round
    // banners, toasts, floating texts and flashes (never the cards).
    virtual void clear_stale_overlays() {}

    // --- end of match and spectating --------------------------------------
    // What the victory screen is configured with; the fallback texts are
    // shown on the game-over overlay when the screen cannot be made.
    struct VictoryInfo
    {
        QString champion;
        QStringList defeated;
        int run_number = 0;
        int rounds = 0;
        QString fallback_headline;
        QString fallback_text;
    };
    virtual void show_victory(const VictoryInfo& info) { (void)info; }
    // What the run summary of an eliminated human is configured with.
    struct RunSummaryInfo
    {
        int placement = 0;
        QString name;
        QString loss_line;
        QList<QVariantMap> board;
        QVariantMap stats;
        QVariantMap mvp;
    };
    virtual void show_run_summary(const RunSummaryInfo& info) { (void)info; }
    // Straight to the main menu, without the fade.
    virtual void switch_to_main_menu() {}
    virtual void hide_victory() {}
    virtual void hide_replays_button() {}
    // One line of the spectating standings: "n. name — status" in its
    // colour, then " (YOU)" in #D4A843 for the human, then the tail
    // ("  n units" for a living player) in the line's colour.
    struct StandingsLine
    {
        QString text;
        QString color_hex;
        bool is_you = false;
        QString tail;
    };
    // Spectating veil: "SPECTATING", the "You placed ..." line, the
    // standings and the "Skip to Results" button (which calls the
    // controller's `skip_simulation_pressed`).
    virtual void show_spectating(const QString& placed_line, const QString& heading,
                                 const QList<StandingsLine>& lines)
    {
        (void)placed_line; (void)heading; (void)lines;
    }
    virtual void update_spectating(const QString& heading, const QList<StandingsLine>& lines)
    {
        (void)heading; (void)lines;
    }
    virtual void hide_spectating() {}
    // The game-over overlay with its headline and text (final standings).
    virtual void show_game_over_overlay(const QString& headline, const QString& color_hex, const QString& text)
    {
        (void)headline; (void)color_hex; (void)text;
    }
    virtual void play_defeat_effect() {}
    // A new run: the match screen is made afresh.
    virtual void reload_match_screen() {}

    // --- card detail sheet -------------------------------------------------
    // The sheet for a card with the record it shows.
    virtual void show_card_detail(const Card* card, const QVariantMap& record) { (void)card; (void)record; }

    // --- abilities and spells ----------------------------------------------
};
