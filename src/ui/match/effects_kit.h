#pragma once
// The match screen's effects: floating texts, damage numbers, flashes,
// particles, death animations, shivers, white flashes, label punches, the
// hit-stop, tints, vignettes, overlays and banners. Everything is drawn on
// one layer over the screen that ignores the pointer (the combat overlay
// alone blocks it). Presentation only: the rules wait their own binding
// durations on the pacer; the few effects a caller may wait for are
// coroutines that last exactly their stated time.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>

class QLabel;
class World;

class EffectsLayer : public QWidget
{
    Q_OBJECT
public:
    struct Sprite
    {
        enum Kind { Text, Circle, Star, Ring, Tint, Vignette, Image } kind = Circle;
        QPointF pos;
        QString text;
        QColor color = Qt::white;
        double size = 4;      // px (text: font pixel size)
        double scale = 1.0;
        double opacity = 1.0;
        double rotation = 0.0;
        double outline = 0;   // text outline width
        int z = 10;
        QPixmap pixmap;
    };
    using SpritePtr = std::shared_ptr<Sprite>;

    explicit EffectsLayer(QWidget* parent = nullptr);
    SpritePtr add(const Sprite& s);
    void remove(const SpritePtr& s);
    // After sprites were changed: repaints where a changed sprite was drawn
    // and where it is drawn now, not the whole screen.
    void refresh();
    // Where a sprite draws, in the layer's coordinates (empty: nowhere).
    QRect sprite_bounds(const Sprite& s) const;
    int sprite_count() const { return int(_sprites.size()); }
    const QList<SpritePtr>& sprites() const { return _sprites; }
    void set_blocking(bool on);
    // While set, the layer draws nothing (a picture of the screen under it
    // is being taken).
    void set_suspended(bool on) { _suspended = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How a sprite was last asked to be painted: where, and what decides its pixels.
    struct Drawn
    {
        QRect bounds;
        QPointF pos;
        double opacity = 0, scale = 0, rotation = 0, size = 0, outline = 0;
        QRgb color = 0;
        QString text;
        qint64 pixmap = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn(const Sprite& s) const;
    void paint_text(QPainter& p, const Sprite& s);
    // A text sprite kept as a picture while it stands still.
    struct TextPicture
    {
        struct Key
        {
            QString text;
            QFont font;
            double size = 0, outline = 0;
            QRgb color = 0;
            QPointF fraction{-1, -1}; // where in its pixel the text lies on the screen
            qreal dpr = 0;
            bool operator==(const Key&) const = default;
        };
        Key key;
        QImage picture;
        QPoint offset; // the picture's corner from the sprite's whole pixel
    };
    QHash<const Sprite*, TextPicture> _texts;
    QList<SpritePtr> _sprites;
    QHash<const Sprite*, Drawn> _drawn;
    int _blockers = 0;
    bool _suspended = false;
};

class EffectsKit : public QObject
{
    Q_OBJECT
public:
    EffectsKit(World* world, EffectsLayer* layer, QObject* parent = nullptr);
    ~EffectsKit() override;

    EffectsLayer* layer() const { return _layer; }

    // Font sizes below 20 are shown at 20.
    static int floating_text_size(int requested) { return std::max(20, requested); }
    static int damage_number_size(int damage);
    static double damage_number_start_scale(int damage);
    static double damage_vignette_peak(int amount);

    void _spawn_floating_text(const QString& text, QPointF pos, const QColor& color = Qt::white, int size = 22);
    void _spawn_damage_number(int damage, QPointF pos, const QColor& color = QColor(0xFF, 0x26, 0x26));
    void _spawn_flash_impact(QPointF centre, const QColor& base);
    EffectsLayer::SpritePtr _make_particle(QPointF pos, const QColor& color, QSizeF size = {4, 4},
                                           const QString& kind = QStringLiteral("circle"));
    // A burst of particles flying out and fading (deploy bursts, Scrap sparks).
    void burst(QPointF centre, const QColor& color, int count, double size, double dmin, double dmax,
               double seconds, const QString& kind = QStringLiteral("circle"), double bias = 0.0);
    // The death of a unit shown at its place: `face` is a picture of the card.
    void _animate_death(const QPixmap& face, QRectF rect, const QString& faction, const QColor& faction_color,
                        bool poison);
    QCoro::Task<> _shiver_unit(QWidget* unit);
    void _flash_white(QWidget* card);
    void _punch_label(QWidget* label);
    QCoro::Task<> _hit_stop(double duration = 0.025);
    void _camera_zoom_on_kill();
    // A card face landing from a drop: `picture` of it, drawn over the
    // screen at `centre` (the face itself hidden meanwhile, so the bounce
    // is not cut at the edges of its row), scaled from `from` to `peak` in
    // `up_ms` (overshooting, easing out) and back to 1 in `down_ms`. The
    // animation is named "LandingBounce"; a newer bounce of the same face
    // replaces a running one.
    void bounce_face(QWidget* face, const QPixmap& picture, QPointF centre, double from, double peak, int up_ms,
                     int down_ms);
    void _screen_edge_flash(const QColor& color = QColor(0xFF, 0x1A, 0x1A, 38));
    void _damage_vignette(int amount);
    QCoro::Task<> _show_combat_overlay(QString title, QString subtitle, QColor color, double duration = 2.0);
    void _show_round_banner(int number);
    void _flash_upgrade();
    void _victory_effect();
    void _defeat_effect();
    bool hit_stop_active() const { return _hit_stops > 0; }

    // The subtitles of the match screen's own title cards, by title.
    static const QMap<QString, QString> _PHASE_SUBTITLES;

private:
    // Animates `sprites` over `seconds`; `step` gets the progress 0..1.
    void animate(const QList<EffectsLayer::SpritePtr>& sprites, double seconds, std::function<void(double)> step,
                 bool remove_at_end = true);
    // A tint over the whole screen at depth `z`, starting at `opacity`.
    EffectsLayer::SpritePtr add_screen_tint(const QColor& color, int z, double opacity = 0.0);
    static QCoro::Task<> _hit_stop_body(QPointer<EffectsKit> self, World* world, double duration);

    World* _world;
    QPointer<EffectsLayer> _layer;
    EffectsLayer::SpritePtr _edge_flash;
    EffectsLayer::SpritePtr _zoom;
    int _zoom_gen = 0;
    int _hit_stops = 0;
};
