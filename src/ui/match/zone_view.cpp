/*
 * Shows a Zone's cards as child face widgets and turns drags over them into calls to zone_rules.
 * The Zone's signals drive the view: cards added and removed change the _views map, and its
 * changed signal leads to relayout, which sizes the faces and sets them out as a fan for a hand or
 * as a centred row otherwise. The order is read from the Zone at each layout; the map only pairs
 * cards with widgets. Drag handlers ask zone_rules::accepts for a verdict, and zone_rules::drop
 * carries out the drop. SellZoneView takes the same drag path but shows the verdict by its text
 * and box.
 */
#include "ui/match/zone_view.h"

#include "core/cards/artifact_card.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/cards/artifact_card_view.h"
#include "ui/cards/minion_card_view.h"
#include "ui/match/match_layout.h"
#include "ui/region_paint.h"
#include "ui/widgets/kept_label.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <utility>
#include <QFontMetricsF>
#include <algorithm>

// ---- Zones -----------------------------------------------------------------

namespace {
// How far a hand card's widget may reach below the zone: its transparent
// margin, where only the drop shadow is drawn.
constexpr double kFanBottomMargin = 10.0;
} // namespace

// zone must not be null here: its name, kind and cards are read at once. The layout and hover code
// test _zone later, as the Zone may be destroyed before its view.
ZoneView::ZoneView(Zone* zone, GameManager* gm, QWidget* parent) : QWidget(parent), _zone(zone), _gm(gm)
{
    setObjectName(zone->objectName());
    setAcceptDrops(zone->kind() != ZoneKind::OpponentBoard);
    for (Card* c : zone->cards())
        add_view(c);
    // add_view does not lay anything out, so a face that arrives later gets its place at the next
    // relayout, such as the one that the changed signal triggers.
    connect(zone, &Zone::card_added, this, [this](Card* c, int) { add_view(c); });
    connect(zone, &Zone::card_removed, this, &ZoneView::remove_view);
    connect(zone, &Zone::changed, this, &ZoneView::relayout);
    relayout();
}

// Walks the Zone's list and not the hash, so the faces come out in card order. Cards without a
// face are skipped, and the list is empty once the Zone is gone.
QList<QWidget*> ZoneView::card_views() const
{
    QList<QWidget*> out;
    if (_zone)
        for (Card* c : _zone->cards())
            if (QWidget* v = _views.value(c))
                out.append(v);
    return out;
}

// A card that already has a face is left alone, so a repeated call makes neither a second widget
// nor a second connection. A card of none of the three types gets no face and no map entry.
void ZoneView::add_view(Card* card)
{
    if (_views.contains(card))
        return;
    QWidget* v = nullptr;
    if (auto* u = qobject_cast<MinionCard*>(card))
        v = new MinionCardView(u, this);
    else if (auto* s = qobject_cast<SpellCard*>(card))
        v = new SpellCardView(s, this);
    else if (auto* a = qobject_cast<ArtifactCard*>(card))
        v = new ArtifactCardView(a, this);
    if (!v)
        return;
    // Enter and Leave go to the face under the pointer, so the zone has to filter its faces'
    // events to learn which hand card is hovered.
    v->installEventFilter(this);
    v->show();
    _views.insert(card, v);
    connect(card, &Card::minimum_size_changed, this, &ZoneView::relayout);
}

void ZoneView::remove_view(Card* card)
{
    // The card can live on in another zone; its size changes must then no longer lay out this one.
    disconnect(card, &Card::minimum_size_changed, this, &ZoneView::relayout);
    if (QWidget* v = _views.take(card)) {
        // Deferred, so a face whose own event handler led to the removal still exists when that
        // handler returns.
        v->deleteLater();
        _close_up = true;
    }
    // The face has left the map but lives until the deferred deletion, so the guarded pointer
    // would not be null yet and has to be cleared by hand.
    if (_hovered && !_views.values().contains(_hovered))
        _hovered = nullptr;
}

void ZoneView::set_card_height(double height)
{
    if (height == _card_height)
        return;
    _card_height = height;
    relayout();
}

namespace {
// The zone's fitted height times the card's own size factor (the phone
// layout's 0.85), so the factor outlasts every fit.
void apply_face_height(QWidget* v, double height)
{
    // A face without a card counts with factor 1. With a zone height of 200, a card with factor
    // 0.85 gets a face height of 170.
    if (auto* m = qobject_cast<MinionCardView*>(v))
        m->set_face_height(height * (m->card() ? m->card()->size_factor() : 1.0));
    else if (auto* s = qobject_cast<SpellCardView*>(v))
        s->set_face_height(height * (s->card() ? s->card()->size_factor() : 1.0));
    else if (auto* a = qobject_cast<ArtifactCardView*>(v))
        a->set_face_height(height * (a->card() ? a->card()->size_factor() : 1.0));
}
} // namespace

