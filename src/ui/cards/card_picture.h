#pragma once
// A still picture of a card made from its record, for screens that only
// show a card (the end screens, the card detail sheet): the unit or spell
// face is set up from the record in a display zone of its own, so it never
// acts in a match, drawn once at the asked scale, and freed. The picture
// ignores the mouse and costs nothing to keep on screen.

#include "core/cards/card_record.h"

#include <QPixmap>
#include <QWidget>

class CardPicture : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Unit, Spell };
    // A spell face for a record of type "spell" or an id of a spell or a
    // brew; a unit face otherwise.
    static Kind kind_for(const CardRecord& record);

    CardPicture(const CardRecord& record, double scale, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    const CardRecord& record() const { return _record; }
    double card_scale() const { return _scale; }
    // The face's size at scale 1.
    static QSize native_size(Kind kind);

    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw();

    CardRecord _record;
    Kind _kind;
    double _scale;
    QPixmap _picture;
};
