#pragma once
// The face of one unit card: name, art, stat pill, faction tab and logo,
// tier gem and numeral, the holo and foil finish of tiers 5 and 6, the status
// look (tint, border by priority, status effect, aura layers, guard frame,
// frost and aura decorations, keyword icon) and the card's animations (stat
// punch, hit reaction, keyword flash, action border glow, idle breathing,
// hover lift and tilt). It watches one MinionCard and only shows its state;
// what a state looks like comes from MinionCardLook. Pointer input is passed
// to the card's input rules; drags carry the card as a CardDragPayload.
//
// Everything that does not move every frame (frame, art, name band, stats,
// tier mark, faction chip, status look, border and at rest the tint) is
// painted once into a cached picture, keyed by everything it shows, and
// painted anew only when that changes. Each frame draws the cache, moved by
// the punch, shake, breathing and hover transforms, with the moving layers
// (sheen sweeps, holo, foil, aura pulses, punched numbers, flashes, action
// glow) on top.

#include "core/cards/minion_card.h"
#include "ui/cards/art_crop.h"
#include "ui/cards/card_motion.h"
#include "ui/cards/gradient_fill.h"
#include "ui/cards/minion_card_look.h"

#include <QImage>
#include <QLinearGradient>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QVector4D>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class Card;
class JunkyardBuffAura;
class JunkyardFrostOverlay;
class JunkyardPlatingRing;
class QAbstractAnimation;
class QSequentialAnimationGroup;
class QVariantAnimation;

// The payload of a card drag: the card object itself.
class CardDragPayload : public QMimeData
{
    Q_OBJECT
public:
    static inline const QString MIME_TYPE = QStringLiteral("application/x-ostrevane-card");
    explicit CardDragPayload(Card* card);
    QPointer<Card> card;
    // The dragged card, or null when the drop carries something else.
    static Card* card_of(const QMimeData* data);
};

class MinionCardView : public QWidget, public CardMotions
{
    Q_OBJECT
public:
    // Room around the card face for the hover lift, the punch and the glow.
    static constexpr int MARGIN = card_motion::HoverLift::ROOM;
    // The idle breath's scale moves in steps of this size.
    static constexpr double BREATH_STEP = 0.002;
    // Steps per 2.4 s cycle of the moving looks (sweeps, and the rest).
    static constexpr double SHIMMER_STEPS_SWEEP = 72;
    static constexpr double SHIMMER_STEPS_SLOW = 36;

    explicit MinionCardView(MinionCard* card, QWidget* parent = nullptr);
    ~MinionCardView() override;

    MinionCard* card() const { return _card; }

    // The card art; without one a portrait is painted from faction, tier and id.
    void set_portrait(const QPixmap& art);
    bool has_portrait() const { return !_portrait.isNull(); }
    // Decorative textures by key ("faction_logos/faction_logo_rigs"); the
    // art cache plugs in its look-up here. Without one the tab stays a chip.
    using TextureLookup = std::function<QPixmap(const QString& key)>;
    static void set_texture_lookup(TextureLookup lookup);
    // The card art by card id; the art service plugs in its look-up here.
    // Without one (or when it finds nothing) the face paints its own portrait.
    using PortraitLookup = std::function<QPixmap(const QString& card_id)>;
    static void set_portrait_lookup(PortraitLookup lookup);
    // The card art the art service has for an id (null without a look-up or
    // art); the spell face finds its picture here too.
    static QPixmap find_portrait(const QString& card_id);

    // What the face shows now.
    struct Face
    {
        QString name_text;
        int name_font_size = 22;
        int name_letter_spacing = 2;
        QString attack_text;
        QString health_text;
        QColor attack_color;
        QColor health_color;
        int health_font_size = 20;
        QColor pill_border;
        bool tab_visible = false;
        QString abbreviation;
        QColor tab_color;
        bool logo_shown = false;
        QString tier_numeral;
        MinionCardLook::TierGrade tier_grade;
        QColor name_band;
        MinionCardLook::Holo holo;
        MinionCardLook::Foil foil;
        MinionCardLook::Border border;
        QColor status_tint = Qt::white;
        bool aura_received = false;
        bool guard_frame = false;
        bool frost_overlay = false;
        bool buff_aura = false;
        QString keyword_icon;
        bool dead = false;
        ArtCrop art_crop;
        bool shop_frozen = false;
        bool operator==(const Face&) const = default;
    };
    const Face& face() const { return _face; }
    // The card's tint now (status tint or a running flash); alpha is opacity.
    QColor tint() const;