// Sizes come before positions: both the fan and the row read sizeHint, which has to reflect the
// face height set just before.
void ZoneView::relayout()
{
    const QList<QWidget*> views = card_views();
    const int n = int(views.size());
    // Cleared before the first return, so a zone that has become empty does not keep the slide for
    // a later, unrelated layout.
    const bool slide = std::exchange(_close_up, false);
    if (n == 0)
        return;
    // Every card of the zone at one size: the zone's, or smaller when a row
    // holds more cards than fit at that size, so no card is cut.
    const bool hand = _zone && _zone->kind() == ZoneKind::Hand;
    if (_card_height > 0) {
        const double h = hand ? _card_height : match_layout::fit_face_height(_card_height, n, width(), 6.0);
        for (QWidget* v : views)
            apply_face_height(v, h);
    }
    if (hand) {
        // The fan: card widths come from the faces, the arc and the
        // spacing rules from the core's fan layout.
        const double cw = views.first()->sizeHint().width();
        // fan_layout works in core card units, so the zone's size is divided by k and the places
        // are multiplied by it. If a face is twice CARD_WIDTH, k is 2 and a zone 1000 px wide is
        // passed as 500.
        const double k = cw / zone_rules::CARD_WIDTH;
        int hovered = -1;
        for (int i = 0; i < n; ++i)
            if (views.at(i) == _hovered)
                hovered = i;
        const auto places = zone_rules::fan_layout(n, width() / k, height() / k, hovered);
        QList<double> ys;
        double overflow = 0.0;
        for (int i = 0; i < n; ++i) {
            QWidget* v = views.at(i);
            v->resize(v->sizeHint());
            const double y = places.at(i).y * k - (v->height() - zone_rules::CARD_HEIGHT * k) / 2.0;
            ys.append(y);
            // The card's own face ends above its shadow margin at the bottom.
            overflow = std::max(overflow, y + v->height() - kFanBottomMargin - height());
        }
        // A fan deeper than the zone rises as a whole, keeping its arc, so
        // the outer cards' stats stay on screen.
        for (int i = 0; i < n; ++i) {
            QWidget* v = views.at(i);
            // overflow is never below 0, so the fan can only rise. A widget 200 high at y 20 in a
            // zone 190 high gives 20 + 200 - 10 - 190 = 20, and the cards go up by 20, but none
            // beyond 30 px above the zone.
            const double y = std::max(-30.0, ys.at(i) - overflow);
            v->move(int(places.at(i).x * k), int(y));
        }
        // Drawing order: left to right, the hovered card on top.
        for (QWidget* v : views)
            v->raise();
        if (_hovered)
            _hovered->raise();
        return;
    }
    // A centred row, squeezed when it would overflow.
    int total = 0;
    for (QWidget* v : views) {
        v->resize(v->sizeHint());
        total += v->width();
    }
    double gap = 6.0;
    // Five cards of 100 px in 480 px need 500 + 24, so the gap becomes (480 - 500) / 4 = -5:
    // neighbours overlap by 5 px and the row fills the width exactly. The test of n keeps the
    // division from dividing by zero.
    if (total + gap * (n - 1) > width() && n > 1)
        gap = double(width() - total) / (n - 1);
    double x = (width() - (total + gap * (n - 1))) / 2.0;
    for (QWidget* v : views) {
        place(v, QPoint(int(std::round(x)), std::max(0, (height() - v->height()) / 2)), slide);
        // x stays fractional and only the placed position is rounded, so rounding errors do not
        // add up along the row.
        x += v->width() + gap;
    }
}

void ZoneView::place(QWidget* view, const QPoint& to, bool slide)
{
    static const char* const kSlide = "ovn_row_slide";
    // A newer layout wins over a slide still under way.
    if (auto* running = view->property(kSlide).value<QVariantAnimation*>()) {
        // An animation stopped before its end does not emit finished, so the clean-up done there
        // has to be done here.
        running->stop();
        running->deleteLater();
        view->setProperty(kSlide, QVariant());
    }
    if (!slide || !view->isVisible() || view->pos() == to) {
        view->move(to);
        return;
    }
    auto* anim = new QVariantAnimation(view);
    anim->setDuration(200);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->setStartValue(QPointF(view->pos()));
    anim->setEndValue(QPointF(to));
    QPointer<QWidget> guard(view);
    connect(anim, &QVariantAnimation::valueChanged, view, [guard](const QVariant& v) {
        if (guard)
            guard->move(v.toPointF().toPoint());
    });
    connect(anim, &QVariantAnimation::finished, view, [guard, anim] {
        // Clears the entry only while it still names this animation, so an old slide cannot wipe
        // out that of a newer one.
        if (guard && guard->property(kSlide).value<QVariantAnimation*>() == anim)
            guard->setProperty(kSlide, QVariant());
        anim->deleteLater();
    });
    view->setProperty(kSlide, QVariant::fromValue(anim));
    anim->start();
}

void ZoneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZoneView::paintEvent(QPaintEvent*)
{
    // The zone itself is transparent: only a drag's highlight is drawn.
    // (The boards' slot frames stand behind the zone, in its clipping frame.)
    if (_highlight == zone_rules::Highlight::None)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    switch (_highlight) {
    case zone_rules::Highlight::HandBright:
        p.fillRect(rect(), QColor(255, 255, 255, 26));
        break;
    case zone_rules::Highlight::BoardSpell:
        p.setBrush(QColor(0x1a, 0x26, 0x40, 77));
        p.setPen(QPen(QColor(0x4d, 0x80, 0xd9, 178), 2));
        // The 2 px pen is centred on the path; the inset of 1 px keeps its outer half inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        break;
    case zone_rules::Highlight::BoardUnit:
        p.setBrush(QColor(0x26, 0x40, 0x1a, 77));
        p.setPen(QPen(QColor(0x66, 0xd9, 0x4d, 178), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        break;
    default:
        break;
    }
}

void ZoneView::set_highlight(zone_rules::Highlight h)
{
    if (_highlight == h)
        return;
    _highlight = h;
    update();
}

void ZoneView::dragEnterEvent(QDragEnterEvent* event)
{
    // card_of gives null for a foreign drag, and zone_rules judges that case too. The highlight is
    // set even when the card is refused, since the verdict carries both.
    const auto v = zone_rules::accepts(_gm, _zone, CardDragPayload::card_of(event->mimeData()));
    set_highlight(v.highlight);
    if (v.accepted())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZoneView::dragMoveEvent(QDragMoveEvent* event)
{
    const auto v = zone_rules::accepts(_gm, _zone, CardDragPayload::card_of(event->mimeData()));
    set_highlight(v.highlight);
    if (v.accepted())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZoneView::dragLeaveEvent(QDragLeaveEvent*)
{
    set_highlight(zone_rules::Highlight::None);
}

void ZoneView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a drag leave event, so the highlight has to be taken away here as
    // well.
    set_highlight(zone_rules::Highlight::None);
    Card* card = CardDragPayload::card_of(event->mimeData());
    if (zone_rules::drop(_gm, _zone, card, event->position().x(), width()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Only a hand reacts to hovering, as its fan makes room for the hovered card. A Leave counts only
// from the face held in _hovered, so another face cannot clear it. The event itself is passed on
// to the face.
bool ZoneView::eventFilter(QObject* watched, QEvent* event)
{
    if (_zone && _zone->kind() == ZoneKind::Hand) {
        auto* v = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Enter && v) {
            _hovered = v;
            relayout();
        } else if (event->type() == QEvent::Leave && v == _hovered) {
            _hovered = nullptr;
            relayout();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Sell zone ---------------------------------------------------------------

SellZoneView::SellZoneView(Zone* zone, GameManager* gm, QWidget* parent) : BoxFrame(parent), _zone(zone), _gm(gm)
{
    setObjectName(Zone::SELL_ZONE);
    setAcceptDrops(true);
    auto* lay = new QVBoxLayout(this);
    lay->setObjectName(QStringLiteral("SalvageLayout"));
    lay->setContentsMargins(6, 8, 6, 8);
    auto* icon = new KeptLabel(QStringLiteral("♻"), this);
    icon->setObjectName(QStringLiteral("RecycleIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color:#b06a3a; font-size:30px; background:transparent; border:none;"));
    _sell = new KeptLabel(QStringLiteral("SALVAGE"), this);
    _sell->setObjectName(QStringLiteral("SellLabel"));
    _sell->setAlignment(Qt::AlignCenter);
    _sell->setStyleSheet(QStringLiteral("color:#e8dcc8; font-size:18px; font-weight:bold; background:transparent; border:none;"));
    auto* value = new KeptLabel(QStringLiteral("+%1 Scrap").arg(GameManager::UNIT_SELL_VALUE), this);
    value->setObjectName(QStringLiteral("ScrapValueLabel"));
    value->setAlignment(Qt::AlignCenter);
    value->setStyleSheet(QStringLiteral("color:#d4a54a; font-size:13px; background:transparent; border:none;"));
    lay->addWidget(icon);
    lay->addWidget(_sell);
    lay->addWidget(value);
    // Gives the first text and box. It has to come after _sell is made, since set_hot writes to
    // that label.
    set_hot(false);
}

void SellZoneView::set_hot(bool hot)
{
    _sell->setText(hot ? QStringLiteral("SELL") : QStringLiteral("SALVAGE"));
    set_box(hot ? Box{QColor(51, 26, 10, 199), QColor(0xE0, 0x90, 0x60), 2, 6}
                : Box{QColor(26, 13, 8, 140), QColor(176, 106, 58, 242), 2, 6});
}

// QDragEnterEvent derives from QDragMoveEvent, so one handler can serve both.
void SellZoneView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void SellZoneView::dragMoveEvent(QDragMoveEvent* event)
{
    const auto v = zone_rules::accepts(_gm, _zone, CardDragPayload::card_of(event->mimeData()));
    set_hot(v.accepted());
    if (v.accepted())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SellZoneView::dragLeaveEvent(QDragLeaveEvent*) { set_hot(false); }

void SellZoneView::dropEvent(QDropEvent* event)
{
    set_hot(false);
    if (zone_rules::drop(_gm, _zone, CardDragPayload::card_of(event->mimeData()), event->position().x(), width()))
        event->acceptProposedAction();
    else
        event->ignore();
}
