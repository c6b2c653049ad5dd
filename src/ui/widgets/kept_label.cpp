/*
 * Paints plain text through a kept picture keyed by the values its drawing depends on, and leaves
 * every other kind of label to QLabel.
 */
#include "ui/widgets/kept_label.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

// Tells whether the simple text drawing below matches what QLabel would paint. An unset indent is
// -1, which counts as none when there is no frame, hence the test for zero or less.
bool KeptLabel::keepable() const
{
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    return plain && pixmap().isNull() && !movie() && !buddy() && frameWidth() == 0 && margin() == 0
           && indent() <= 0
           && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

void KeptLabel::set_text_color(const QColor& color)
{
    if (color == _text_color)
        return;
    _text_color = color;
    update();
}

void KeptLabel::paintEvent(QPaintEvent* event)
{
    if (!keepable()) {
        QLabel::paintEvent(event);
        return;
    }
    // What a label of plain text paints: its text in its contents, aligned,
    // in its style's colour for the text role (or its own colour), for the
    // window's state now.
    QStyleOption opt;
    opt.initFrom(this);
    if (_text_color.isValid())
        opt.palette.setColor(foregroundRole(), _text_color);
    // Whatever the drawing below reads has to be in this key, or a change to it would leave the
    // old picture showing. The colour group is there because a palette may differ between active
    // and inactive windows.
    const Look look{text(),           font(),        palette().cacheKey(),  int(opt.palette.currentColorGroup()),
                    int(alignment()), isEnabled(),   contentsRect(),        styleSheet(),
                    int(foregroundRole()), _text_color.isValid() ? _text_color.rgba() : QRgb(0), wordWrap()};
    _picture.draw(this, event->region(), look, [this, &opt](QPainter& p) {
        p.setFont(font());
        // visualAlignment swaps left and right in a right-to-left layout, and the forced direction
        // makes the text run the same way as the layout.
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()))
                          | (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft)
                          | (wordWrap() ? Qt::TextWordWrap : 0);
        style()->drawItemText(&p, contentsRect(), flags, opt.palette, isEnabled(), text(), foregroundRole());
    });
}