    // Face operations the rules' signals drive (also callable directly).
    void update_stats_ui();
    void apply_faction_color();
    void _apply_static_status_visuals();
    QColor get_resting_tint() const;
    void flash_action_border(const QColor& color, double hold_seconds = 0.25);
    void play_keyword_trigger_flash(const QColor& color);
    void play_hit_reaction(int amount);
    void _apply_scale_to_zone();
    // The face's height in pixels (the zone it stands in decides it); 0 is
    // the usual board size.
    void set_face_height(double height);
    double face_height() const { return MinionCardLook::NATIVE_HEIGHT * _fit; }
    void start_idle_breathing();
    void stop_idle_breathing();
    bool is_breathing() const { return _breathing != nullptr; }
    // The breath's and the punch's scale of the face now (1: at rest).
    double card_scale() const { return _card_scale; }
    void show_hover_look(double pointer_x);
    void hide_hover_look();
    // The per-frame status check: redraws the status look when the key changed.
    void check_status();

    // Every unit card's face back to full opacity (the end of any drag).
    static void restore_all_opacity();

    // The Plating burst over the face (a flash and a growing ring that then
    // removes itself), for the moment Plating absorbs a hit. Only on screen;
    // gives the ring, or null when the card is not shown.
    JunkyardPlatingRing* play_plating_ring();
    // Where a floating word about this card ("BLOCKED", "POISONED!") starts:
    // 10 pixels above the middle of the face's top edge, in this widget's
    // coordinates (it follows the hover lift).
    QPointF floating_word_anchor() const;
    // The stat pill at rest, in this widget's coordinates.
    QRectF stat_pill_rect() const;

    // The cached face is on by default; off paints every layer each frame
    // (kept for comparing the two).
    static void set_face_cache_enabled(bool enabled);
    static bool face_cache_enabled();
    // How often the cached face was painted anew.
    int face_cache_rebuilds() const { return _cache_rebuilds; }

    QSize sizeHint() const override;

    // CardMotions: the shop and drop motions of the match screen.
    void set_motion_opacity(double opacity) override;
    double motion_opacity() const override { return _motion_opacity; }
    void set_frozen_marks(bool on) override;
    bool frozen_marks() const override { return _face.shop_frozen; }
    QRect opaque_face() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The card, for one piece of a repaint (widget coordinates).
    void paint_card(QPainter& p, const QRect& piece);
    // The face at rest laid on over all of `region` at once, where it can
    // be (see the definition); false where it must be painted piece by piece.
    bool lay_on_at_rest(QPainter& p, const QRegion& region);
    void on_data_applied();
    void punch_number(double* scale);
    void animate_modulate(const QList<std::tuple<QVector4D, int, QEasingCurve>>& steps);
    void layout_decorations();
    void apply_logo();
    void start_drag();
    void tick_shimmer();
    // Painting. The layers, bottom to top: base (frame, art, band, pill,
    // top right, the still part of the status effect), the live numbers
    // while they punch, the moving overlays, the top (foil rim, guard frame,
    // border, keyword icon), the action glow, the tint, the dead slash.
    // `k` multiplies colours by a tint already baked into the layers below.
    QTransform visuals_transform() const;
    QTransform rest_transform() const;
    void paint_face(QPainter& p, bool for_drag) const;
    void paint_base(QPainter& p, bool shadow, bool attack, bool health, int camo_step) const;
    void paint_live_numbers(QPainter& p, bool attack, bool health, const QVector4D& k) const;
    // `sweeps`: also the plating and holo sweeps and the foil, which the
    // cached face lays on by hand (see paint_live_face).
    void paint_moving_overlays(QPainter& p, const QVector4D& k, bool sweeps = true) const;
    void paint_aura_glow(QPainter& p, const QVector4D& k) const;
    // The sweeps at a phase of the loop (0..1) and the foil at the current one.
    QLinearGradient plating_gradient(const QVector4D& k, double phase) const;
    QLinearGradient holo_gradient(const QVector4D& k, double phase) const;
    QLinearGradient foil_gradient(const QVector4D& k) const;
    // The foil's phase for a phase of the loop.
    static double foil_phase(double phase);
    // Whether a step of the loop from phase `from` to `to` moves only the
    // sweeps (nothing else of the face changes with it).
    bool sweeps_only(double from, double to) const;
    // The rows the sweeps cross at either phase, under transform `t`, within
    // `bounds`: one rectangle per band of rows, the bands breaking where
    // `y + grid_offset` is a multiple of `region_paint::SCREEN_ROW_GRID`.
    QList<QRect> sweep_bands(const QTransform& t, double from, double to, const QRect& bounds,
                             int grid_offset = 0) const;
    // How far the window's top lies above this widget's, so that rows of
    // the window's grid can be found in the widget's own coordinates.
    int screen_row_offset() const;
    // What a step of the loop from phase `from` to `to` changes on screen:
    // the strips the sweeps cross when nothing else of the face moves with
    // the loop, else the face (never its shadow).
    QRegion shimmer_region(double from, double to) const;
    void paint_top(QPainter& p) const;
    void paint_action_glow(QPainter& p, const QVector4D& k) const;
    void paint_tint(QPainter& p, const QVector4D& m) const;
    void paint_dead_slash(QPainter& p) const;
    void paint_portrait(QPainter& p, const QRectF& r) const;
    void paint_still_status(QPainter& p, const QRectF& r, int camo_step) const;
    void paint_keyword_icon(QPainter& p, const QRectF& r) const;
    void paint_stat_pill(QPainter& p, const QRectF& r, bool attack, bool health) const;
    void paint_number(QPainter& p, bool attack, const QVector4D& k) const;
    void paint_top_right(QPainter& p) const;
    bool has_moving_overlays() const;
    int camo_step() const;
    QVector4D total_tint() const;

