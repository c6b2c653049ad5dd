#pragma once
// The match screen `main_board`: it shows the match controller's zones,
// labels and buttons, plays the effects the rules ask for and forwards the
// player's input. It decides nothing: every rule runs in the controller.

#include "core/match_screen/match_presenter.h"
#include "ui/match/match_layout.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

class AmbientEmitter;
class PointerWatch;
class CardDetailModal;
class CardTooltip;
class ScreenLayer;
class KeptLabel;
class TactileButton;
class DiscoverOverlay;
class EffectsKit;
class EffectsLayer;
class GameManager;
class JunkyardPhaseTitle;
class PlaytestNotepad;
class QFrame;
class CombatLog;
class CombatView;
class QLabel;
class QVBoxLayout;
class SlotFrames;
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

    // The playtest notepad, made with the screen and living as long as it.
    PlaytestNotepad* playtest_notepad = nullptr;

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
    // Where the screen's parts are, as last laid out.
    const match_layout::Layout& layout() const { return _layout; }
    // The background's parallax offset now (whole pixels, as drawn).
    QPoint parallax_offset() const { return _parallax_drawn; }
    // The background's tint (white, or the match theme's accent lightened).
    QColor background_tint() const { return _tint; }
    // The face that shows a card (a MinionCardView for units), or null.
    QWidget* view_for(const Card* card) const;
    // A card's rectangle in this screen's coordinates (empty when not shown).
    QRectF card_rect(const Card* card) const;
    // The screen's own title card ("SURGE PHASE", "COMBAT PHASE"), made on
    // first use and again when it is gone; it lies above the effects.
    JunkyardPhaseTitle* phase_title();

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
    void play_shop_entrance() override;
    void play_sell_shrink(const Card* card) override;
    void card_landed(const Card* card, bool deployed) override;
    void show_shop_rows() override;
    void build_atmosphere() override;
    void set_crt_overlay(bool on) override;
    bool open_settings_overlay() override;
    void play_glitch_transition() override;
    void log_board_states() override;
    void step_atmosphere(double delta) override;
    void show_card_tooltip(const Card* card) override;
    void hide_card_tooltip() override;
    void append_card_link(const QString& card_name) override;
    void toggle_notepad() override;
    void show_targeting_prompt(const QString& text) override;
    void hide_targeting_prompt() override;
    void set_targeting_tints(const Card* source, bool on) override;
    void show_discover(const QList<QVariantMap>& options) override;
    void hide_discover() override;
    // Online: the waiting text, toasts, the sandbox strip, the replays button.
    void set_waiting_text(const QString& text) override;
    void show_elimination_toast(const QString& text) override;
    void show_message_toast(const QString& text) override;
    void show_sandbox_banner() override;
    void set_replays_button_visible(bool visible) override;
    void clear_stale_overlays() override;
    void refresh_standings(bool rebuild) override;
    class OnlineOverlays* online_overlays() const { return _online; }
    void show_card_detail(const Card* card, const QVariantMap& record) override;
    // The card detail sheet, made with the screen.
    CardDetailModal* card_detail_modal() const { return _detail; }
    // The layer of owned artifacts at the top right (null before the match
    // opens, or without the controller's inventory).
    class ArtifactInventoryLayer* artifact_layer() const { return _artifact_layer; }

signals:
    void menu_requested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CombatLog* combat_log() const { return _combat_log; }
    StandingsPanel* top_hud() const { return _top_hud; }

private:
    // The artifact row's layer over the screen, made last when the match opens.
    void _mount_artifact_inventory();
    class ArtifactInventoryLayer* _artifact_layer = nullptr;
    CombatLog* _combat_log = nullptr;
    class OnlineOverlays* _online = nullptr;
    CombatView* _combat_view = nullptr;
    StandingsPanel* _top_hud = nullptr;
    void build();
    // Places every part from match_layout for the screen's size now.
    void apply_layout();
    void style_buttons_and_labels();
    void apply_button_icons();
    void style_fight_button();
    void restack();
    void on_theme_rolled(const QString& theme, const QColor& accent);
    const QImage& backdrop();
    // Where a card face covers the screen with opaque pixels now: the floor
    // under it never shows.
    QList<QRect> opaque_faces() const;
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
    QWidget* _play = nullptr;
    QWidget* _top_row = nullptr;
    QWidget* _mid_row = nullptr;
    QWidget* _bar = nullptr;
    QVBoxLayout* _bar_column = nullptr;
    SlotFrames* _opponent_slots = nullptr;
    SlotFrames* _board_slots = nullptr;
    match_layout::Layout _layout;
    bool _laid_out_for_open_log = false;
    QLabel* _top_label = nullptr;
    QLabel* _board_label = nullptr;
    QLabel* _hand_label = nullptr;
    QLabel* _scrap_label = nullptr;
    KeptLabel* _health_label = nullptr;
    QLabel* _tier_label = nullptr;
    QLabel* _round_label = nullptr;
    QLabel* _coin_icon = nullptr;
    TactileButton* _upgrade = nullptr;
    TactileButton* _roll = nullptr;
    TactileButton* _freeze = nullptr;
    TactileButton* _fight = nullptr;
    QPushButton* _settings = nullptr;
    QList<QPushButton*> _utility;
    // The clipping frames the zones stand in (shown and hidden with them).
    QWidget* _shop_clip = nullptr;
    QWidget* _opponent_clip = nullptr;
    EffectsLayer* _layer = nullptr;
    EffectsKit* _effects = nullptr;
    CardTooltip* _tooltip = nullptr;
    QLabel* _targeting_prompt = nullptr;
    QPointer<DiscoverOverlay> _discover;
    QPointer<QWidget> _settings_overlay;
    QPointer<JunkyardPhaseTitle> _phase_title;
    CardDetailModal* _detail = nullptr;
    QString _phase = QStringLiteral("shop");
    int _fight_look = -1;
    int _fight_pulse_step = -1;
    bool _frozen_look = false;
    bool _health_pulse = false;
    // Atmosphere. The backdrop is painted once per size, phase and tint
    // (a little larger than the screen, for the parallax) and then blitted.
    bool _atmosphere_built = false;
    ScreenLayer* _vignette = nullptr;
    ScreenLayer* _crt = nullptr;
    QList<AmbientEmitter*> _emitters;
    QObject* _glow = nullptr;
    PointerWatch* _pointer = nullptr; // where the parallax looks for the pointer
    QPointF _parallax;
    QPoint _parallax_drawn;
    double _particle_clock = 0.0;
    QColor _tint = Qt::white;
    // The floor of each phase, kept while the size and tint stay: the shop's
    // planks take a good part of a second to paint at 1920x1080, and the
    // phases alternate every round.
    QHash<QString, QImage> _backdrops;
    QColor _backdrop_tint;
};
