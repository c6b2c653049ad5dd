/*
 * Lays out a centred row of card faces built from a list of records and turns a click on one into
 * its index in that list. The constructor builds labels, cards and views in list order, takes the
 * parent's size and calls relayout(), which resizeEvent() repeats whenever the overlay's own size
 * changes.
 */
#include "ui/match/discover_overlay.h"

#include "core/cards/spell_card.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "core/world.h"
#include "ui/match/zone_view.h"
#include "ui/region_paint.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

DiscoverOverlay::DiscoverOverlay(const QList<CardRecord>& options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DiscoverOverlay"));
    auto* title = new QLabel(QStringLiteral("DISCOVER"), this);
    title->setObjectName(QStringLiteral("DiscoverTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color:#FFD94D; font-size:32px; font-weight:bold;"));
    auto* sub = new QLabel(QStringLiteral("Choose a Brew"), this);
    sub->setObjectName(QStringLiteral("DiscoverSubtitle"));
    sub->setAlignment(Qt::AlignCenter);
    sub->setStyleSheet(QStringLiteral("color:#CCBF99; font-size:18px;"));
    for (int i = 0; i < options.size(); ++i) {
        auto* card = new SpellCard(this);
        card->setup_from_data(options.at(i));
        // Comes before the view is built, because the size factor read below decides whether the
        // face height is overridden.
        scale_new_card(World::current() ? World::current()->game : nullptr, card);
        _cards.append(card);
        auto* v = new SpellCardView(card, this);
        v->setObjectName(QStringLiteral("DiscoverOption%1").arg(i));
        // No zone fits these cards: the phone's smaller size is their size.
        if (card->size_factor() != 1.0)
            v->set_face_height(SpellCardView::NATIVE.height() * card->size_factor());
        // i is captured by value, so each view keeps the index of its own option.
        connect(v, &SpellCardView::clicked, this, [this, i] { emit chosen(i); });
        _views.append(v);
    }
    if (parent)
        setGeometry(parent->rect());
    relayout();
}

DiscoverOverlay::~DiscoverOverlay() = default;

// Finds the labels by object name, so a renamed label would stay unplaced. Three faces 100 px wide
// make a total of 340; in an overlay 800 px wide they start at 230, 350 and 470.
void DiscoverOverlay::relayout()
{
    const int w = width(), h = height();
    if (auto* t = findChild<QLabel*>(QStringLiteral("DiscoverTitle")))
        t->setGeometry(w / 2 - 150, h / 2 - 220, 300, 40);
    if (auto* s = findChild<QLabel*>(QStringLiteral("DiscoverSubtitle")))
        s->setGeometry(w / 2 - 150, h / 2 - 175, 300, 25);
    // The faces stand 20 px apart; the room each view keeps around its face
    // for the hover lift may overlap its neighbour's.
    constexpr int m = SpellCardView::MARGIN;
    int total = 0;
    for (QWidget* v : _views)
        total += v->width() - 2 * m;
    // With no options the gap count is held at 0, not -1.
    total += 20 * std::max(0, int(_views.size()) - 1);
    int x = (w - total) / 2;
    for (QWidget* v : _views) {
        // Stepping back by the margin puts the face itself, not the edge of its view, at x.
        v->move(x - m, h / 2 - 130 - m);
        x += v->width() - 2 * m + 20;
    }
}

void DiscoverOverlay::resizeEvent(QResizeEvent*) { relayout(); }

void DiscoverOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    region_paint::fill(p, event->region(), QColor(0, 0, 0, 178));
}

void DiscoverOverlay::mousePressEvent(QMouseEvent* event)
{
    // The layer takes every press: nothing beneath it can be clicked.
    event->accept();
}
