#pragma once
// The face of a spell or brew card: the cost gem ("—" when free), the kind,
// the name in capitals sized by its length, the card art in its window
// (placed by the record's art crop; a painted emblem without art), and the
// ability text in capitals. It watches one SpellCard, paints itself once per
// state into a cached picture, and forwards drags and right clicks to the
// card's rules. In the match's shop phase, pointing at it in the shop row or
// the hand raises it (the unit face's hover lift and tilt) and shows its
// tooltip.

#include "ui/cards/art_crop.h"
#include "ui/cards/card_motion.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class SpellCard;

class SpellCardView : public QWidget, public CardMotions
{
    Q_OBJECT
public:
    explicit SpellCardView(SpellCard* card, QWidget* parent = nullptr);
    SpellCard* card() const { return _card; }
    // The face's size at the usual card size; the zone scales it.
    static constexpr QSize NATIVE{152, 210};
    // Room around the face for the hover lift, as much as a unit face keeps.
    static constexpr int MARGIN = card_motion::HoverLift::ROOM;
    QSize sizeHint() const override { return size(); }
    void set_face_height(double height);
    // The face at rest, in this widget's coordinates.
    QRectF face_rect() const;
    const card_motion::HoverLift& hover() const { return _hover; }
    void set_tint(const QColor& c);

    // What the face shows now.
    struct Face
    {
        QString cost_text;
        QString kind_text;
        QString name_text;
        int name_pixel_size = 16;
        int name_letter_spacing = 2;
        QString ability_text;
        bool has_art = false;
        ArtCrop art_crop;
    };
    const Face& face() const { return _look; }

    // The name's size by its length: up to 10 characters 16 px with letter
    // spacing 2, up to 14 characters 14 px with spacing 2, longer 12 px
    // with spacing 1.
    struct NameStyle
    {
        int pixel_size;
        int letter_spacing;
    };
    static NameStyle name_style(const QString& name);
    // Where the name and the card's text go on a face of that size, and the
    // pixel size the text is drawn at in a box of that size.
    static QRectF name_box(QSize card);
    static QRectF text_box(QSize card);
    static QRectF art_window(QSize card);
    static int text_pixel_size(const QFont& font, QSizeF box, const QString& text);

    // The opacity the face is drawn at: 0.5 while it is being dragged.
    double drag_dim() const { return _drag_dim; }
    // The drag's picture: the face at rest at 85 % opacity, without the room
    // around it.
    QPixmap drag_preview() const;

    // CardMotions: the shop and drop motions of the match screen.
    void set_motion_opacity(double opacity) override;
    double motion_opacity() const override { return _motion_opacity; }
    void set_frozen_marks(bool on) override;
    bool frozen_marks() const override { return _frozen; }
    QRect opaque_face() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh_look();
    void paint_face(QPainter& p) const;
    void paint_emblem(QPainter& p, const QRectF& r) const;

    QPointer<SpellCard> _card;
    Face _look;
    QPixmap _art;
    QPixmap _face;
    // The face's opaque core, in logical pixels of the picture.
    QRectF _opaque_core;
    QPoint _press_pos;
    bool _armed = false;
    QColor _tint = Qt::white;
    double _drag_dim = 1.0;
    double _motion_opacity = 1.0;
    bool _frozen = false;
    card_motion::HoverLift _hover{this, [this] { update(); }};
};
