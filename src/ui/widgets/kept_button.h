#pragma once
// Push buttons that keep what they paint. A button's box (its style sheet's
// background and rounded border) is the costly part of a button to draw,
// and a repaint that only passes over a button (a mote or an ember drifting
// behind it) would draw it all again.

#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <QStyle>
#include <QTransform>

class QPainter;
class QStyleOptionButton;

// A push button's box, kept as a picture while the button's state, size,
// sheet and face transform stay the same; the label is drawn over it each
// time by the button's own painter.
class BevelCache
{
public:
    void paint(QPainter& p, QPushButton* button, const QStyleOptionButton& opt, const QTransform& t, bool smooth);

private:
    struct Key
    {
        QStyle::State state;
        QSize size;
        qreal dpr = 0;
        QTransform transform;
        QString sheet;
        bool operator==(const Key&) const = default;
    };
    Key _key;
    QImage _picture;
};

// A plain push button that keeps its box (see BevelCache), or, once
// `keep_label` is set, the whole of what it paints, label included, while
// its state, size, sheet, text, icon, font and colours stay the same: for a
// button that a screen's particles pass behind all the time, whose label
// would otherwise be shaped anew each time. The button paints itself afresh
// after a change, and once its look has held from one paint to the next it
// is rendered into its picture, by its own painter: a painter on a picture
// would take the rest of a font that the sheet gives only a size of from
// the picture, not the button. A look that changes every frame (a button
// growing under the pointer) is so never rendered twice a frame. At a
// fractional scale it paints itself each time.
class KeptBoxButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void keep_label(bool keep) { _keep_label = keep; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // What the button paints when it does not lay on its kept picture: its
    // kept box and, over it, the label.
    virtual void paint_live(QPaintEvent* event);
    // What else the look of a button that paints more than a push button
    // depends on (a face's scale, a flash), in the key of its picture.
    virtual QList<double> look_extra() const { return {}; }

private:
    struct Look
    {
        QStyle::State state;
        QSize size;
        qreal dpr = 0;
        QString sheet;
        QString text;
        QFont font;
        qint64 icon = 0;
        qint64 palette = 0;
        QList<double> extra;
        bool operator==(const Look&) const = default;
    };
    Look look_now() const;
    // Renders the button as it looks now into its picture.
    void keep_picture();
    BevelCache _bevel;
    bool _keep_label = false;
    bool _drawing_picture = false;
    bool _picture_due = false;
    Look _look;       // what the picture shows
    Look _live_look;  // what the last live paint showed
    bool _live_known = false;
    QImage _picture;
};
