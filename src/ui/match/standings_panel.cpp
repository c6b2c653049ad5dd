/*
 * Shows a column of player panels in ranked order, greys out the eliminated ones and marks the
 * player's next opponent with a tag, a border and a pulsing strip. Building is deferred through
 * the world's frame ticker. After that, bus signals reorder and refill the existing panels instead
 * of making new ones. Panels and their parts are found through maps keyed by player id, which have
 * to be filled and cleared together. The ranking and its texts come from Standings, while this
 * code keeps the opponent's id, the hover texts and the one running pulse. The labels and the tint
 * effect paint from kept pictures, so whatever changes how a part looks must also enter the look
 * that its picture is compared by.
 */
#include "ui/match/standings_panel.h"

#include "core/base/frame_tick.h"
#include "core/match/match_manager.h"
#include "core/base/signal_bus.h"
#include "core/match/standings.h"
#include "core/world.h"
#include "ui/look_step.h"
#include "ui/ui_theme.h"
#include "ui/widgets/box_frame.h"
#include "ui/widgets/hp_gauge.h"
#include "ui/widgets/kept_label.h"

#include <algorithm>

#include <QDataStream>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The accent strip at a panel's left edge: a plain colour painted by hand,
// so the marked opponent's pulse repaints only the strip's few pixels rather
// than restyling a widget every frame.
class AccentStrip : public QWidget
{
public:
    using QWidget::QWidget;
    void set_color(const QColor& c)
    {
        // Set before the equality test so that the property exists even when the first colour
        // equals the initial transparent one. TintEffect reads the strip's colour through this
        // property, so without it a kept picture would not notice a colour change.
        setProperty("accent_color", c);
        if (c == _color)
            return;
        _color = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_color.alpha() == 0)
            return;
        QPainter(this).fillRect(rect(), _color);
    }

private:
    QColor _color = Qt::transparent;
};


constexpr int ACCENT_WIDTH = 3;
constexpr int MARKED_ACCENT_WIDTH = 4;
constexpr int PULSE_HALF_MS = 800;

// Half brightness at 60 % opacity: every colour channel times 0.5 and the
// alpha times 0.6, over the whole panel (the look of an eliminated player).
// Qt keeps no picture of a widget an effect draws: it would render the panel
// again for every mote drifting behind it. The tinted picture is kept while
// what the panel shows stays the same (`panel_look`).
class TintEffect : public QGraphicsEffect
{
public:
    // The effect is a child of the panel it draws, and the guarded pointer turns null if the panel
    // goes first.
    explicit TintEffect(QWidget* panel) : QGraphicsEffect(panel), _panel(panel) {}

