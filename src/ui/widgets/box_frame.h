#pragma once
// A frame painted as a rounded box: a background, a border of some width and
// the corner radius, as a style sheet's "background", "border" and
// "border-radius" would draw it, but painted directly. Style sheets draw a
// rounded border arc by arc, which costs more than the rest of a panel.

#include "ui/kept_picture.h"

#include <QColor>
#include <QFrame>

class BoxFrame : public QFrame
{
    Q_OBJECT
public:
    struct Box
    {
        QColor background;
        QColor border;
        int border_width = 1;
        int radius = 6;
        // The sides that carry the border; a box bordered on some sides
        // only has square corners.
        Qt::Edges edges = Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;
        bool operator==(const Box&) const = default;
    };

    explicit BoxFrame(QWidget* parent = nullptr);
    void set_box(const Box& box);
    const Box& box() const { return _box; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint_box(QPainter& p);
    Box _box;
    KeptPicture<Box> _picture;
};
