/*
 * Turns a card record into a pixmap held by a widget. The constructor picks the kind, fixes the
 * widget's minimum size from the native size and the scale, and draws once; later paints only copy
 * the pixmap. The zone, card and view behind it last no longer than the call to draw().
 */
#include "ui/cards/card_picture.h"

#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/cards/zone.h"
#include "ui/cards/minion_card_look.h"
#include "ui/cards/minion_card_view.h"
#include "ui/match/zone_view.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

CardPicture::Kind CardPicture::kind_for(const CardRecord& record)
{
    // A spell_ or brew_ id gives a spell face whatever the type says.
    const QString id = record.value(QStringLiteral("id")).toString();
    if (record.value(QStringLiteral("type")).toString() == QStringLiteral("spell") || id.startsWith(QStringLiteral("spell_"))
        || id.startsWith(QStringLiteral("brew_")))
        return Kind::Spell;
    return Kind::Unit;
}

QSize CardPicture::native_size(Kind kind)
{
    return kind == Kind::Spell ? QSize(152, 210) : QSize(MinionCardLook::NATIVE_WIDTH, MinionCardLook::NATIVE_HEIGHT);
}

CardPicture::CardPicture(const CardRecord& record, double scale, QWidget* parent)
    : QWidget(parent), _record(record), _kind(kind_for(record)), _scale(scale)
{
    setObjectName(QStringLiteral("CardPicture"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize n = native_size(_kind);
    // Set before draw(), which takes its pixel size from here; a spell at 0.75 gives 114 x 157.5,
    // rounded to 114 x 158.
    setMinimumSize(int(std::round(n.width() * scale)), int(std::round(n.height() * scale)));
    draw();
}

void CardPicture::draw()
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize target = minimumSize();
    _picture = QPixmap(target * dpr);
    _picture.setDevicePixelRatio(dpr);
    _picture.fill(Qt::transparent);
    QPainter p(&_picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The face without the room the view keeps around it for its lift.
    const auto render_face = [&p, target](QWidget& face, int margin) {
        face.resize(face.sizeHint());
        const QSizeF inner(face.width() - 2.0 * margin, face.height() - 2.0 * margin);
        // The later translate acts first on the face's points: the margin moves off the top left,
        // then the inner face is stretched to fill the target exactly.
        p.scale(target.width() / inner.width(), target.height() / inner.height());
        p.translate(-margin, -margin);
        // Children only, without the window background, so pixels the face leaves uncovered stay
        // transparent.
        face.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    };
    // Declared ahead of the branches so that it outlives the face, which is destroyed at the end
    // of its branch.
    Zone display(ZoneKind::Display);
    if (_kind == Kind::Spell) {
        auto* card = new SpellCard;
        display.insert(card);
        card->setup_from_data(_record);
        SpellCardView face(card);
        render_face(face, SpellCardView::MARGIN);
    } else {
        auto* card = new MinionCard;
        display.insert(card);
        card->setup_from_data(_record);
        MinionCardView face(card);
        render_face(face, MinionCardView::MARGIN);
    }
}

void CardPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(QPoint((width() - minimumWidth()) / 2, (height() - minimumHeight()) / 2), _picture);
}