    // The cached face and what it was painted from.
    struct CacheKey
    {
        Face face;
        QString card_id;
        QString faction;
        int tier = 0;
        qint64 portrait = 0;
        qint64 logo = 0;
        QSize size;
        qreal dpr = 0;
        double fit = 0;
        int opacity = -1;
        bool tint_baked = false;
        std::array<int, 3> tint{};
        bool attack = true;
        bool health = true;
        int camo_step = 0;
        bool split = false;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey wanted_cache_key(double opacity) const;
    // The face's own opacity (its modulate's alpha, dimmed while dragged).
    double face_opacity() const;
    // The tint a key bakes into the picture, as the painted tint's factors.
    static QVector4D baked_tint(const CacheKey& key);
    void ensure_cache(const CacheKey& key);
    QImage render_layer(const CacheKey& key, bool base_layer) const;
    // A face with moving overlays is composed at rest in `_live` each step
    // of its loop: the base, the live numbers, the moving overlays (the
    // sweeps and the foil laid on by hand through the card's shape), and the
    // top.
    void paint_live_face(const CacheKey& key, double opacity, const QVector4D& k);
    // The sweeps (the plating's too unless `plating` is false), the foil and
    // the top laid on `_live` within `areas` (its pixels; none: all of it).
    void lay_on_sweeps(const QTransform& device, double opacity, const QVector4D& k, const QList<QRect>& areas,
                       bool plating = true);
    CacheKey _cache_key;
    bool _cache_valid = false;
    QPixmap _cache_base;
    QImage _sheen_base;
    QImage _sheen_top;
    gradient_fill::Mask _sheen_mask;
    QImage _live;
    // The cached face's opaque core, in logical pixels of the picture.
    QRectF _opaque_core;
    // The face as last drawn scaled (see `lay_on_at_rest`), and what from.
    struct ScaledKey
    {
        QTransform transform;
        qint64 face = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    QImage _scaled;
    ScaledKey _scaled_key;
    // What `_live` was composed from: it is composed again only when this changes.
    struct LiveKey
    {
        double shimmer = -1;
        double opacity = -1;
        QVector4D tint;
        double attack_punch = 0;
        double health_punch = 0;
        QString attack_text;
        QString health_text;
        bool operator==(const LiveKey&) const = default;
    };
    LiveKey _live_key;
    qint64 _live_built_from = 0; // the base picture `_live` was composed on
    int _cache_rebuilds = 0;

    QPointer<MinionCard> _card;
    Face _face;
    QPixmap _portrait;
    bool _explicit_portrait = false;
    QPixmap _logo;
    bool _logo_listening = false;

    // Drawn values (-1 before the first draw) and the health-number hold.
    int _drawn_attack = -1;
    int _drawn_health = -1;
    bool _health_hold = false;
    int _hold_gen = 0;
    double _attack_punch = 1.0;
    double _health_punch = 1.0;

    std::optional<MinionCardLook::StatusKey> _status_key; // none: the look is yet to be applied
    bool _frame_styled = false;
    JunkyardFrostOverlay* _frost = nullptr;
    JunkyardBuffAura* _aura = nullptr;

    // Transforms and tints the animations move.
    double _fit = 1.0;
    double _face_height = 0.0;
    double _card_scale = 1.0;
    QPointF _shake;
    QVector4D _modulate{1, 1, 1, 1};
    QVector4D _glow_tint{1, 1, 1, 1};
    QColor _action_color;
    double _action_glow = 0.0;
    int _action_gen = 0;
    double _drag_dim = 1.0;
    double _motion_opacity = 1.0;
    QImage _motion_buffer;
    double _shimmer = 0.0;

    QPointer<QAbstractAnimation> _modulate_anim;
    QPointer<QAbstractAnimation> _glow_anim;
    QPointer<QAbstractAnimation> _punch_anim;
    QPointer<QAbstractAnimation> _shake_anim;
    QPointer<QAbstractAnimation> _action_anim;
    QSequentialAnimationGroup* _breathing = nullptr;
    QVariantAnimation* _shimmer_anim = nullptr;
    card_motion::HoverLift _hover{this, [this] {
        layout_decorations();
        update();
    }};

    bool _entered_once = false;
    QPoint _press_pos;
    bool _press_armed = false;
};
