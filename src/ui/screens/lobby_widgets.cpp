/*
 * Draws the friends panel and the invite prompt from data held elsewhere, and supplies the
 * style-sheet strings and small widgets they are made of. FriendsPanelView listens to its model:
 * rows_changed rebuilds the whole list, status_changed refreshes the status line, and presses go
 * back to the model as calls. InviteOverlayView keeps only its widgets and shows the prompt it is
 * handed. ElidedLabel and ToggleSwitch paint themselves, and their size hints repeat the
 * measurements their painting uses, so the two have to change together.
 */
#include "ui/screens/lobby_widgets.h"

#include "core/online/friends_panel_model.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lobby_look {

// The rule is an id selector, so it styles the widget called `name` and leaves its children alone;
// the caller must give the widget that same object name. With "FriendsPanel" and 8 it starts
// "#FriendsPanel{" and ends "border-radius:8px;}".
QString panel_css(const QString& name, int radius, const QString& border)
{
    return QStringLiteral("#%1{background:rgba(22,18,15,0.92); border:1px solid %2; border-radius:%3px;}")
        .arg(name, border)
        .arg(radius);
}

QString list_button_css()
{
    return QStringLiteral(
        "QPushButton{background:#2a231d; color:#e8ddc9; border:1px solid #5a4a3a; border-radius:4px;"
        " padding:3px 10px; font-size:13px;}"
        "QPushButton:hover{background:#3a3028; border-color:#b06a3a; color:#ffffff;}"
        "QPushButton:pressed{background:#4a3a2c;}");
}

QString input_css()
{
    return QStringLiteral(
        "QLineEdit{background:#14100d; color:#e8ddc9; border:1px solid #4d473d; border-radius:6px;"
        " padding:6px 10px; font-size:16px;}"
        "QLineEdit:focus{border-color:#b06a3a;}");
}

// Bare declarations without a selector, meant for the label's own style sheet, where they win over
// what a parent's sheet says.
QString label_css(const QString& color, int px, bool display)
{
    QString css = QStringLiteral("color:%1; font-size:%2px; background:transparent;").arg(color).arg(px);
    // Without a display font both the family and the bold weight are left out, and the label keeps
    // the font it inherits.
    if (display && !UITheme::font_display.isEmpty())
        css += QStringLiteral(" font-family:\"%1\"; font-weight:bold;").arg(UITheme::font_display);
    return css;
}

QLabel* plain_label(const QString& name, const QString& text, const QString& color, int px, QWidget* parent,
                    bool display)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // QLabel guesses the format by default, so a player called "<b>x</b>" would be shown as a bold
    // x instead of as typed.
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(label_css(color, px, display));
    return l;
}

// Takes items from the front until one is left, so the stretch must be the last item. A layout
// with one item or none is left as it is.
void clear_rows(QLayout* layout)
{
    while (layout->count() > 1) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            // A widget without a parent counts as a window of its own, so the row is hidden before
            // it is cut loose to wait for deleteLater.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting a widget's item does not delete the
        // widget, which is why the row is dealt with separately above.
        delete item;
    }
}

// `content` needs its object name before the call, because its background rule is built from that
// name. The scroll area takes ownership of it and keeps it as wide as the viewport, so rows have
// to fit the width rather than scroll sideways.
QScrollArea* vertical_scroll(const QString& name, QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    // The viewport gets a name of its own, "FriendListScrollViewport" for "FriendListScroll", so
    // that the transparent background applies to it and not to the rows inside.
    scroll->viewport()->setObjectName(name + QStringLiteral("Viewport"));
    scroll->viewport()->setStyleSheet(QStringLiteral("#%1{background:transparent;}").arg(scroll->viewport()->objectName()));
    scroll->viewport()->setAutoFillBackground(false);
    content->setStyleSheet(QStringLiteral("#%1{background:transparent;}").arg(content->objectName()));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

} // namespace lobby_look

// ---------------------------------------------------------------------------

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent), _color(UITheme::BONE_WHITE)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text)
{
    // The same text again costs neither a relayout nor a repaint. A new one needs both, since the
    // size hint is measured from the text.
    if (text == _text)
        return;
    _text = text;
    updateGeometry();
    update();
}

void ElidedLabel::set_color(const QColor& c)
{
    _color = c;
    update();
}

void ElidedLabel::set_draw_font(const QFont& f)
{
    _draw_font = f;
    _has_draw_font = true;
    updateGeometry();
    update();
}

