#pragma once
// The match screen's zones on screen: a widget per zone (shop row, hand,
// board, opponent board) that shows its Zone's cards as faces and takes
// drops through the zone rules of the core, and the sell zone panel.

#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "core/cards/zone_rules.h"
#include "ui/cards/spell_card_view.h"
#include "ui/widgets/box_frame.h"

#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class Card;
class GameManager;
class QLabel;
class SpellCard;
class Zone;

class ZoneView : public QWidget
{
    Q_OBJECT
public:
    ZoneView(Zone* zone, GameManager* gm, QWidget* parent = nullptr);

    Zone* zone() const { return _zone; }
    // The face that shows `card`, or null.
    QWidget* view_for(const Card* card) const { return _views.value(card, nullptr); }
    QList<QWidget*> card_views() const;
    // Lays the faces out again (row or fan).
    void relayout();
    // The height of the faces in this zone (a row shrinks them further when
    // more cards stand in it than fit); 0 leaves the faces at their own size.
    void set_card_height(double height);
    double card_height() const { return _card_height; }
    zone_rules::Highlight highlight() const { return _highlight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add_view(Card* card);
    void remove_view(Card* card);
    void set_highlight(zone_rules::Highlight h);
    // Moves a face to its place in the row: at once, or sliding there when the
    // row closes up behind a card that left.
    void place(QWidget* view, const QPoint& to, bool slide);

    QPointer<Zone> _zone;
    GameManager* _gm;
    QHash<const Card*, QWidget*> _views;
    // A card left the row: the next layout slides the others together.
    bool _close_up = false;
    zone_rules::Highlight _highlight = zone_rules::Highlight::None;
    QPointer<QWidget> _hovered;
    double _card_height = 0.0;
};

// The sell zone: "SALVAGE" at rest, "SELL" while it would take the dragged card.
class SellZoneView : public BoxFrame
{
    Q_OBJECT
public:
    SellZoneView(Zone* zone, GameManager* gm, QWidget* parent = nullptr);
    QLabel* sell_label() const { return _sell; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void set_hot(bool hot);
    QPointer<Zone> _zone;
    GameManager* _gm;
    QLabel* _sell = nullptr;
};
