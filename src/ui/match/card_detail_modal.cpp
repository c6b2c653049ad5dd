/*
 * Shows an enlarged copy of a card beside a sheet of its texts and numbers, centred over a dimmed
 * parent widget. show_for_card is the way in: it hooks the card's face, fills the sheet, builds
 * the copy, lays both out and fades in if the modal was hidden. While it is unpinned, the pointer
 * leaving the face or a left click on the dim closes it; Escape and the end of the card or face
 * close it pinned or not. All of these end in hide_modal, which undoes the hooks and emits closed.
 * The shown flag guards that path, so a showing is closed once however many causes coincide.
 */
#include "ui/match/card_detail_modal.h"

#include "ui/cards/card_picture.h"
#include "ui/screens/end_screen_kit.h"
#include "ui/region_paint.h"
#include "ui/text_fit.h"
#include "ui/ui_theme.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The sheet's width, its border and the room inside it, and so the width
// its texts have.
constexpr int SHEET_WIDTH = 400;
constexpr int SHEET_BORDER = 1;
constexpr int SHEET_PADDING = 20;
// 400 - 2 * (1 + 20) = 358 pixels. The name is cut to fit this width, so it must stay in step with
// the sheet's fixed width and margins.
constexpr int TEXT_WIDTH = SHEET_WIDTH - 2 * (SHEET_BORDER + SHEET_PADDING);

// The dim behind the sheet; a left click on it closes an unpinned sheet.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Backdrop")); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // An alpha of 170 out of 255 lets a third of the screen behind show through. Just the
        // exposed region is filled.
        region_paint::fill(p, event->region(), QColor(6, 4, 3, 170));
    }
};

// The colour goes into the style sheet as #rrggbb, so an alpha in it would be lost.
QLabel* body_label(const QString& name, QWidget* parent, const QColor& color)
{
    QLabel* l = end_screen::label(name, parent);
    l->setWordWrap(true);
    l->setFont(UITheme::font(UITheme::font_body, 14));
    l->setStyleSheet(QStringLiteral("color:%1; background:transparent;").arg(color.name()));
    return l;
}

// A missing key or a value that is not a number gives the fallback. A fraction is cut toward zero,
// so 2.9 becomes 2, and numeric text such as "4" counts as a number.
int whole(const CardRecord& r, const char* key, int fallback)
{
    const QVariant v = r.value(QString::fromLatin1(key));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : fallback;
}

} // namespace

