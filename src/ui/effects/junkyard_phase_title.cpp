/*
 * Runs a full-screen title card through entry, hold and exit. Each showing adds a timeline, and
 * one clock steps all of them every frame, writing into a shared set of values that the veil,
 * title and subtitle widgets read when they paint. After each step the card repaints only the
 * parts whose values changed, then reports the showings that ended. While all showings hold, it
 * swaps the live screen beneath for a single grabbed picture, which must be dropped before
 * anything moves again.
 */
#include "ui/effects/junkyard_phase_title.h"

#include "ui/ui_theme.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

double lerp(double a, double b, double k) { return a + (b - a) * k; }
// A duration of zero or less counts as done at once, which also avoids dividing by zero.
double progress(int elapsed, int duration) { return duration <= 0 ? 1.0 : std::clamp(double(elapsed) / duration, 0.0, 1.0); }
double out_cubic(double k) { return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(k); }
double in_cubic(double k) { return QEasingCurve(QEasingCurve::InCubic).valueForProgress(k); }
// Negative durations become 0, so the stage they time is passed at once.
int ms(double seconds) { return int(std::lround(std::max(0.0, seconds) * 1000.0)); }

const QColor SUBTITLE_COLOR(0xCC, 0xC7, 0xB3);

// The card's clock: an endless animation on Qt's animation timer that hands
// each frame's time to the card.
class TitleClock : public QAbstractAnimation
{
public:
    explicit TitleClock(JunkyardPhaseTitle* card) : QAbstractAnimation(card), _card(card) {}
    // A duration of -1 means the clock never ends by itself; `advance` stops it when no timeline
    // is left.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int current) override { _card->advance(current); }

private:
    JunkyardPhaseTitle* _card;
};

// A height of 1080 gives 118 px, and 200 is held at the minimum of 48.
int title_pixel_size(int height) { return std::clamp(int(height * 0.11), 48, 220); }
int subtitle_pixel_size(int height) { return std::clamp(int(height * 0.03), 16, 60); }

} // namespace