// Worked out afresh for the current width on each call, so a resize leaves nothing stale. A text
// that fits comes back whole.
QString ElidedLabel::shown_text() const
{
    return QFontMetrics(draw_font()).elidedText(_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm(draw_font());
    return {fm.horizontalAdvance(_text) + 2, fm.height()};
}

// Room for one wide letter and the ellipsis. A long name can therefore shrink this far and does
// not force its row wider.
QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm(draw_font());
    return {fm.horizontalAdvance(QStringLiteral("W…")), fm.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(_color);
    p.setFont(draw_font());
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown_text());
}

// ---------------------------------------------------------------------------

namespace {
constexpr int kTrackW = 46;
constexpr int kTrackH = 24;
} // namespace

ToggleSwitch::ToggleSwitch(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFont(UITheme::font(UITheme::font_body, 16));
}

// The width adds track, gap, caption and 4 px. The caption is painted from x = 1 + 46 + 12 = 59
// and the hint is the caption's width plus 62, which leaves 3 px spare at its end.
QSize ToggleSwitch::sizeHint() const
{
    const QFontMetrics fm(font());
    return {kTrackW + 12 + fm.horizontalAdvance(text()) + 4, std::max(kTrackH + 4, fm.height() + 4)};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(1, (height() - kTrackH) / 2.0, kTrackW, kTrackH);
    const bool on = isChecked();
    p.setPen(QPen(on ? QColor(QStringLiteral("#9fd07a")) : QColor(QStringLiteral("#6a5a48")), 2));
    p.setBrush(on ? QColor(QStringLiteral("#4f7f34")) : QColor(QStringLiteral("#2a2420")));
    p.drawRoundedRect(track, kTrackH / 2.0, kTrackH / 2.0);
    // The knob is 24 - 8 = 16 px across, with 4 px of track around it. The track runs from 1 to
    // 47, so the knob starts at x = 5 when off and at 47 - 4 - 16 = 27 when on.
    const double knob = kTrackH - 8;
    const double x = on ? track.right() - 4 - knob : track.left() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(QStringLiteral("#f2ead8")) : QColor(QStringLiteral("#a4998a")));
    p.drawEllipse(QRectF(x, track.top() + 4, knob, knob));
    p.setPen(UITheme::BONE_WHITE);
    p.setFont(font());
    p.drawText(QRectF(track.right() + 12, 0, width() - track.right() - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}

// ---------------------------------------------------------------------------

FriendsPanelView::FriendsPanelView(FriendsPanelModel* model, QWidget* parent) : QFrame(parent), _model(model)
{
    setObjectName(QStringLiteral("FriendsPanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(lobby_look::panel_css(QStringLiteral("FriendsPanel")));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("FriendsLayout"));
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);

    layout->addWidget(lobby_look::plain_label(QStringLiteral("FriendsTitle"), QStringLiteral("FRIENDS"),
                                              UITheme::WARNING_AMBER.name(), 24, this, true));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("AddFriendRow"));
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    _add_input = new QLineEdit(row);
    _add_input->setObjectName(QStringLiteral("AddFriendInput"));
    _add_input->setPlaceholderText(QStringLiteral("Username"));
    _add_input->setStyleSheet(lobby_look::input_css());
    _add_button = new QPushButton(QStringLiteral("Add"), row);
    _add_button->setObjectName(QStringLiteral("AddFriendButton"));
    row_layout->addWidget(_add_input, 1);
    row_layout->addWidget(_add_button);
    layout->addWidget(row);

    _status = lobby_look::plain_label(QStringLiteral("FriendStatusLabel"), QString(), QStringLiteral("#998c73"), 14, this);
    _status->setWordWrap(true);
    _status->hide();
    layout->addWidget(_status);

    // Made without a parent; vertical_scroll() below hands it to the scroll area.
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("FriendList"));
    _list_layout = new QVBoxLayout(_list);
    _list_layout->setContentsMargins(0, 0, 0, 0);
    _list_layout->setSpacing(4);
    // This stretch keeps the rows at the top and is the one item clear_rows() leaves. It has to be
    // in place before the first render_rows() and stay last.
    _list_layout->addStretch(1);
    layout->addWidget(lobby_look::vertical_scroll(QStringLiteral("FriendListScroll"), _list, this), 1);

    connect(_add_button, &QPushButton::clicked, this, &FriendsPanelView::submit);
    connect(_add_input, &QLineEdit::returnPressed, this, &FriendsPanelView::submit);
    connect(_model, &FriendsPanelModel::rows_changed, this, &FriendsPanelView::render_rows);
    connect(_model, &FriendsPanelModel::status_changed, this, &FriendsPanelView::render);
    // The signals report later changes only, so what the model already holds is drawn once here.
    render_rows();
    render();
}

// The input is emptied only when the model returns true; otherwise the typed name stays there to
// be corrected.
void FriendsPanelView::submit()
{
    if (_model->submit_friend_request(_add_input->text()))
        _add_input->clear();
}

