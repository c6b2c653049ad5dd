#pragma once
// The match screen `main_board`: it shows the match controller's zones,
// labels and buttons, plays the effects the rules ask for and forwards the
// player's input. It decides nothing: every rule runs in the controller.

#include "core/match_presenter.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class CardTooltip;
class DiscoverOverlay;
class EffectsKit;
class EffectsLayer;
class GameManager;
class QFrame;
class CombatLog;
class CombatView;
class QLabel;
class StandingsPanel;
class QPushButton;
class SellZoneView;
class World;
class Zone;
class ZoneView;

class MainBoard : public QWidget, public MatchPresenter
{
    Q_OBJECT
public:
    explicit MainBoard(World* world, QWidget* parent = nullptr);
    ~MainBoard() override;

    // Opens the match (offline: the run set-up and round 1).
    void open_match();

    GameManager* gm() const { return _gm; }
    EffectsKit* effects() const { return _effects; }
    EffectsLayer* effects_layer() const { return _layer; }
    ZoneView* zone_view(const Zone* zone) const;
    ZoneView* shop_view() const { return _shop; }
    ZoneView* board_view() const { return _board; }
    ZoneView* hand_view() const { return _hand; }
    ZoneView* opponent_view() const { return _opponent; }
    SellZoneView* sell_view() const { return _sell; }
    // The face that shows a card (a MinionCardView for units), or null.
    QWidget* view_for(const Card* card) const;
    // A card's rectangle in this screen's coordinates (empty when not shown).
    QRectF card_rect(const Card* card) const;

    // MatchPresenter.
    void spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size) override;
    void hud_changed() override;
    void punch_scrap_label(const QString& floating_text, const QString& color_hex) override;
    void scrap_sparks(int count) override;
    void play_damage_vignette(int amount) override;
    void apply_screen_shake(double x, double y) override;
    void set_health_pulse(bool on) override;
    void show_round_banner(const QString& text) override;
    void set_phase_background(const QString& phase) override;
    void play_upgrade_flash() override;
    void set_shop_frozen_look(bool on) override;
    void play_sell_shrink(const Card* card) override;
    void card_landed(const Card* card, bool deployed) override;
    void show_shop_rows() override;
    void show_card_tooltip(const Card* card) override;
    void hide_card_tooltip() override;
    void show_targeting_prompt(const QString& text) override;
    void hide_targeting_prompt() override;
    void set_targeting_tints(const Card* source, bool on) override;
    void show_discover(const QList<QVariantMap>& options) override;
    void hide_discover() override;

signals:
    void menu_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CombatLog* combat_log() const { return _combat_log; }
    StandingsPanel* top_hud() const { return _top_hud; }

private:
    CombatLog* _combat_log = nullptr;
    CombatView* _combat_view = nullptr;
    StandingsPanel* _top_hud = nullptr;
    void build();
    void style_fight_button();
    QPointF centre_of(const QWidget* w) const;

    World* _world;
    GameManager* _gm = nullptr;
    QWidget* _root = nullptr;
    ZoneView* _shop = nullptr;
    ZoneView* _opponent = nullptr;
    ZoneView* _board = nullptr;
    ZoneView* _hand = nullptr;
    SellZoneView* _sell = nullptr;
    QWidget* _hand_row = nullptr;
    QLabel* _top_label = nullptr;
    QLabel* _board_label = nullptr;
    QLabel* _hand_label = nullptr;
    QLabel* _scrap_label = nullptr;
    QLabel* _health_label = nullptr;
    QLabel* _tier_label = nullptr;
    QLabel* _round_label = nullptr;
    QPushButton* _upgrade = nullptr;
    QPushButton* _roll = nullptr;
    QPushButton* _freeze = nullptr;
    QPushButton* _fight = nullptr;
    EffectsLayer* _layer = nullptr;
    EffectsKit* _effects = nullptr;
    CardTooltip* _tooltip = nullptr;
    QLabel* _targeting_prompt = nullptr;
    QPointer<DiscoverOverlay> _discover;
    QString _phase = QStringLiteral("shop");
    int _fight_look = -1;
    bool _frozen_look = false;
    bool _health_pulse = false;
    // The floor is drawn once per size and phase and then reused.
    QImage _floor;
    QString _floor_phase;
};
