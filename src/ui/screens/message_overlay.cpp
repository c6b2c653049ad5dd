/*
 * Lays a dimming layer with a centred friends-and-messages window over a screen, as a plain view
 * of MessageOverlayModel. Clicks, keys and typed text go to the model, and its signals come back
 * here: changed runs render, resize_requested runs fit, and scroll_to_bottom_requested scrolls the
 * conversation. render rebuilds both lists from the model each time, so nothing kept in a row
 * widget outlives a change. The overlay is a child of the screen but in no layout, so it follows
 * the screen's size through an event filter.
 */
#include "ui/screens/message_overlay.h"

#include "core/base/frame_tick.h"
#include "core/world.h"
#include "ui/screens/lobby_widgets.h"
#include "ui/screens/message_overlay_model.h"
#include "ui/ui_theme.h"
#include "ui/region_paint.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString kDimmed = QStringLiteral("#7a6f60");

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Separator"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background:#3a2e22;"));
    return line;
}

} // namespace

// A screen gets one overlay, made on the first call and found again by its object name afterwards.
// Closing only hides it, so the model and any half-typed text are still there at the next toggle.
// The search covers direct children only, so an overlay deeper in the widget tree is not mistaken
// for this screen's own.
MessageOverlay* MessageOverlay::toggle_on(QWidget* screen, World* world)
{
    auto* overlay = screen->findChild<MessageOverlay*>(QStringLiteral("MessageOverlay"), Qt::FindDirectChildrenOnly);
    // A new overlay starts in the state its model reports, so the toggle below treats new and
    // found ones alike.
    if (!overlay)
        overlay = new MessageOverlay(world, screen);
    overlay->toggle();
    return overlay;
}

