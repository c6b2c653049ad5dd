#pragma once
// An ordered list of cards: the shop row, the hand, a board, the sell zone.
// A card's index is its position here. The zone owns its cards and frees
// those it still holds when it goes; each card knows the zone that holds
// it. The cards are not the zone's QObject children: a fight moves cards in
// and out many times a step, and re-parenting would send child events on
// every move.

#include <QList>
#include <QObject>
#include <QString>

class Card;
class MinionCard;

enum class ZoneKind { ShopRow, Hand, PlayerBoard, OpponentBoard, SellZone, Display };

class Zone : public QObject
{
    Q_OBJECT
public:
    // The names zones and cards recognise one another by.
    static inline const QString SHOP_ROW = QStringLiteral("SalvageYard");
    static inline const QString HAND = QStringLiteral("HandArea");
    static inline const QString PLAYER_BOARD = QStringLiteral("PlayerBoard");
    static inline const QString OPPONENT_BOARD = QStringLiteral("OpponentBoard");
    static inline const QString SELL_ZONE = QStringLiteral("SellDropZone");

    explicit Zone(ZoneKind kind, QObject* parent = nullptr);
    ~Zone() override;

    ZoneKind kind() const { return _kind; }
    static QString name_for(ZoneKind kind);

    const QList<Card*>& cards() const { return _cards; }
    QList<MinionCard*> units() const;         // unit cards in order
    QList<MinionCard*> living_units() const;  // unit cards with health above 0
    int size() const { return int(_cards.size()); }
    int unit_count() const;
    bool isEmpty() const { return _cards.isEmpty(); }
    int index_of(const Card* card) const { return int(_cards.indexOf(const_cast<Card*>(card))); }
    Card* at(int i) const { return i >= 0 && i < _cards.size() ? _cards.at(i) : nullptr; }
    bool contains(const Card* c) const { return index_of(c) >= 0; }

    // Puts the card at `index` (clamped; -1 = the end), taking it from its
    // previous zone; the zone owns it from then on (a QObject parent it had
    // lets go of it). Emits `changed`.
    void insert(Card* card, int index = -1);
    // Moves a card already in this zone to a new position.
    void move(Card* card, int index);
    // Takes the card out (it stays alive; the caller re-homes or frees it).
    void take(Card* card);
    // Takes the card out and frees it at the end of the frame.
    void remove_and_free(Card* card);
    // Frees every card at once.
    void clear();

signals:
    void changed();
    void card_added(Card* card, int index);
    void card_removed(Card* card);

private:
    friend class Card;
    // A card being freed leaves the list at once, without signals.
    void forget(Card* card) { _cards.removeAll(card); }

    ZoneKind _kind;
    QList<Card*> _cards;
};
