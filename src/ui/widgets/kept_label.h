#pragma once
// A label whose plain text is kept as a picture (see KeptPicture) while the
// text, its font, colours, alignment and size stay the same: a repaint that
// only passes over the label (a mote drifting behind it) copies the text
// rather than shaping and drawing it anew, wrapped lines included. A label
// with a frame, margins, rich text, a picture or a mnemonic paints as any
// label does.

#include "ui/kept_picture.h"

#include <QLabel>
#include <tuple>

class KeptLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    // A text colour that stands for the one the sheet or the palette gives
    // (an invalid colour gives it back to them): for a colour that moves
    // every frame, which a sheet would parse and polish anew each time. Only
    // a label of plain text, which this label keeps, is drawn in it; any
    // other paints as a label does.
    void set_text_color(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool keepable() const;
    using Look = std::tuple<QString, QFont, qint64, int, int, bool, QRect, QString, int, QRgb, bool>;
    KeptPicture<Look> _picture;
    QColor _text_color;
};