    // Everything an eliminated player's panel shows, from the panel and its
    // parts: its box, and each part's place, style, text, font and colours.
    struct Look
    {
        QByteArray bytes;
        QList<QFont> fonts; // compared as fonts: a font's key is costly to make
        bool operator==(const Look&) const = default;
    };
    // Anything that alters a part's appearance has to be streamed here. A value left out would
    // leave an eliminated player's panel showing the old picture until something else in the look
    // changed.
    static Look panel_look(const QWidget* panel)
    {
        Look out;
        QDataStream s(&out.bytes, QIODevice::WriteOnly);
        s << panel->size() << panel->devicePixelRatioF() << panel->styleSheet() << panel->palette().cacheKey();
        if (const auto* box = qobject_cast<const BoxFrame*>(panel)) {
            const BoxFrame::Box& b = box->box();
            s << b.background.rgba() << b.border.rgba() << b.border_width << b.radius << int(b.edges);
        }
        for (const QWidget* w : panel->findChildren<QWidget*>()) {
            // Visibility is asked relative to the panel, so hiding the whole screen does not count
            // as a change, while showing or hiding the opponent tag does.
            s << QByteArray(w->metaObject()->className()) << w->geometry() << w->isVisibleTo(panel)
              << w->styleSheet() << w->palette().cacheKey() << w->property("accent_color");
            out.fonts.append(w->font());
            if (const auto* label = qobject_cast<const QLabel*>(w))
                s << label->text() << int(label->alignment());
            if (const auto* outlined = qobject_cast<const OutlinedLabel*>(w))
                s << outlined->color().rgba() << outlined->outline_width;
            if (const auto* gauge = qobject_cast<const HPGauge*>(w))
                s << gauge->get_health() << gauge->get_max_health() << gauge->greyed();
        }
        return out;
    }

protected:
    // Builds the look on each draw, which is cheap next to rendering the panel, and renders only
    // when the look or the device size differs from the kept ones. A mere move reuses the picture,
    // because position is applied when it is drawn.
    void draw(QPainter* painter) override
    {
        const QRect device = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect();
        const Look look = _panel ? panel_look(_panel) : Look();
        // An empty look means the panel is gone. Two empty looks would compare equal, so that case
        // is forced to render anew.
        if (_tinted.isNull() || look.bytes.isEmpty() || !(look == _look) || device.size() != _device_size) {
            QPoint offset;
            const QPixmap src = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
            if (src.isNull())
                return;
            QImage img = src.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            {
                // Source-atop black at half alpha halves each premultiplied
                // channel and keeps the alpha.
                QPainter p(&img);
                p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                p.fillRect(img.rect(), QColor::fromRgbF(0, 0, 0, 0.5));
            }
            _tinted = img;
            _look = look;
            _device_size = device.size();
            // Kept relative to the panel's corner, so the picture still lands correctly after the
            // panel moves to another rank.
            _shift = offset - device.topLeft();
        }
        painter->save();
        // The picture and its position are in device coordinates already, so the painter's own
        // transform must not be applied a second time.
        painter->setWorldTransform(QTransform());
        // Multiplied into the current opacity so that a fade from outside still counts. An opaque
        // channel of 200 is halved to 100 in the picture and adds 60 here, over 40 % of what lies
        // behind.
        painter->setOpacity(painter->opacity() * 0.6);
        painter->drawImage(device.topLeft() + _shift, _tinted);
        painter->restore();
    }

private:
    QPointer<QWidget> _panel;
    QImage _tinted;
    Look _look;
    QSize _device_size;
    QPoint _shift; // of the picture from the panel's place on the device
};

// A panel's box: the panel colour with rounded corners, and a thin red
// border round the marked opponent's.
BoxFrame::Box panel_box(bool marked)
{
    QColor edge = UITheme::BLOOD_RED;
    edge.setAlphaF(0.5);
    return {UITheme::PANEL_BG, marked ? edge : QColor(Qt::transparent), marked ? 2 : 0, 4};
}

// The transparent background lets the panel's own box show through behind the text.
QString label_css(const QColor& c)
{
    return QStringLiteral("color: %1; background: transparent;").arg(UITheme::css_color(c));
}

} // namespace

OutlinedLabel::OutlinedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void OutlinedLabel::set_color(const QColor& c)
{
    _color = c;
    update();
}

void OutlinedLabel::paintEvent(QPaintEvent* event)
{
    // Holds each value that paint_text reads. A new input to the painting has to be added here
    // too, or the label could keep an outdated picture.
    const Look look{text(), _color.rgba(), font(), contentsRect(), int(alignment()), outline_width};
    _picture.draw(this, event->region(), look, [this](QPainter& p) { paint_text(p); });
}

