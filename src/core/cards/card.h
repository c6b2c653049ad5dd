#pragma once
// What every card in play shares (unit cards and spell cards): its identity,
// the zone that holds it, and a small side table of named markers that other
// rules attach to it and that never enter a snapshot.

#include "core/cards/card_record.h"

#include <QObject>
#include <QSizeF>
#include <QVariantMap>

class MinionCard;
class Zone;

class Card : public QObject
{
    Q_OBJECT
public:
    // What kind of card it is, fixed when it is made: asked many times a
    // step in every fight, so it is a plain field rather than a virtual call.
    enum class Kind { Other, Unit, Spell };

    explicit Card(QObject* parent = nullptr, Kind kind = Kind::Other) : QObject(parent), _kind(kind) {}
    // A card freed while a zone still holds it leaves that zone's list.
    ~Card() override;

    QString card_id;
    QString card_name;
    CardRecord original_data;

    // The zone that holds the card, or null when it stands in none.
    Zone* zone() const { return _zone; }
    // Position in its zone among all cards, -1 without a zone.
    int index() const;

    bool has_marker(const QString& key) const { return _markers.contains(key); }
    QVariant marker(const QString& key) const { return _markers.value(key); }
    void set_marker(const QString& key, const QVariant& value = true) { _markers.insert(key, value); }
    void remove_marker(const QString& key) { _markers.remove(key); }

    // The least size the card asks of its zone, in native face pixels (a
    // unit's face is 168 x 232). The zone fits every card to its room and
    // then draws it at that size times `size_factor()`, so a factor set
    // here (the phone layout's) outlasts every fit. A card with no minimum
    // width keeps the fitted size.
    QSizeF minimum_size{NATIVE_MIN_WIDTH, NATIVE_MIN_HEIGHT};
    static constexpr double NATIVE_MIN_WIDTH = 168.0;
    static constexpr double NATIVE_MIN_HEIGHT = 232.0;
    double size_factor() const
    {
        return minimum_size.width() > 0 ? minimum_size.width() / NATIVE_MIN_WIDTH : 1.0;
    }
    // Multiplies the minimum size and tells the card's zone to fit again.
    void scale_minimum_size(double factor);

    bool is_unit() const { return _kind == Kind::Unit; }
    bool is_spell() const { return _kind == Kind::Spell; }
    // A spell dropped on a unit applies its effect to it and removes itself;
    // cards that are not spells do nothing.
    virtual void apply_to_target(MinionCard* target) { (void)target; }

signals:
    // The card is leaving play (sold, consumed, destroyed); views drop it.
    void removed_from_play();
    void minimum_size_changed();

private:
    friend class Zone; // sets `_zone` as the card comes and goes
    Kind _kind;
    Zone* _zone = nullptr;
    QVariantMap _markers;
};