CardDetailModal::CardDetailModal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CardDetailModal"));
    UITheme::ensure_fonts();
    // Asks the window system for the keys held now rather than relying on the key events this
    // program has received, so a Shift pressed while another window had the keyboard counts too.
    // Being a replaceable function, it can be swapped for another source; an empty one means not
    // held.
    shift_held = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    _backdrop = new Backdrop(this);
    // The backdrop has no mouse handling of its own; its clicks are judged in eventFilter. It is
    // created before the content row, which therefore stacks above it.
    _backdrop->installEventFilter(this);

    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("ContentRow"));
    auto* row = new QHBoxLayout(_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    _slot = new QWidget(_content);
    _slot->setObjectName(QStringLiteral("HoveredCardSlot"));
    auto* slot_layout = new QVBoxLayout(_slot);
    slot_layout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_slot, 0, Qt::AlignVCenter);

    auto* sheet = new QFrame(_content);
    sheet->setObjectName(QStringLiteral("DetailSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground, true);
    sheet->setStyleSheet(QStringLiteral("#DetailSheet { background:%1; border:%2px solid %3; border-radius:6px; }")
                             .arg(end_screen::color("plate").name(), QString::number(SHEET_BORDER),
                                  end_screen::color("copper").name()));
    sheet->setFixedWidth(SHEET_WIDTH);
    auto* sl = new QVBoxLayout(sheet);
    sl->setContentsMargins(SHEET_PADDING, 18, SHEET_PADDING, 18);
    auto* inner = new QWidget(sheet);
    inner->setObjectName(QStringLiteral("Inner"));
    auto* il = new QVBoxLayout(inner);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(10);
    sl->addWidget(inner);

    _eyebrow = end_screen::label(QStringLiteral("EyebrowLabel"), inner);
    end_screen::set_tech(_eyebrow);
    _name = end_screen::label(QStringLiteral("NameLabel"), inner);
    _name->setWordWrap(true);
    end_screen::set_display(_name, 40, end_screen::color("bone"));
    _flavor = body_label(QStringLiteral("FlavorLabel"), inner, QColor(0xc9, 0xbf, 0xae));
    il->addWidget(_eyebrow);
    il->addWidget(_name);
    il->addWidget(_flavor);

    auto* stats = new QWidget(inner);
    stats->setObjectName(QStringLiteral("StatRow"));
    auto* st = new QHBoxLayout(stats);
    st->setContentsMargins(0, 0, 0, 0);
    st->setSpacing(8);
    // Each pair carries the caption and the address of the member that receives the value label,
    // so fill can later set the numbers without looking the labels up. The caption also serves as
    // the box's object name, which its style rule selects.
    for (auto [name, target] : {std::pair{"ATK", &_atk}, std::pair{"HP", &_hp}, std::pair{"COST", &_cost},
                                std::pair{"TIER", &_tier}}) {
        auto* box = new QFrame(stats);
        box->setObjectName(QString::fromLatin1(name));
        box->setAttribute(Qt::WA_StyledBackground, true);
        box->setStyleSheet(QStringLiteral("#%1 { background:%2; border:1px solid %3; }")
                               .arg(QString::fromLatin1(name), end_screen::color("plate_hi").name(),
                                    end_screen::color("edge").name()));
        auto* bv = new QVBoxLayout(box);
        bv->setContentsMargins(8, 4, 8, 4);
        bv->setSpacing(0);
        QLabel* caption = end_screen::label(QStringLiteral("Caption"), box);
        caption->setText(QString::fromLatin1(name));
        end_screen::set_tech(caption);
        QLabel* value = end_screen::label(QStringLiteral("Value"), box);
        end_screen::set_display(value, 26, end_screen::color("bone"));
        bv->addWidget(caption, 0, Qt::AlignHCenter);
        bv->addWidget(value, 0, Qt::AlignHCenter);
        *target = value;
        st->addWidget(box, 1);
    }
    il->addWidget(stats);

    auto* kw = new QWidget(inner);
    kw->setObjectName(QStringLiteral("KeywordContainer"));
    _keywords = new QVBoxLayout(kw);
    _keywords->setContentsMargins(0, 0, 0, 0);
    _keywords->setSpacing(8);
    il->addWidget(kw);
    _hint = end_screen::label(QStringLiteral("HotkeyHint"), inner);
    end_screen::set_tech(_hint);
    il->addWidget(_hint);
    row->addWidget(sheet, 0, Qt::AlignVCenter);

    if (parent)
        setGeometry(parent->rect());
    hide();
}

// Also called while another card is showing: the contents are then swapped in place, with no
// closed signal and no second fade. Pinning is decided afresh for the new card.
void CardDetailModal::show_for_card(QObject* card, QWidget* face, const CardRecord& source_data)
{
    // 1. The previous card's hook goes; the new card becomes the source.
    drop_hook();
    // The old hook has to be dropped before this point, since drop_hook needs the previous face to
    // take the event filter off it.
    _card = card;
    _face = face;
    if (card)
        _card_gone = connect(card, &QObject::destroyed, this, &CardDetailModal::hide_modal);
    // 2, 3. The texts, then the copy.
    fill(source_data);
    // Deleted at once rather than later, so the slot's layout never measures two pictures side by
    // side.
    if (_copy)
        delete _copy.data();
    _copy = new CardPicture(source_data, COPY_SCALE, _slot);
    _slot->layout()->addWidget(_copy);
    // Needed even though resizeEvent does the same: if the modal already has its parent's size, no
    // resize follows, and the new texts would keep the old card's layout.
    place_content();
    // 4. Shift held now pins it.
    pinned = shift_held && shift_held();
    // 5, 6.
    const bool was_shown = _shown;
    // Set after the old value is saved, which decides below whether to fade in, and before the
    // face is hooked, since eventFilter and hide_modal do nothing while it is false.
    _shown = true;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
    if (hide_card_tooltip)
        hide_card_tooltip();
    // 7. The pointer leaving the card closes it; a freed face does too.
    if (face) {
        face->installEventFilter(this);
        _face_gone = connect(face, &QObject::destroyed, this, &CardDetailModal::hide_modal);
    }
    // 8.
    if (!was_shown)
        fade_in();
}

void CardDetailModal::hide_modal()
{
    if (!_shown)
        return;
    // Cleared first, so that anything hiding or tearing down sets off finds the modal already
    // closed and returns early.
    _shown = false;
    hide();
    pinned = false;
    drop_hook();
    _card = nullptr;
    _face = nullptr;
    if (_copy)
        delete _copy.data();
    // Emitted last, when the card, face, copy and pin are all reset, so a listener may open the
    // modal again straight away.
    emit closed();
}

void CardDetailModal::drop_hook()
{
    // Disconnecting a connection that was never made does nothing, so this also works before the
    // first card and for a null card or face.
    disconnect(_card_gone);
    disconnect(_face_gone);
    if (_face)
        _face->removeEventFilter(this);
}

void CardDetailModal::fill(const CardRecord& r)
{
    const int tier = whole(r, "tier", 1);
    const QString faction = r.value(QStringLiteral("faction"), QStringLiteral("Neutral")).toString().toUpper();
    // The faction goes in last, so a percent sign followed by a digit in it is not mistaken for a
    // placeholder.
    _eyebrow->setText(QStringLiteral("◆ TIER %1 · %2").arg(tier).arg(faction));
    // A name from the server fits in two lines of the sheet at most.
    const QString name = text_fit::capped(r.value(QStringLiteral("name")).toString(), text_fit::CARD_NAME_CHARS);
    // A record without a name shows "?", while a name that is present but empty stays empty. The
    // font must already be set on the label, because the cut is measured with it.
    _name->setText(name.isEmpty() && !r.contains(QStringLiteral("name"))
                       ? QStringLiteral("?")
                       : text_fit::elided_lines(name.toUpper(), _name->font(), TEXT_WIDTH, 2));
    const QString flavor = text_fit::capped(r.value(QStringLiteral("flavor_text")).toString(), text_fit::CARD_TEXT_CHARS);
    const QString ability = text_fit::capped(r.value(QStringLiteral("ability_text")).toString(), text_fit::CARD_TEXT_CHARS);
    // Without flavour text the ability text takes its place; with neither, the label is hidden and
    // leaves no gap.
    _flavor->setText(flavor.isEmpty() ? ability : flavor);
    _flavor->setVisible(!_flavor->text().isEmpty());
    _atk->setText(QString::number(whole(r, "attack", 0)));
    _hp->setText(QString::number(whole(r, "health", 0)));
    _cost->setText(QString::number(whole(r, "cost", 3)));
    _tier->setText(QString::number(tier));

    end_screen::clear_layout(_keywords);
    // Keywords get blocks with a name alone. The ability text gets a block of its own when the
    // card lists no keywords.
    const QStringList keywords = r.value(QStringLiteral("keywords")).toStringList();
    for (const QString& k : keywords)
        add_block(k, {});
    if (keywords.isEmpty() && !ability.isEmpty())
        add_block(QStringLiteral("ABILITY"), ability);
    _hint->setText(QStringLiteral("HOVER · [SHIFT] pin · [ESC] close"));
}

void CardDetailModal::add_block(const QString& name, const QString& body)
{
    auto* block = new QWidget(_keywords->parentWidget());
    block->setObjectName(QStringLiteral("KeywordBlock"));
    auto* v = new QVBoxLayout(block);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    QLabel* n = end_screen::label(QStringLiteral("KeywordName"), block);
    n->setText(name.toUpper());
    n->setFont(UITheme::font(UITheme::font_display, 11));
    n->setStyleSheet(QStringLiteral("color:#ffdc78; background:transparent;"));
    v->addWidget(n);
    // The body label is left out altogether when there is no text; keyword_blocks tells the two
    // kinds of block apart by its presence.
    if (!body.isEmpty()) {
        QLabel* b = body_label(QStringLiteral("KeywordBody"), block, QColor(0xc9, 0xbf, 0xae));
        b->setText(body);
        v->addWidget(b);
    }
    _keywords->addWidget(block);
}

// Reads the blocks back from the widgets: a keyword "Guard" comes out as "GUARD", an ability block
// as "ABILITY|" followed by its text.
QStringList CardDetailModal::keyword_blocks() const
{
    QStringList out;
    for (QWidget* b : _keywords->parentWidget()->findChildren<QWidget*>(QStringLiteral("KeywordBlock"))) {
        QString text = b->findChild<QLabel*>(QStringLiteral("KeywordName"))->text();
        if (auto* body = b->findChild<QLabel*>(QStringLiteral("KeywordBody")))
            text += QLatin1Char('|') + body->text();
        out.append(text);
    }
    return out;
}

void CardDetailModal::fade_in()
{
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    // The animation belongs to the effect, and setting a new effect deletes the previous one.
    // Reopening during a fade therefore ends the old animation along with its effect.
    auto* a = new QPropertyAnimation(effect, "opacity", effect);
    a->setDuration(FADE_MS);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    // Opaque, the sheet needs no effect: it would cost a layer each frame.
    connect(a, &QAbstractAnimation::finished, this, [this, effect] {
        if (graphicsEffect() == effect)
            setGraphicsEffect(nullptr);
    });
    a->start();
}

// Returns true when the key is used up, which is for Escape while shown. Shift pins without being
// used up, and releasing it does not unpin: the pin lasts until the modal closes or another card
// is shown.
bool CardDetailModal::handle_key(int key)
{
    if (!_shown)
        return false;
    if (key == Qt::Key_Escape) {
        hide_modal();
        return true;
    }
    if (key == Qt::Key_Shift)
        pinned = true; // the key stays free for others
    return false;
}

void CardDetailModal::keyPressEvent(QKeyEvent* event)
{
    if (handle_key(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool CardDetailModal::eventFilter(QObject* watched, QEvent* event)
{
    if (_shown && !pinned) {
        if (watched == _face && event->type() == QEvent::Leave) {
            // The event is not swallowed here, so the face still receives its own Leave and can
            // end its hover look.
            hide_modal();
        } else if (watched == _backdrop && event->type() == QEvent::MouseButtonPress
                   && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            hide_modal();
            // Swallowed, so the click that closes the modal does not travel on to the widgets
            // beneath.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardDetailModal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place_content();
}

void CardDetailModal::place_content()
{
    _backdrop->setGeometry(rect());
    // Changed texts otherwise reach the layout with a later event, and the size hint read next
    // would still be the previous card's.
    _content->layout()->activate();
    const QSize want = _content->sizeHint().boundedTo(size());
    // In a 1280 x 720 modal, a row wanting 700 x 500 lands at (290, 110). The bound above keeps
    // the row from outgrowing the modal, so the corner is never negative.
    _content->setGeometry(QRect(QPoint((width() - want.width()) / 2, (height() - want.height()) / 2), want));
}