// Touches the status line alone; the rows are redrawn by render_rows(). While hidden, the line
// takes no room in the layout.
void FriendsPanelView::render()
{
    _status->setVisible(_model->status_visible());
    _status->setText(_model->status_text());
    _status->setStyleSheet(lobby_look::label_css(FriendsPanelModel::status_color(_model->status_kind()), 14));
}

void FriendsPanelView::render_rows()
{
    lobby_look::clear_rows(_list_layout);
    // Rows go in at 0, 1, 2 and so on, each pushing the closing stretch one place down. Adding
    // them at the end would put them below it.
    int at = 0;
    for (const FriendsPanelModel::Row& r : _model->rows()) {
        auto* row = new QWidget(_list);
        row->setObjectName(QStringLiteral("FriendRow"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 2, 4, 2);
        h->setSpacing(8);
        using Kind = FriendsPanelModel::Row::Kind;
        // An Empty row carries its message in `name` and gets neither mark nor button.
        if (r.kind == Kind::Empty) {
            auto* text = lobby_look::plain_label(QStringLiteral("FriendListEmpty"), r.name, QStringLiteral("#7a6f60"), 14, row);
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            h->addWidget(text, 1);
        } else {
            // A request is blue whether or not its sender is online; for the other rows the mark
            // is green when online and grey when not.
            const bool request = r.kind == Kind::Request;
            const QString mark_color = request ? QStringLiteral("#8cc0ff")
                                               : (r.online ? QStringLiteral("#66d966") : QStringLiteral("#5a5248"));
            auto* mark = lobby_look::plain_label(QStringLiteral("FriendMark"), r.mark, mark_color,
                                                 r.online ? 12 : 14, row);
            auto* name = new ElidedLabel(row);
            name->setObjectName(QStringLiteral("FriendName"));
            name->setText(r.name);
            name->set_color(request ? QColor(QStringLiteral("#8cc0ff")) : UITheme::BONE_WHITE);
            h->addWidget(mark);
            h->addWidget(name, 1);
            if (request || r.invite) {
                auto* button = new QPushButton(request ? _model->style().accept_label : QStringLiteral("Invite"), row);
                button->setObjectName(request ? QStringLiteral("AcceptFriendButton") : QStringLiteral("InviteFriendButton"));
                button->setStyleSheet(lobby_look::list_button_css());
                // The id is copied because `r` refers into the model's rows, which may have been
                // replaced by the time the button is pressed.
                const QString id = r.friend_id;
                FriendsPanelModel* model = _model;
                if (request)
                    connect(button, &QPushButton::clicked, model, [model, id] { model->accept(id); });
                else
                    connect(button, &QPushButton::clicked, model, [model, id] { model->invite(id); });
                h->addWidget(button);
            }
        }
        _list_layout->insertWidget(at++, row);
    }
}

// ---------------------------------------------------------------------------

InviteOverlayView::InviteOverlayView(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("InviteOverlay"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#InviteOverlay{background:rgba(18,14,11,0.97); border:3px solid #d4a54a;"
                                 " border-radius:10px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("InviteLayout"));
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    _label = lobby_look::plain_label(QStringLiteral("InviteLabel"), QString(), UITheme::BONE_WHITE.name(), 20, this);
    _label->setAlignment(Qt::AlignCenter);
    _label->setWordWrap(true);
    layout->addWidget(_label);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("InviteButtons"));
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    _accept = new QPushButton(QStringLiteral("Accept"), buttons);
    _accept->setObjectName(QStringLiteral("AcceptInviteButton"));
    _decline = new QPushButton(QStringLiteral("Decline"), buttons);
    _decline->setObjectName(QStringLiteral("DeclineInviteButton"));
    for (QPushButton* b : {_accept, _decline}) {
        UITheme::style_button_secondary(b);
        UITheme::apply_button_hover_scale(b);
        b->setMinimumSize(140, 44);
        h->addWidget(b);
    }
    layout->addWidget(buttons);
    // With the width fixed, a longer invite wraps and makes the box taller, not wider.
    setFixedWidth(460);
    hide();
}

// The text is set before place(), whose measured height depends on it. raise() then puts the
// overlay above its siblings.
void InviteOverlayView::render(const InvitePrompt& prompt)
{
    _label->setText(prompt.text);
    setVisible(prompt.shown);
    if (prompt.shown) {
        place();
        raise();
    }
}

// Fits the height to the text first, then centres: in a parent 1280 px wide the left edge is (1280
// - 460) / 2 = 410. Nothing here follows the parent's resizes, so it has to be called again after
// one.
void InviteOverlayView::place()
{
    if (QWidget* p = parentWidget()) {
        adjustSize();
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    }
}