MessageOverlay::MessageOverlay(World* world, QWidget* screen)
    : QWidget(screen), _world(world), _model(new MessageOverlayModel(world, this))
{
    setObjectName(QStringLiteral("MessageOverlay"));
    // Lets the overlay itself hold the focus, so Escape reaches keyPressEvent even when the input
    // field is not focused.
    setFocusPolicy(Qt::StrongFocus);
    UITheme::ensure_fonts();
    setFont(UITheme::font(UITheme::font_body, 15));
    // The dimming is drawn in paintEvent, so no style sheet background is wanted on the overlay
    // itself.
    setAttribute(Qt::WA_StyledBackground, false);

    _panel = new QFrame(this);
    _panel->setObjectName(QStringLiteral("MessagePanel"));
    _panel->setAttribute(Qt::WA_StyledBackground, true);
    // The "#MessagePanel" selector keeps the border and background off the widgets inside the
    // panel.
    _panel->setStyleSheet(QStringLiteral("#MessagePanel{background:rgba(24,20,16,0.98); border:1px solid #b06a3a;"
                                         " border-radius:10px;}"));
    auto* h = new QHBoxLayout(_panel);
    h->setContentsMargins(14, 14, 14, 14);
    h->setSpacing(14);

    // The friend column.
    auto* friends = new QWidget(_panel);
    friends->setObjectName(QStringLiteral("FriendColumn"));
    friends->setFixedWidth(MessageOverlayModel::FRIEND_LIST_WIDTH);
    auto* fv = new QVBoxLayout(friends);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->addWidget(lobby_look::plain_label(QStringLiteral("FriendsTitle"), QStringLiteral("Friends"),
                                          UITheme::WARNING_AMBER.name(), 26, friends, true));
    fv->addWidget(separator(friends));
    _friend_list = new QWidget;
    _friend_list->setObjectName(QStringLiteral("DmFriendList"));
    _friend_layout = new QVBoxLayout(_friend_list);
    _friend_layout->setContentsMargins(0, 0, 0, 0);
    _friend_layout->setSpacing(4);
    // The stretch stays last: render_friends inserts rows by index in front of it, which holds a
    // short list at the top instead of spreading it out.
    _friend_layout->addStretch(1);
    fv->addWidget(lobby_look::vertical_scroll(QStringLiteral("DmFriendScroll"), _friend_list, friends), 1);
    h->addWidget(friends);

    // The conversation column.
    auto* talk = new QWidget(_panel);
    talk->setObjectName(QStringLiteral("ConversationColumn"));
    auto* tv = new QVBoxLayout(talk);
    tv->setContentsMargins(0, 0, 0, 0);
    auto* header_row = new QHBoxLayout;
    _header = lobby_look::plain_label(QStringLiteral("ConversationHeader"), QString(), UITheme::BONE_WHITE.name(), 22, talk);
    auto* close = new QPushButton(QStringLiteral("X"), talk);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setFixedSize(36, 36);
    close->setStyleSheet(lobby_look::list_button_css());
    header_row->addWidget(_header, 1);
    header_row->addWidget(close);
    tv->addLayout(header_row);
    tv->addWidget(separator(talk));
    _message_list = new QWidget;
    _message_list->setObjectName(QStringLiteral("MessageList"));
    _message_layout = new QVBoxLayout(_message_list);
    _message_layout->setContentsMargins(4, 4, 4, 4);
    _message_layout->setSpacing(8);
    // Serves the same end as the stretch in the friend column, so a short conversation starts at
    // the top.
    _message_layout->addStretch(1);
    _message_scroll = lobby_look::vertical_scroll(QStringLiteral("MessageScroll"), _message_list, talk);
    tv->addWidget(_message_scroll, 1);
    tv->addWidget(separator(talk));
    auto* input_row = new QHBoxLayout;
    _input = new QLineEdit(talk);
    _input->setObjectName(QStringLiteral("MessageInput"));
    _input->setPlaceholderText(QStringLiteral("Type a message..."));
    // The field cuts typed or pasted text at this length, so what reaches send is never longer
    // than the model's limit.
    _input->setMaxLength(MessageOverlayModel::MAX_MESSAGE_LENGTH);
    _input->setStyleSheet(lobby_look::input_css());
    auto* send_button = new QPushButton(QStringLiteral("Send"), talk);
    send_button->setObjectName(QStringLiteral("SendButton"));
    UITheme::style_button_secondary(send_button);
    send_button->setMinimumSize(96, 40);
    input_row->addWidget(_input, 1);
    input_row->addWidget(send_button);
    tv->addLayout(input_row);
    h->addWidget(talk, 1);

    connect(close, &QPushButton::clicked, _model, &MessageOverlayModel::hide_panel);
    connect(send_button, &QPushButton::clicked, this, &MessageOverlay::send);
    connect(_input, &QLineEdit::returnPressed, this, &MessageOverlay::send);
    connect(_model, &MessageOverlayModel::changed, this, &MessageOverlay::render);
    connect(_model, &MessageOverlayModel::resize_requested, this, &MessageOverlay::fit);
    connect(_model, &MessageOverlayModel::scroll_to_bottom_requested, this, &MessageOverlay::scroll_to_bottom);
    // A parent's resize is not passed on to a child outside its layout, so the overlay watches the
    // screen's events for it.
    screen->installEventFilter(this);
    // The panel has no layout to place it either, so it needs this first geometry before it is
    // ever shown.
    fit();
    hide();
    render();
}

void MessageOverlay::toggle() { _model->toggle(); }

// Takes a fresh panel size from the model for the current screen size and centres it. The
// overlay's own geometry is set first because width() and height() below must already be the
// screen's: on a 1280 by 720 screen, a panel of 800 by 600 lands at (240, 60).
void MessageOverlay::fit()
{
    QWidget* screen = parentWidget();
    if (!screen)
        return;
    setGeometry(screen->rect());
    const QSize size = MessageOverlayModel::panel_size(screen->size());
    _panel->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

bool MessageOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The dimming layer follows the screen; the window keeps the size
        // of the last friend list refresh, centred.
        setGeometry(parentWidget()->rect());
        _panel->move((width() - _panel->width()) / 2, (height() - _panel->height()) / 2);
    }
    // The base class returns false, so the screen still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void MessageOverlay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // An alpha of 178 out of 255 darkens the screen behind by about 70 percent.
    region_paint::fill(p, event->region(), QColor(0, 0, 0, 178));
}

