#pragma once
// The face of an artifact offer in the shop row: the art over the upper
// 60 % (4 px in from the edges, filled and cropped), the name in capitals,
// the ability text wrapped at word boundaries and a gold cost badge at the
// bottom centre, on a dark panel with a 2 px gold border, 6 px corners and a
// drop shadow. It is laid out at 168 x 232 and drawn from its top left at
// the row's card height over 232 (210 / 232 at the usual size, about
// 152 x 210), fitted again whenever the row's card height changes. A left
// press asks the card to buy itself; it is never dragged.

#include "core/cards/artifact_card.h"
#include "ui/cards/card_motion.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ArtifactCardView : public QWidget, public CardMotions
{
    Q_OBJECT
public:
    // The face at scale 1, and the row height it is shown at by default.
    static constexpr QSize NATIVE{168, 232};
    static constexpr double MAX_BOARD_HEIGHT = 210.0;
    static constexpr double MIN_SCALE = 0.25;
    static constexpr double MAX_SCALE = 1.8;

    explicit ArtifactCardView(ArtifactCard* card, QWidget* parent = nullptr);
    ArtifactCard* card() const { return _card; }
    QSize sizeHint() const override { return size(); }

    // The fit to the row: the scale is the row's card height over the face's
    // height, held between MIN_SCALE and MAX_SCALE, and the card takes the
    // size of the face at that scale.
    void set_face_height(double row_height);
    double face_scale() const { return _scale; }
    static double scale_for(double row_height);

    // The parts of the face at scale 1.
    static QRectF art_rect();
    static QRectF name_rect();
    static QRectF text_rect();
    static QRectF cost_badge_rect();

    // What the face shows now.
    QString name_text() const { return _name; }
    QString cost_text() const { return _cost; }
    QString ability_text() const { return _ability; }
    bool has_art() const { return !_art.isNull(); }

    // CardMotions: the shop row's entrance and the frozen look.
    void set_motion_opacity(double opacity) override;
    double motion_opacity() const override { return _motion_opacity; }
    void set_frozen_marks(bool on) override;
    bool frozen_marks() const override { return _frozen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refresh_look();
    void paint_face(QPainter& p) const;

    QPointer<ArtifactCard> _card;
    QString _name;
    QString _cost;
    QString _ability;
    QPixmap _art;
    QPixmap _face;
    double _scale = MAX_BOARD_HEIGHT / NATIVE.height();
    double _motion_opacity = 1.0;
    bool _frozen = false;
};
