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
    virtual void play_damage_vignette(int amount) { (void)amount; }
    virtual void set_health_pulse(bool on) { (void)on; }
    virtual void show_round_banner(const QString& text) { (void)text; }
    virtual void set_phase_background(const QString& phase) { (void)phase; }
    virtual void show_card_tooltip(const Card* card) { (void)card; }
    virtual void hide_card_tooltip() {}
    virtual void append_card_link(const QString& card_name) { (void)card_name; }
    // Prompts: the screen shows them and reports the choice back through the
    // controller's resolve operations; the controller's own time-out decides
    // when the screen never answers.
    virtual void show_targeting_prompt(const QString& text) { (void)text; }
    virtual void hide_targeting_prompt() {}
    virtual void show_discover(const QList<QVariantMap>& options) { (void)options; }
    virtual void hide_discover() {}

    // --- combat ------------------------------------------------------------

    // --- abilities and spells ----------------------------------------------
};