// Draws the text as a path, first stroked in black and then filled with the colour. Horizontal
// alignment is honoured, but the text is centred vertically whatever the alignment says.
void OutlinedLabel::paint_text(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const QRect r = contentsRect();
    const int w = fm.horizontalAdvance(text());
    int x = r.left();
    if (alignment() & Qt::AlignRight)
        x = r.right() - w - outline_width;
    else if (alignment() & Qt::AlignHCenter)
        x = r.left() + (r.width() - w) / 2;
    // Baseline that centres ascent plus descent in the height: with a height of 20, an ascent of
    // 12 and a descent of 4 it lies 14 below the top, and the glyphs span 2 to 18.
    const int y = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
    QPainterPath path;
    path.addText(QPointF(x, y), font(), text());
    // A stroke is centred on the path, so twice the width leaves outline_width visible outside the
    // glyph. The fill must come afterwards, since it covers the inner half that would otherwise
    // eat into the letters.
    p.setPen(QPen(Qt::black, outline_width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    p.drawPath(path);
}

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

// Worked out from the current width on each call, so text() keeps the full name and a wider panel
// shows more of it again.
QString ElidingLabel::shown_text() const
{
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    // Kept as a picture: a mote drifting behind the name costs a copy.
    const Look look{text(), font(), palette().color(foregroundRole()).rgba(), int(alignment()), contentsRect()};
    _picture.draw(this, event->region(), look, [this](QPainter& p) {
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown_text());
    });
}

StandingsPanel::StandingsPanel(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("ScoreboardSection"));
    UITheme::ensure_fonts();
    _list = new QVBoxLayout(this);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(3);
    // The stretch stays the last item and pushes the panels to the top. refresh() inserts at the
    // rank's index, which is always in front of it.
    _list->addStretch(1);

    if (world && world->bus) {
        connect(world->bus, &SignalBus::combat_ended, this, [this](const QString&) { refresh(); });
        connect(world->bus, &SignalBus::player_eliminated, this, [this](PlayerState*) { refresh(); });
        connect(world->bus, &SignalBus::pairings_generated, this,
                [this](const QVariantList&) { mark_next_opponent(); });
    }
    // The match creates its players while the screen opens; build once they exist.
    if (world && world->frames)
        world->frames->defer(this, [this] { _build_panels(); });
}

// Creates one player's panel with empty texts and registers its parts. It is not placed in the
// list here: refresh() inserts it at its rank and fills it. Id 0 gets a steady amber strip and is
// never marked as an opponent.
QWidget* StandingsPanel::make_panel(int id)
{
    auto* panel = new BoxFrame(this);
    panel->setObjectName(QStringLiteral("StandingPanel"));
    panel->setProperty("player_id", id);
    panel->setMinimumHeight(30);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 1, 4, 1);
    row->setSpacing(0);

    auto* accent = new AccentStrip(panel);
    accent->setObjectName(QStringLiteral("BorderAccent"));
    row->addWidget(accent);

    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    row->addLayout(column, 1);

    // Names come from other players and the server: never read as markup.
    auto* name = new ElidingLabel(panel);
    name->setObjectName(QStringLiteral("NameLabel"));
    name->setAlignment(Qt::AlignCenter);
    // Ignoring the text's own width keeps a long name from widening the panel; the label elides it
    // instead.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont name_font = UITheme::font(UITheme::font_display, 11);
    name_font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    name->setFont(name_font);
    name->setStyleSheet(label_css(UITheme::BONE_WHITE));
    column->addWidget(name);

    auto* tag = new KeptLabel(QStringLiteral("NEXT"), panel);
    tag->setObjectName(QStringLiteral("OpponentTag"));
    tag->setTextFormat(Qt::PlainText);
    tag->setAlignment(Qt::AlignCenter);
    tag->setFont(UITheme::font(UITheme::font_display, 10));
    tag->setStyleSheet(label_css(UITheme::BLOOD_RED));
    tag->hide();
    column->addWidget(tag);

    auto* hp_row = new QHBoxLayout();
    hp_row->setContentsMargins(0, 0, 0, 0);
    hp_row->setSpacing(3);
    auto* gauge = new HPGauge(panel);
    gauge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gauge->setFixedHeight(8);
    hp_row->addWidget(gauge, 1, Qt::AlignVCenter);
    auto* health = new OutlinedLabel(panel);
    health->setObjectName(QStringLiteral("HealthLabel"));
    health->setFont(UITheme::font(UITheme::font_display, 13));
    health->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    health->setMinimumWidth(28);
    health->set_color(UITheme::WARNING_AMBER);
    hp_row->addWidget(health);
    column->addLayout(hp_row);

    // The panel takes the mouse for its hover text; its parts let it through.
    for (QWidget* w : std::initializer_list<QWidget*>{accent, name, tag, gauge, health})
        w->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    // The maps must be filled before set_accent below, which finds the strip by id and does
    // nothing for an unknown one.
    panels.insert(id, panel);
    name_labels.insert(id, name);
    health_labels.insert(id, health);
    hp_gauges.insert(id, gauge);
    border_accents.insert(id, accent);
    opponent_tags.insert(id, tag);
    panel->set_box(panel_box(false));
    set_accent(id, id == 0 ? UITheme::WARNING_AMBER : QColor(Qt::transparent), ACCENT_WIDTH);
    return panel;
}

