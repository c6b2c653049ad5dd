#include "ui/widgets/kept_label.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

bool KeptLabel::keepable() const
{
    const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    return plain && pixmap().isNull() && !movie() && !buddy() && !wordWrap() && frameWidth() == 0 && margin() == 0
           && indent() <= 0
           && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

void KeptLabel::paintEvent(QPaintEvent* event)
{
    if (!keepable()) {
        QLabel::paintEvent(event);
        return;
    }
    // What a label of plain text paints: its text in its contents, aligned,
    // in its style's colour for the text role, for the window's state now.
    QStyleOption opt;
    opt.initFrom(this);
    const Look look{text(),         font(),         palette().cacheKey(), int(opt.palette.currentColorGroup()),
                    int(alignment()), isEnabled(),    contentsRect(),       styleSheet(),
                    int(foregroundRole())};
    _picture.draw(this, event->region(), look, [this, &opt](QPainter& p) {
        p.setFont(font());
        const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()))
                          | (layoutDirection() == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        style()->drawItemText(&p, contentsRect(), flags, opt.palette, isEnabled(), text(), foregroundRole());
    });
}
