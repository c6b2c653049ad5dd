#pragma once
// A frost look over a card: a cold wash, rime creeping in from the edges and
// a pale border. `apply` fades it in once (settling at 0.75 opacity after
// 0.5 s); `remove` fades it out; neither frees the overlay. A clear rect
// (the card's stat pill) is left free of frost so the numbers stay readable.
// The frost picture is painted once per size and faded as a whole.

#include <QAbstractAnimation>
#include <QPixmap>
#include <QPointer>
#include <QWidget>


class JunkyardFrostOverlay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double overlay_opacity READ overlay_opacity WRITE set_overlay_opacity)
public:
    static constexpr double REMOVE_DURATION = 0.3;

    explicit JunkyardFrostOverlay(QWidget* parent = nullptr);

    void apply();
    void remove();
    bool is_applied() const { return _applied; }

    double overlay_opacity() const { return _opacity; }
    void set_overlay_opacity(double o);

    // The part of the overlay, in its own coordinates, that frost leaves
    // clear; empty covers everything.
    void set_clear_rect(const QRectF& r);
    QRectF clear_rect() const { return _clear; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _applied = false;
    double _opacity = 0.0;
    // The fade under way. A guarded pointer rather than a handler of the
    // animation's `destroyed`: the overlay's own destruction deletes its
    // animations, and a handler would then reach into a half-destroyed
    // overlay.
    QPointer<QAbstractAnimation> _anim;
    QRectF _clear;
    QPixmap _picture;
    QRectF _picture_clear;
    void paint_picture(QPainter& p) const;
};