// Throws away the old panels and makes one for each player id; if two players share an id, the
// first one gets the panel. Without a match the list is simply left empty.
void StandingsPanel::_build_panels()
{
    // The pulse belongs to a strip inside one of the panels, so it has to end before they are
    // deleted.
    stop_pulse();
    for (QWidget* p : std::as_const(panels)) {
        _list->removeWidget(p);
        delete p;
    }
    panels.clear();
    name_labels.clear();
    health_labels.clear();
    hp_gauges.clear();
    border_accents.clear();
    opponent_tags.clear();
    _tooltips.clear();
    if (!_world || !_world->match)
        return;
    for (const PlayerPtr& p : std::as_const(_world->match->players))
        if (p && !panels.contains(p->player_id))
            make_panel(p->player_id);
    refresh();
    // A build keeps the marked opponent marked, so the first shop phase
    // already shows who is next.
    if (panels.contains(current_opponent_id) && current_opponent_id != 0)
        set_marked(current_opponent_id, true);
}

// Updates order, texts, gauges and tint of the panels that exist. Players without a panel are left
// out, so a signal that arrives before the build changes nothing.
void StandingsPanel::refresh()
{
    if (!_world || !_world->match)
        return;
    QList<PlayerState*> shown;
    for (const PlayerPtr& p : std::as_const(_world->match->players))
        if (p && panels.contains(p->player_id))
            shown.append(p.get());
    const QList<StandingEntry> rows = Standings::rank(shown, current_opponent_id);
    for (int i = 0; i < rows.size(); ++i) {
        const StandingEntry& e = rows.at(i);
        const int id = e.player->player_id;
        QWidget* panel = panels.value(id);
        // Going through the ranks in order leaves slots 0 to i final after each step. From A, B, C
        // to C, A, B, the first step moves C to the front and the next two leave A and B where
        // they are.
        _list->removeWidget(panel);
        _list->insertWidget(i, panel);

        name_labels.value(id)->setText(e.name_text);
        OutlinedLabel* health = health_labels.value(id);
        health->setText(e.health_text);
        health->set_color(QColor(e.health_color));
        HPGauge* gauge = hp_gauges.value(id);
        gauge->set_health(e.gauge_health, MAX_HEALTH);
        gauge->set_greyed(e.out);
        // The effect is installed only on the change to eliminated. Installing a new one on each
        // refresh would drop the kept picture; passing null makes Qt delete the old effect.
        if (e.out && !panel->graphicsEffect())
            panel->setGraphicsEffect(new TintEffect(panel));
        else if (!e.out && panel->graphicsEffect())
            panel->setGraphicsEffect(nullptr);

        _tooltips.insert(id, e.tooltip);
        // Escaped because Qt may read a tooltip as rich text, and the tooltip can carry players'
        // names. The pre mode keeps its line breaks, and _tooltips holds the plain form.
        panel->setToolTip(Qt::convertFromPlainText(e.tooltip, Qt::WhiteSpacePre));
    }
}

// Moves the mark from the former opponent to the new one. If the panels are not built yet, only
// the id is recorded, and _build_panels sets the mark from it later.
void StandingsPanel::mark_next_opponent()
{
    if (!_world || !_world->match)
        return;
    const int next = _world->match->get_human_opponent_id();
    if (current_opponent_id >= 0)
        set_marked(current_opponent_id, false);
    // Unmarking resets the strip's colour but leaves the animation alive, and its next step would
    // colour the strip red again. The pulse also has to stop when nobody new gets marked.
    stop_pulse();
    current_opponent_id = next;
    if (panels.contains(next) && next != 0)
        set_marked(next, true);
    // Only the hover texts change here; the order and the ranks stay.
    QList<PlayerState*> shown;
    for (const PlayerPtr& p : std::as_const(_world->match->players))
        if (p && panels.contains(p->player_id)) {
            const QString tip = Standings::tooltip(*p, Standings::is_next_opponent(p->player_id, next));
            _tooltips.insert(p->player_id, tip);
            panels.value(p->player_id)->setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpacePre));
        }
}

