#pragma once
// The match screen's atmosphere: the backdrop (wood planks on riveted
// plate, tinted by the match theme, drifting against the pointer), the
// drifting dust motes and reactor sparks with their glow, the edge
// vignette, the optional scanlines, the tactile action buttons and the
// empty slot frames behind the boards.
//
// Everything here is painted once into a cached picture and then only
// blitted, so a frame of the screen costs copies, not painting.

#include "ui/widgets/kept_button.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QPointF>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRectF>
#include <QRegion>
#include <QStyle>
#include <QTransform>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

class QPainter;
class QStyleOptionButton;

namespace atmosphere {

constexpr double _PARALLAX_OVERSCAN = 1.05;
constexpr double _PARALLAX_MAX_OFFSET = 15.0;
constexpr double _PARALLAX_LERP_RATE = 4.0;

// The background's tint: white for the "junkyard" theme, otherwise the
// theme's accent mixed 80% of the way toward white.
QColor theme_tint(const QString& theme, const QColor& accent);
// Where the background wants to stand: against the pointer's offset from
// the screen's centre, each axis clamped to -1..1 of the half screen, times
// the maximum offset. Nothing (0, 0) for a screen of no size.
QPointF parallax_target(QPointF pointer, QSizeF screen);
// One frame's move toward the target: the fraction clamp(delta x rate, 0, 1).
QPointF parallax_step(QPointF position, QPointF target, double delta);

// The backdrop picture, untinted: dark wood planks between riveted iron
// bands in the shop, scorched rust-red plate in combat. Same size, same
// picture, however many strips it is painted in at once (0: one per worker
// thread, up to eight).
QImage paint_backdrop(QSize size, bool combat, int strips = 0);
// The edge darkening: transparent inside, up to `intensity` black at the
// edges; `softness` is how far in from the edges it starts.
QImage paint_vignette(QSize size, double intensity, double softness);
// The part of a vignette picture that darkens anything: bands of
// region_paint::PIECE_ROWS rows from the top, each less the run of columns
// about the centre that is transparent in all of the band's rows.
QRegion vignette_shown_region(const QImage& picture);
// Scanlines: one dark line every third row, as a brush tile.
QPixmap scanline_tile();
// Small drawn icons: "coin", "fight" (crossed blades), "settings" (a gear).
QPixmap drawn_icon(const QString& name, int px, const QColor& color);

} // namespace atmosphere

// Where the pointer is, for a look that follows it every frame (the
// backdrop's parallax): as the watched window's own pointer events last
// placed it while the pointer is over that window, and asked of the display
// otherwise (before the pointer has come in, after it has left, with no
// window). Asking the display costs a round trip to it each time.
class PointerWatch : public QObject
{
public:
    explicit PointerWatch(QObject* parent = nullptr) : QObject(parent) {}
    // Watches `window` from now on (none: asks the display every time).
    void watch(QWindow* window);
    QWindow* watched() const { return _window; }
    QPoint global_pos() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> _window;
    bool _known = false;
    QPoint _global;
};

// A particle emitter that drifts its particles over a box and draws them
// from cached sprites. Colours may be brighter than white (channels above
// 1): the part above white is drawn as an additive halo when glow is on.
class AmbientEmitter : public QObject
{
    Q_OBJECT
public:
    struct Params
    {
        int amount = 0;
        double lifetime = 1.0;
        double preprocess = 0.0;
        double randomness = 0.0; // emission timing randomness, 0..1
        QPointF direction{0, -1};
        double spread_degrees = 0.0;
        double speed_min = 0.0, speed_max = 0.0;
        double damping_min = 0.0, damping_max = 0.0;
        double scale_min = 1.0, scale_max = 1.0;
        double red = 1.0, green = 1.0, blue = 1.0, alpha = 1.0; // the colour at full strength
        double fade_in_end = 0.0, fade_out_start = 1.0;         // fractions of the life
        bool star = false;                                       // star spark, else soft circle
        int image_px = 4;
    };

    AmbientEmitter(const QString& name, const Params& params, quint32 seed, QObject* parent = nullptr);