// The veil over the whole screen.
class PhaseVeil : public QWidget
{
public:
    explicit PhaseVeil(JunkyardPhaseTitle* card) : QWidget(card), _card(card)
    {
        setObjectName(QStringLiteral("Background"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor c = _card->veil_color();
        // In still mode the veil is already part of the picture, and a second coat would darken
        // it. During the grab it must stay out of the shot.
        if (c.alpha() == 0 || _card->_still_mode || _card->_grabbing)
            return;
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QRect& r : event->region())
            p.fillRect(r, c);
    }

private:
    JunkyardPhaseTitle* _card;
};

// The title or the subtitle: its text centred, at its opacity, the title
// scaled about its own centre and cut to the typewriter's letters.
class PhaseTitleText : public QWidget
{
public:
    PhaseTitleText(JunkyardPhaseTitle* card, bool is_title) : QWidget(card), _card(card), _is_title(is_title)
    {
        setObjectName(is_title ? QStringLiteral("Title") : QStringLiteral("Subtitle"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The size follows the card's height, so a resize changes the font and thereby makes the kept
    // picture stale.
    QFont text_font() const
    {
        const int h = _card->height();
        return _is_title ? UITheme::font(UITheme::font_display, title_pixel_size(h))
                         : UITheme::font(UITheme::font_body, subtitle_pixel_size(h));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double opacity = _is_title ? _card->title_opacity() : _card->subtitle_opacity();
        const QString text = _is_title ? _card->title() : _card->subtitle();
        if (opacity <= 0.0 || text.isEmpty() || _card->_grabbing)
            return;
        const QColor color = _is_title ? _card->title_color() : SUBTITLE_COLOR;
        const QFont f = text_font();
        // The letters are drawn once per text, size and colour, then laid
        // down as a picture: large glyphs are costly to draw every frame.
        if (_pic_text != text || _pic_font != f || _pic_color != color) {
            const QFontMetricsF fm(f);
            const qreal dpr = devicePixelRatioF();
            // Leaves 4 px on every side for ink that reaches past the font's metrics. The drawing
            // position, the placement and the typewriter's clip below all count on the same 4.
            const QSizeF box(fm.horizontalAdvance(text) + 8, fm.height() + 8);
            QPixmap pix((box * dpr).toSize());
            pix.setDevicePixelRatio(dpr);
            pix.fill(Qt::transparent);
            QPainter tp(&pix);
            tp.setRenderHint(QPainter::TextAntialiasing);
            tp.setFont(f);
            tp.setPen(color);
            tp.drawText(QPointF(4, 4 + fm.ascent()), text);
            _pic = pix;
            _pic_text = text;
            _pic_font = f;
            _pic_color = color;
            _pic_ascent = fm.ascent();
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(std::clamp(opacity, 0.0, 1.0));
        const QFontMetricsF fm(f);
        const QSizeF box = QSizeF(_pic.size()) / _pic.devicePixelRatio();
        const QPointF centre = QRectF(rect()).center();
        if (_is_title) {
            const double s = _card->title_scale();
            // Moves the origin to the centre, scales, and moves it back, so the title grows evenly
            // on both sides.
            p.translate(centre);
            p.scale(s, s);
            p.translate(-centre);
        }
        // The text centred on its ink line; the typewriter shows the letters
        // from the left of where the whole title stands, so it does not slide.
        const QPointF at(centre.x() - box.width() / 2.0,
                         centre.y() + (fm.ascent() - fm.descent()) / 2.0 - _pic_ascent - 4);
        const int shown = _is_title ? _card->visible_characters() : int(text.size());
        // The clip ends after the shown letters' advance plus the left margin; the full picture
        // stays where it is.
        if (shown < text.size())
            p.setClipRect(QRectF(at, QSizeF(4 + fm.horizontalAdvance(text.left(shown)), box.height())));
        p.drawPixmap(at, _pic);
    }

private:
    JunkyardPhaseTitle* _card;
    bool _is_title;
    QPixmap _pic;
    QString _pic_text;
    QFont _pic_font;
    QColor _pic_color;
    double _pic_ascent = 0;
};

JunkyardPhaseTitle::JunkyardPhaseTitle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunkyardPhaseTitle"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    UITheme::ensure_fonts();
    // Later children stack above earlier ones, so the veil must be made before the two texts.
    _background = new PhaseVeil(this);
    _title_part = new PhaseTitleText(this, true);
    _subtitle_part = new PhaseTitleText(this, false);
    _subtitle_part->hide();
    _clock = new TitleClock(this);
    if (parent)
        setGeometry(parent->rect());
    // Qt holds back the resize event of a hidden widget until it is shown, so the parts are placed
    // here.
    place_parts();
    hide();
}

JunkyardPhaseTitle::~JunkyardPhaseTitle()
{
    // The clock is a child, deleted only by the base destructor; stopping it here keeps it from
    // calling a card already partly destroyed.
    if (_clock)
        _clock->stop();
}

// Asks whether the subtitle itself was hidden, so the answer does not depend on the card being
// visible.
bool JunkyardPhaseTitle::subtitle_shown() const { return _subtitle_part && !_subtitle_part->isHidden(); }

int JunkyardPhaseTitle::visible_characters() const
{
    // A negative count means there is no typewriter and the whole title shows.
    if (_v.chars < 0)
        return int(_title.size());
    // The small addition keeps a count such as 2.9999999999 from losing its third letter to
    // rounding.
    return std::clamp(int(std::floor(_v.chars + 1e-9)), 0, int(_title.size()));
}

QColor JunkyardPhaseTitle::veil_color() const
{
    QColor c = BACKGROUND_COLOR;
    // The fade multiplies the colour's own alpha, so a value of 0.5 gives half the usual veil.
    c.setAlphaF(float(std::clamp(BACKGROUND_COLOR.alphaF() * _v.bg, 0.0, 1.0)));
    return c;
}

void JunkyardPhaseTitle::show_phase(const QString& title, const QString& subtitle, bool use_typewriter,
                                    const QColor& theme_color)
{
    // The still picture holds the veil at full strength and is opaque, so it would hide the new
    // entry's fade from zero.
    leave_still();
    // 1. The texts and colour replace what shows; the entry starts afresh.
    _title = title;
    _subtitle = subtitle;
    _color = theme_color;
    _v.bg = 0.0;
    // The typewriter shows title and subtitle at full opacity from the start and reveals only
    // letters; the other entry fades both in while the title shrinks from 1.3.
    if (use_typewriter) {
        _v.title_opacity = 1.0;
        _v.title_scale = 1.0;
        _v.chars = 0.0;
        _v.sub_opacity = 1.0;
    } else {
        _v.title_opacity = 0.0;
        _v.title_scale = 1.3;
        _v.chars = -1.0;
        _v.sub_opacity = 0.0;
    }
    _subtitle_part->setVisible(!subtitle.isEmpty());
    show();
    update();

    // Timelines of earlier showings stay in the list and run on. They are applied in order, so
    // within a frame a later one overwrites the values that both set.
    Timeline t;
    t.typewriter = use_typewriter;
    t.has_subtitle = !subtitle.isEmpty();
    // 2. The veil settles at the colour's alpha.
    t.bg_target = theme_color.alphaF();
    t.length = int(title.size());
    // Must follow the resets above: the entry blends from this copy.
    t.from = _v;
    // The typewriter's veil takes a fixed 100 ms, so the entry lasts at least that long even if
    // the letters finish sooner.
    t.entry_ms = use_typewriter ? std::max(100, ms(typewriter_duration)) : ms(entry_duration);
    t.hold_ms = ms(hold_duration);
    t.exit_ms = ms(exit_duration);
    const bool running = _clock->state() == QAbstractAnimation::Running;
    // Starting a stopped clock rewinds it to 0; a running one goes on, so the showing notes the
    // present time as its own zero.
    t.start = running ? _clock->currentTime() : 0;
    _timelines.append(t);
    emit phase_shown(title, subtitle);
    if (!running)
        _clock->start();
}

// Stages are 0 entry, 1 hold, 2 exit and 3 done. The checks are separate, not exclusive, so one
// late frame can pass through several: with 500, 1000 and 500 ms, a first frame at 2100 ends the
// showing in a single call, each stage leaving its final values for the next.
void JunkyardPhaseTitle::apply(Timeline& t, int now)
{
    const int e = now - t.start;
    if (t.stage == 0) {
        if (t.typewriter) {
            _v.bg = lerp(t.from.bg, t.bg_target, progress(e, 100));
            // Ten letters over one second stand at 2.5 after 250 ms, which shows two.
            _v.chars = lerp(std::max(0.0, t.from.chars), t.length, progress(e, ms(typewriter_duration)));
        } else {
            const double k = progress(e, t.entry_ms);
            _v.bg = lerp(t.from.bg, t.bg_target, k);
            _v.title_opacity = lerp(t.from.title_opacity, 1.0, out_cubic(k));
            _v.title_scale = lerp(t.from.title_scale, 1.0, out_cubic(k));
            if (t.has_subtitle)
                _v.sub_opacity = lerp(t.from.sub_opacity, 1.0, out_cubic(k));
        }
        if (e >= t.entry_ms)
            t.stage = 1;
    }
    if (t.stage == 1 && e >= t.entry_ms + t.hold_ms) {
        // The exit starts from whatever shows when it begins.
        t.stage = 2;
        t.from = _v;
    }
    if (t.stage == 2) {
        // Measured from the planned end of the hold, not from the frame that noticed it, so a late
        // frame does not lengthen the exit.
        const double k = progress(e - t.entry_ms - t.hold_ms, t.exit_ms);
        _v.bg = lerp(t.from.bg, 0.0, k);
        _v.title_opacity = lerp(t.from.title_opacity, 0.0, in_cubic(k));
        _v.title_scale = lerp(t.from.title_scale, 1.05, in_cubic(k));
        if (t.has_subtitle)
            _v.sub_opacity = lerp(t.from.sub_opacity, 0.0, in_cubic(k));
        if (k >= 1.0) {
            t.stage = 3;
            hide();
        }
    }
}

void JunkyardPhaseTitle::advance(int msec)
{
    const Values before = _v;
    // Endings are counted here and announced last, because a handler may call `show_phase` and so
    // change the list this loop walks.
    int finished = 0;
    for (Timeline& t : _timelines) {
        apply(t, msec);
        if (t.stage == 3)
            ++finished;
    }
    _timelines.removeIf([](const Timeline& t) { return t.stage == 3; });
    if (_timelines.isEmpty())
        _clock->stop();
    // The test for an empty list is needed because `all_of` is true for no elements.
    const bool holding = !_timelines.isEmpty() && std::all_of(_timelines.cbegin(), _timelines.cend(),
                                                              [](const Timeline& t) { return t.stage == 1; });
    // If the grab fails, still mode stays off and the next frame of the hold tries again.
    if (holding && !_still_mode && isVisible())
        enter_still();
    else if (!holding && _still_mode)
        leave_still();
    if (isVisible() && !(before == _v)) {
        if (before.bg != _v.bg) {
            update(); // the veil covers everything
        } else {
            // Letters are compared as whole counts, so going from 2.2 to 2.8 does not repaint the
            // title.
            if (before.title_opacity != _v.title_opacity || before.title_scale != _v.title_scale
                || visible_characters() != (before.chars < 0 ? int(_title.size()) : int(std::floor(before.chars + 1e-9))))
                _title_part->update();
            if (before.sub_opacity != _v.sub_opacity)
                _subtitle_part->update();
        }
    }
    QPointer<JunkyardPhaseTitle> self(this);
    // A handler may delete the card; the guarded pointer then ends the loop before another signal
    // is sent.
    for (int i = 0; i < finished && self; ++i)
        emit phase_finished();
}

void JunkyardPhaseTitle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The still has the old size. If the hold is still on, the clock's next frame takes a new one.
    leave_still();
    place_parts();
}

void JunkyardPhaseTitle::enter_still()
{
    // While every showing holds, nothing of the card moves and the veil lets
    // only 8 % of the screen through: the screen beneath is taken once, with
    // the veil laid over it, and the card then stands opaque over it, so
    // nothing beneath is painted again until the exit begins.
    QWidget* beneath = parentWidget();
    if (!beneath || size().isEmpty())
        return;
    // Grabbing the parent renders this card as well; the flag makes the veil and texts paint
    // nothing, so the shot holds only what lies beneath.
    _grabbing = true;
    QPixmap shot = beneath->grab(geometry());
    _grabbing = false;
    if (shot.isNull())
        return;
    {
        QPainter p(&shot);
        // The painter works in logical units, so a shot 3840 pixels wide at a ratio of 2 is filled
        // across 1920.
        p.fillRect(QRectF(QPointF(), QSizeF(shot.size()) / shot.devicePixelRatio()), veil_color());
    }
    _still = shot;
    _still_mode = true;
    // Promises Qt that `paintEvent` fills every pixel it is asked for, which is true only while
    // there is a still to draw.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void JunkyardPhaseTitle::leave_still()
{
    if (!_still_mode)
        return;
    _still_mode = false;
    _still = QPixmap();
    // Without the still the card is see-through again, so Qt must go back to painting what is
    // beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void JunkyardPhaseTitle::paintEvent(QPaintEvent* event)
{
    if (!_still_mode)
        return;
    QPainter p(this);
    // The source rectangle is in the pixmap's own pixels: x 10 on the card is 20 in the still at a
    // ratio of 2.
    for (const QRect& r : event->region())
        p.drawPixmap(r, _still, QRectF(QPointF(r.topLeft()) * _still.devicePixelRatio(),
                                        QSizeF(r.size()) * _still.devicePixelRatio()));
}

// Both texts hang from a line at 46 % of the height. At 1080 that is 496: the title's box is 200
// high from 396, and the subtitle starts at 569 with a height of 64.
void JunkyardPhaseTitle::place_parts()
{
    _background->setGeometry(rect());
    const int tpx = title_pixel_size(height());
    const int spx = subtitle_pixel_size(height());
    const int title_h = int(tpx * 1.7);
    const int cy = int(height() * 0.46);
    _title_part->setGeometry(0, cy - title_h / 2, width(), title_h);
    _subtitle_part->setGeometry(0, cy + int(tpx * 0.62), width(), int(spx * 2.0));
}