// A press outside the panel closes the window. Presses that the panel's widgets leave unhandled
// also arrive here, in overlay coordinates, and do nothing. Both are accepted, so a press does not
// pass through to the screen beneath.
void MessageOverlay::mousePressEvent(QMouseEvent* event)
{
    if (!_panel->geometry().contains(event->position().toPoint())) {
        _model->hide_panel();
        event->accept();
        return;
    }
    event->accept();
}

// The input field leaves Escape unhandled, so the key climbs to here while the player is typing.
// Other keys go on to the base class.
void MessageOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isVisible()) {
        _model->hide_panel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MessageOverlay::render()
{
    // Read before setVisible, because only the step from hidden to visible should raise the
    // overlay and move the focus. Without this check each model change would pull the focus back
    // to the input field.
    const bool was_visible = isVisible();
    setVisible(_model->visible());
    if (_model->visible() && !was_visible) {
        raise();
        _input->setFocus();
    }
    _header->setText(_model->header());
    render_friends();
    render_items();
}

void MessageOverlay::render_friends()
{
    lobby_look::clear_rows(_friend_layout);
    // Until the list has loaded the column stays empty, so "No friends yet" appears only when the
    // loaded list really has no rows.
    if (!_model->friends_loaded())
        return;
    const QList<MessageOverlayModel::FriendRow> rows = _model->friend_rows();
    if (rows.isEmpty()) {
        _friend_layout->insertWidget(0, lobby_look::plain_label(QStringLiteral("NoFriendsLabel"),
                                                                QStringLiteral("No friends yet"), kDimmed, 15, _friend_list));
        return;
    }
    int at = 0;
    for (const MessageOverlayModel::FriendRow& r : rows) {
        auto* row = new QWidget(_friend_list);
        row->setObjectName(QStringLiteral("DmFriendRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        // A button reads "&" as a shortcut mark; a friend's name shows as it is.
        auto* button = new QPushButton(QString(r.label).replace(QLatin1Char('&'), QStringLiteral("&&")), row);
        button->setObjectName(QStringLiteral("DmFriendButton"));
        button->setMinimumHeight(40);
        // All three values go in with one arg call, which matches them by number: the font family
        // is %3 although it comes first in the text.
        button->setStyleSheet(QStringLiteral("QPushButton{text-align:left; padding:4px 8px; border:none; border-radius:4px;"
                                             " font-size:15px; font-family:\"%3\"; color:%1; background:%2;}"
                                             "QPushButton:hover{background:rgba(176,106,58,0.18);}")
                                  .arg(r.online ? UITheme::BONE_WHITE.name() : kDimmed,
                                       r.selected ? QStringLiteral("rgba(176,106,58,0.3)") : QStringLiteral("transparent"),
                                       UITheme::font_body));
        // The click comes long after this loop, when the row data is gone, so the handler keeps
        // its own copies.
        const QString id = r.id;
        const QString name = r.name;
        connect(button, &QPushButton::clicked, _model, [this, id, name] { _model->select_friend(id, name); });
        h->addWidget(button, 1);
        if (r.unread > 0) {
            auto* badge = new QLabel(QString::number(r.unread), row);
            badge->setObjectName(QStringLiteral("UnreadBadge"));
            badge->setAlignment(Qt::AlignCenter);
            // With one digit the badge is a 22 pixel circle, its radius being half the height.
            // Longer numbers widen it, while the fixed height keeps the round ends.
            badge->setMinimumSize(22, 22);
            badge->setMaximumHeight(22);
            badge->setStyleSheet(QStringLiteral("background:rgb(217,51,51); color:white; border-radius:11px;"
                                                " font-size:12px; font-weight:bold; padding:0 5px;"));
            h->addWidget(badge, 0, Qt::AlignVCenter);
        }
        _friend_layout->insertWidget(at++, row);
    }
}

// Turns each model item into one row, in the model's order: a notice becomes a plain line of text,
// anything else a bubble. The half-typed message is untouched, since the input field lies outside
// the rebuilt list.
void MessageOverlay::render_items()
{
    lobby_look::clear_rows(_message_layout);
    int at = 0;
    for (const MessageOverlayModel::Item& it : _model->items()) {
        QWidget* w = nullptr;
        if (it.kind == MessageOverlayModel::Item::Kind::Notice) {
            auto* l = lobby_look::plain_label(QStringLiteral("MessageNotice"), it.text,
                                              it.error ? QStringLiteral("#d94d4d") : kDimmed, 15, _message_list);
            l->setWordWrap(true);
            if (it.centered)
                l->setAlignment(Qt::AlignCenter);
            w = l;
        } else {
            auto* line = new QWidget(_message_list);
            line->setObjectName(QStringLiteral("BubbleRow"));
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            auto* bubble = new QFrame(line);
            bubble->setObjectName(QStringLiteral("Bubble"));
            bubble->setAttribute(Qt::WA_StyledBackground, true);
            bubble->setMinimumWidth(60);
            bubble->setStyleSheet(it.sent ? QStringLiteral("#Bubble{background:rgba(89,64,26,0.9); border:1px solid #8a6a3a;"
                                                           " border-radius:8px;}")
                                          : QStringLiteral("#Bubble{background:rgba(38,33,28,0.9); border-radius:8px;}"));
            auto* bv = new QVBoxLayout(bubble);
            bv->setContentsMargins(10, 6, 10, 6);
            bv->setSpacing(2);
            auto* text = lobby_look::plain_label(QStringLiteral("BubbleText"), it.text, UITheme::BONE_WHITE.name(), 15, bubble);
            text->setWordWrap(true);
            bv->addWidget(text);
            // A message without a time gets no label, so its bubble has no empty line at the
            // bottom.
            if (!it.time.isEmpty()) {
                auto* time = lobby_look::plain_label(QStringLiteral("BubbleTime"), it.time, kDimmed, 11, bubble);
                time->setAlignment(it.sent ? Qt::AlignRight : Qt::AlignLeft);
                bv->addWidget(time);
            }
            // Sent bubbles are pushed to the right and received ones to the left. The fixed 80
            // pixels on the other side stop a long message from taking the full width, so the side
            // it came from stays visible.
            if (it.sent) {
                h->addSpacing(80);
                h->addStretch(1);
                h->addWidget(bubble, 0);
            } else {
                h->addWidget(bubble, 0);
                h->addStretch(1);
                h->addSpacing(80);
            }
            w = line;
        }
        _message_layout->insertWidget(at++, w);
    }
}

void MessageOverlay::send()
{
    // The field is emptied only when the model reports that it took the text; otherwise the words
    // stay for another try. The focus returns in both cases, since a click on Send can have moved
    // it to the button.
    if (_model->send(_input->text()))
        _input->clear();
    _input->setFocus();
}

void MessageOverlay::scroll_to_bottom()
{
    // Two frames, so that new bubbles have their size first.
    QPointer<MessageOverlay> self(this);
    // The overlay can be deleted while either wait is running, so each step checks the guarded
    // pointer before using it.
    _world->frames->defer(this, [self] {
        if (!self)
            return;
        self->_world->frames->defer(self, [self] {
            // The maximum is read only now, at the second step, so that it counts the height of
            // the new bubbles; a value taken earlier would stop short of the last message.
            if (self)
                self->_message_scroll->verticalScrollBar()->setValue(self->_message_scroll->verticalScrollBar()->maximum());
        });
    });
}