    const Params& params() const { return _p; }
    int particle_count() const { return int(_particles.size()); }
    // The box particles are emitted in (the visible screen).
    void set_box(const QRectF& box);
    QRectF box() const { return _box; }
    // Moves time on; returns the rectangles whose pixels changed: where a
    // particle was and is now drawn, for each one drawn otherwise than before.
    // `dpr`: the device pixels per pixel of the screen the particles are
    // drawn on, where they fall on whole device pixels.
    QList<QRect> advance(double dt, qreal dpr = 1.0);
    // Draws the particles that touch `area` (all of them when it is empty).
    void paint(QPainter& p, bool glow, const QRegion& area = {}) const;
    // Blends the particles into `image`, an opaque picture of the screen
    // (RGB32, or premultiplied and opaque) at `scale` device pixels per
    // pixel (a whole number), inside `area` only: the pixels `paint` draws
    // there, without a painter's cost per particle. The screen's pixel
    // (x, y) is the picture's (x, y) * `scale` + `offset` and the block of
    // `scale` by `scale` pixels from there: each sprite pixel fills such a
    // block, as the painter draws a sprite scaled without smoothing. The
    // offset and the picture's size lie on the grid of blocks.
    void blend_into(QImage& image, const QRegion& area, bool glow, QPoint offset = {}, int scale = 1) const;

private:
    // What decides a particle's pixels: where its sprites lie, in whole
    // pixels, and how strongly they are drawn. Null when too faint to draw.
    struct Look
    {
        int px = 0;     // the sprites' size
        QPointF core;   // the core sprite's corner, on a whole device pixel
        QPointF halo;   // the halo sprite's
        QRect area;     // core and halo together
        int weight = 0; // the strength, finer than the painter's opacity steps
        bool operator==(const Look&) const = default;
    };
    struct Particle
    {
        QPointF pos, vel;
        double age = 0, life = 1, damping = 0, size = 4;
        Look drawn;            // as it is painted now
        double drawn_strength = 0;
    };
    void respawn(Particle& q);
    double strength(const Particle& q) const;
    Look look(const Particle& q) const;
    bool glows() const { return _p.red > 1.0 || _p.green > 1.0 || _p.blue > 1.0; }
    const QImage& core_sprite(int px) const;
    const QImage& halo_sprite(int px) const;
    // A sprite with each pixel a block of `scale` by `scale` pixels.
    const QImage& block_sprite(bool halo, int px, int scale) const;

    Params _p;
    QRectF _box{0, 0, 1280, 720};
    QList<Particle> _particles;
    QRandomGenerator _rng;
    qreal _dpr = 1.0;
    mutable QHash<int, QImage> _cores, _halos; // premultiplied
    mutable QHash<quint64, QImage> _blocks;    // by halo, scale and size
};

// A full-screen layer that ignores the pointer and shows a cached picture:
// the vignette, or the scanlines. The centre the vignette leaves untouched
// is never painted.
class ScreenLayer : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Vignette, Scanlines };
    ScreenLayer(Kind kind, const QString& name, QWidget* parent);
    void set_vignette(double intensity, double softness);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind _kind;
    double _intensity = 0.42, _softness = 0.45;
    QImage _alpha;   // the vignette's darkness (it is black), one byte a pixel
    QImage _picture; // the same as a picture for the painter, made when first needed
    QRegion _shown;  // what of it is not transparent
    QPixmap _tile;
};

// The action buttons' tactile feel, drawn rather than moved so the layout
// never fights it: the face grows to 1.02 under the pointer, sinks 4 px and
// squashes to 0.95 of its height while pressed and springs back on release.
// The Fight button's urgent pulse scales the face too. Scale and sink are
// about the face's centre, inside margins kept free for them. While its
// look holds still the button is laid on from a kept picture (see
// KeptBoxButton): the particles drift behind it all the time.
class TactileButton : public KeptBoxButton
{
    Q_OBJECT
public:
    static constexpr double _TACTILE_HOVER_SCALE = 1.02;
    static constexpr double _TACTILE_DOWN_OFFSET_Y = 4.0;
    static constexpr double _TACTILE_DOWN_SCALE_Y = 0.95;

    TactileButton(const QString& text, QWidget* parent, int side_margin = 3);

    bool hovering() const { return _hovering; }
    double face_scale() const { return _scale; }
    double face_offset_y() const { return _offset_y; }
    double face_squash() const { return _squash; }
    // An extra scale on top of the tactile one (the urgent pulse).
    void set_pulse_scale(double s);
    // The upgrade's flash: the button overbright gold (red x 2, green x 1.5,
    // blue x 0.5), back to its own colours in 0.3 s.
    void play_gold_flash();
    double gold_flash() const { return _gold; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paint_live(QPaintEvent* event) override;
    QList<double> look_extra() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animate_to(double scale, double offset_y, double squash, int ms, QEasingCurve curve);
    QRect face_rect() const;

    void paint_button(QPaintDevice* device);

    int _side;
    double _gold = 0.0;
    QPointer<QVariantAnimation> _gold_anim;
    bool _hovering = false;
    double _scale = 1.0, _offset_y = 0.0, _squash = 1.0, _pulse = 1.0;
    double _rest_offset_y = 0.0;
    bool _rest_known = false;
    QVariantAnimation _anim;
    double _from[3] = {1, 0, 1}, _to[3] = {1, 0, 1};
    BevelCache _bevel;
};

// Seven empty slot frames in a centred row, behind a board's cards.
class SlotFrames : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FRAMES = 7;
    static constexpr double FRAME_W = 170, FRAME_H = 230, GAP = 6;
    SlotFrames(const QString& name, QWidget* parent);
    // The frames' rectangles in this widget (shrunk to fit a narrow row).
    QList<QRectF> frame_rects() const;
    // Frames sized for faces of this height (FRAME_W x FRAME_H for the
    // usual 210): a face plus the frame's room around it.
    void set_face_height(double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _cache;
    QRegion _bands;
    QSize _bands_size;
    QSizeF _frame{FRAME_W, FRAME_H};
};
