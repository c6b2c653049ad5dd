/*
 * `play` starts a timeline from 0 to 1 whose values go through `step`, which stores the progress,
 * repaints the overlay and runs the midpoint action, and whose end goes through `finish`. The
 * paint functions keep no state: each draws one frame from the rectangle and `t` alone. The first
 * half of `t` covers the screen and the second half uncovers it, which is why the action waits for
 * 0.5.
 */
#include "ui/effects/junkyard_transition_layer.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>

namespace {

const QString JUNKYARD = QStringLiteral("junkyard");
const QString TERMINAL = QStringLiteral("terminal");
const QString RUIN_GLASS = QStringLiteral("ruin_glass");

// How much of the screen a wipe covers at `t`: rising to full at the
// midpoint, then falling back.
double coverage(double t) { return t <= 0.5 ? t * 2.0 : (1.0 - t) * 2.0; }

void paint_junkyard(QPainter& p, const QRectF& r, double t)
{
    // A corrugated steel shutter rolls in from the left, then on to the right.
    const double lead = t <= 0.5 ? r.width() * t * 2.0 : r.width();
    // One edge moves at a time: the right one until the midpoint, then the left. On a width of
    // 1000 the sheet covers 0 to 500 at `t` 0.25 and 500 to 1000 at 0.75.
    const double tail = t <= 0.5 ? 0.0 : r.width() * (t - 0.5) * 2.0;
    const QRectF sheet(r.left() + tail, r.top(), lead - tail, r.height());
    if (sheet.width() <= 0)
        return;
    p.fillRect(sheet, QColor(38, 32, 27));
    p.setPen(QPen(QColor(58, 48, 40), 2));
    for (double y = r.top() + 12; y < r.bottom(); y += 24)
        p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    // The rusted leading edge with its rivets.
    const double edge_x = t <= 0.5 ? sheet.right() - 10 : sheet.left();
    p.fillRect(QRectF(edge_x, r.top(), 10, r.height()), QColor(176, 106, 58));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 40));
    for (double y = r.top() + 20; y < r.bottom(); y += 60)
        p.drawEllipse(QPointF(edge_x + 5, y), 2.5, 2.5);
}

void paint_terminal(QPainter& p, const QRectF& r, double t)
{
    // Black closes from top and bottom onto a bright line, then opens again.
    const double c = coverage(t);
    // Each bar is half the height at full coverage, so the two meet in the middle. At `t` 0.25 on
    // a height of 800 each is 200 tall.
    const double bar = r.height() / 2.0 * c;
    p.fillRect(QRectF(r.left(), r.top(), r.width(), bar), Qt::black);
    p.fillRect(QRectF(r.left(), r.bottom() - bar, r.width(), bar), Qt::black);
    if (c > 0.05) {
        // The line spans the full width while closing; past the midpoint it restarts at half the
        // width and widens as the bars open, reaching 0.75 at `t` 0.75.
        const double line_w = r.width() * (t <= 0.5 ? 1.0 : 1.0 - c * 0.5);
        const QRectF line(r.center().x() - line_w / 2, r.center().y() - 1.5, line_w, 3);
        p.fillRect(line, QColor(200, 255, 220, int(255 * c)));
    }
}