// Switches tag, border and strip together. Marking starts the pulse, but unmarking does not end
// it, so the caller has to call stop_pulse().
void StandingsPanel::set_marked(int id, bool marked)
{
    if (QLabel* tag = opponent_tags.value(id))
        tag->setVisible(marked);
    // Id 0 stops here, since the unmarked branch below would turn its amber strip transparent.
    if (id == 0 || !panels.contains(id))
        return;
    static_cast<BoxFrame*>(panels.value(id))->set_box(panel_box(marked));
    if (marked) {
        set_accent(id, UITheme::BLOOD_RED, MARKED_ACCENT_WIDTH);
        start_pulse(id);
    } else {
        set_accent(id, Qt::transparent, ACCENT_WIDTH);
    }
}

void StandingsPanel::set_accent(int id, const QColor& color, int width)
{
    QWidget* accent = border_accents.value(id);
    if (!accent)
        return;
    accent->setFixedWidth(width);
    // The map holds plain widget pointers. The cast is valid because make_panel registers nothing
    // but AccentStrip objects in it.
    static_cast<AccentStrip*>(accent)->set_color(color);
}

void StandingsPanel::stop_pulse()
{
    if (_pulse) {
        _pulse->stop();
        delete _pulse;
    }
}

// Replaces any running pulse, so at most one strip pulses at a time. The animation is a child of
// the strip and ends with it.
void StandingsPanel::start_pulse(int id)
{
    stop_pulse();
    QWidget* accent = border_accents.value(id);
    if (!accent)
        return;
    // Full red to a quarter of its opacity and back, 0.8 s each way (sine).
    // A 4 px strip needs no more than thirty colours a second: the colour is
    // taken at steps of 1/30 s, so the strip repaints half as often as the
    // frames come.
    QColor faint = UITheme::BLOOD_RED;
    faint.setAlphaF(0.25);
    const QColor full = UITheme::BLOOD_RED;
    auto* pulse = new QVariantAnimation(accent);
    pulse->setStartValue(0.0);
    pulse->setEndValue(1.0);
    pulse->setDuration(2 * PULSE_HALF_MS);
    pulse->setLoopCount(-1);
    auto* strip = static_cast<AccentStrip*>(accent);
    connect(pulse, &QVariantAnimation::valueChanged, strip, [strip, full, faint](const QVariant& v) {
        // One cycle of 1600 ms gives 48 steps, the first 24 fading out and the rest coming back. A
        // value of 0.7 becomes 33/48 = 0.6875, which is 0.375 of the way back. Both ends of the
        // cycle are full red, so the loop has no jump.
        constexpr double STEPS = 2 * PULSE_HALF_MS * 30 / 1000.0;
        if (!look_step_now())
            return;
        const double t = std::floor(v.toDouble() * STEPS) / STEPS;
        const bool back = t >= 0.5;
        const double e = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(back ? t * 2 - 1 : t * 2);
        const QColor& from = back ? faint : full;
        const QColor& to = back ? full : faint;
        const auto channel = [e](int a, int b) { return int(a + (b - a) * e); };
        strip->set_color(QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                                channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha())));
    });
    pulse->start();
    _pulse = pulse;
}

bool StandingsPanel::pulse_running() const
{
    return _pulse && _pulse->state() == QAbstractAnimation::Running;
}

// Reads the ids from the layout itself, top to bottom, so it reports the order really on screen.
// The stretch at the end has no widget and is skipped.
QList<int> StandingsPanel::shown_order() const
{
    QList<int> out;
    for (int i = 0; i < _list->count(); ++i)
        if (QWidget* w = _list->itemAt(i)->widget())
            out.append(w->property("player_id").toInt());
    return out;
}