void paint_ruin_glass(QPainter& p, const QRectF& r, double t)
{
    // A dark band with a glowing ember edge sweeps diagonally across.
    const double span = r.width() + r.height();
    // The band's bottom lies one height to the left of its top, so an edge must travel width plus
    // height to clear the lower right corner. On 1000 by 600 the lead ends at 1680, its bottom end
    // at 1080, just off the screen.
    const double lead = span * (t <= 0.5 ? t * 2.0 : 1.0) * 1.05;
    const double tail = t <= 0.5 ? 0.0 : span * (t - 0.5) * 2.0 * 1.05;
    QPainterPath band;
    band.moveTo(r.left() + tail - r.height(), r.bottom());
    band.lineTo(r.left() + tail, r.top());
    band.lineTo(r.left() + lead, r.top());
    band.lineTo(r.left() + lead - r.height(), r.bottom());
    band.closeSubpath();
    p.fillPath(band, QColor(20, 14, 12));
    p.setPen(QPen(QColor(255, 140, 60, 220), 4));
    const double edge = t <= 0.5 ? lead : tail;
    p.drawLine(QPointF(r.left() + edge, r.top()), QPointF(r.left() + edge - r.height(), r.bottom()));
    // Embers along the edge, placed by a fixed pattern so a frame is repeatable.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // 37 and 100 share no factor, so the forty embers get forty different heights. `x` follows
        // the slant of the edge at that height, shifted by -15 to 14.
        const double f = (i * 37 % 100) / 100.0;
        const double x = r.left() + edge - r.height() * f + ((i * 53) % 30) - 15;
        const double y = r.top() + r.height() * f;
        p.setBrush(QColor(255, 120 + (i * 17) % 100, 40, 200));
        p.drawEllipse(QPointF(x, y), 2.0 + (i % 3), 2.0 + (i % 3));
    }
}

} // namespace

// The element that draws the wipe: covers the layer, paints the current look.
class TransitionOverlay : public QWidget
{
public:
    explicit TransitionOverlay(JunkyardTransitionLayer* layer) : QWidget(layer), _layer(layer)
    {
        setObjectName(QStringLiteral("Overlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString effect = _layer->_effect;
        if (effect.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _layer->_progress;
        if (effect == TERMINAL)
            paint_terminal(p, rect(), t);
        else if (effect == RUIN_GLASS)
            paint_ruin_glass(p, rect(), t);
        else
            paint_junkyard(p, rect(), t);
    }

private:
    JunkyardTransitionLayer* _layer;
};

double JunkyardTransitionLayer::duration_for(const QString& theme)
{
    return theme == TERMINAL ? 0.5 : 0.6;
}

QString JunkyardTransitionLayer::effect_for(const QString& theme)
{
    // Unknown names end up here as "junkyard", so `_effect` holds one of the three looks or,
    // between wipes, nothing.
    return theme == TERMINAL || theme == RUIN_GLASS ? theme : JUNKYARD;
}

JunkyardTransitionLayer::JunkyardTransitionLayer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardTransitionLayer"));
    _overlay = new TransitionOverlay(this);
    if (parent)
        setGeometry(parent->rect());
    _overlay->setGeometry(rect());
    hide();
}

void JunkyardTransitionLayer::play(const QString& theme, std::function<void()> midpoint)
{
    _effect = effect_for(theme);
    _progress = 0.0;
    _midpoint = std::move(midpoint);
    _fired = false;
    // The layer doesn't follow its parent's resizes, so it takes the parent's size anew for each
    // wipe.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    _overlay->setGeometry(rect());
    show();
    raise();
    _overlay->update();

    auto* timeline = new QVariantAnimation(this);
    timeline->setStartValue(0.0);
    timeline->setEndValue(1.0);
    timeline->setDuration(qRound(duration_for(theme) * 1000.0));
    connect(timeline, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v.toDouble()); });
    connect(timeline, &QAbstractAnimation::finished, this, &JunkyardTransitionLayer::finish);
    timeline->start(QAbstractAnimation::DeleteWhenStopped);
}

void JunkyardTransitionLayer::step(double value)
{
    _progress = value;
    _overlay->update();
    // Compared with `>=` because a frame may jump over 0.5, say from 0.48 to 0.53. The flag is set
    // before the call, so a step reached from inside the action can't run it twice.
    if (!_fired && value >= 0.5 && _midpoint) {
        _fired = true;
        // The action may replace the screen under the wipe, even this layer's parent.
        const auto action = _midpoint;
        // Last in the method and called through a copy: the action may start another wipe, which
        // replaces `_midpoint`, or destroy the layer, after which no member may be used.
        action();
    }
}

void JunkyardTransitionLayer::finish()
{
    // Cleared and hidden before the signal, so a listener may call `play` at once without its new
    // wipe being hidden again.
    _effect.clear();
    hide();
    emit transition_completed();
}
