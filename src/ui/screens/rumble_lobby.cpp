/*
 * Builds the lobby screen as Qt widgets and keeps them in step with a RumbleLobbyModel that it
 * owns as a child object. Button clicks go straight to slots of the model, and the model answers
 * with signals that make the screen read its public state again, so no lobby rule is decided here.
 * World's frame signal drives both the model and the scrolling band. The constructor's order
 * matters: widgets first, then connections, then the model's open(), which already emits those
 * signals. The background picture is fetched by group and id and asked for again when the database
 * reports that key ready.
 */
#include "ui/screens/rumble_lobby.h"

#include "core/base/frame_tick.h"
#include "core/cards/database.h"
#include "core/world.h"
#include "services/card_art.h"
#include "ui/screens/lobby_widgets.h"
#include "ui/screens/rumble_lobby_model.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kBackgroundGroup = QStringLiteral("backgrounds");
const QString kBackgroundId = QStringLiteral("background_lobby");

// One contestant tile: the badge, the name, the slot number.
QWidget* make_tile(const RumbleLobbyModel::Tile& t, QWidget* parent)
{
    using Kind = RumbleLobbyModel::Tile::Kind;
    auto* tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("SlotTile"));
    tile->setAttribute(Qt::WA_StyledBackground, true);
    tile->setMinimumHeight(96);
    tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Ai and Empty tiles share the darker look; an empty one differs just in its name colour, set
    // further down.
    const bool human = t.kind == Kind::Human;
    // The #SlotTile selector confines the border and background to the tile itself; without it the
    // labels inside would inherit them.
    tile->setStyleSheet(QStringLiteral("#SlotTile{background:%1; border:1px solid %2; border-radius:6px;}")
                            .arg(human ? QStringLiteral("rgba(60,36,20,0.85)") : QStringLiteral("rgba(28,24,20,0.85)"),
                                 human ? QStringLiteral("#b06a3a") : QStringLiteral("#3a2e22")));
    auto* h = new QHBoxLayout(tile);
    h->setContentsMargins(14, 8, 16, 8);
    h->setSpacing(14);
    auto* badge = new QLabel(t.badge, tile);
    badge->setObjectName(QStringLiteral("SlotBadge"));
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(56, 56);
    badge->setStyleSheet(lobby_look::label_css(human ? QStringLiteral("#1a0a04") : QStringLiteral("#c8c0b4"), 26, true) +
                         (human ? QStringLiteral("background:#e07a3a; border-radius:4px;")
                                : QStringLiteral("background:#1e1a16; border:2px solid #5a4a3a; border-radius:4px;")));
    auto* name = new ElidedLabel(tile);
    name->setObjectName(QStringLiteral("SlotName"));
    name->set_draw_font(UITheme::font(UITheme::font_display, 28));
    name->setText(t.name);
    QColor name_color = human ? QColor(QStringLiteral("#fff2dd")) : QColor(QStringLiteral("#d8c8a8"));
    if (t.kind == Kind::Empty) {
        name_color = QColor(QStringLiteral("#8a7f70"));
        name_color.setAlphaF(0.6f);
    }
    name->set_color(name_color);
    auto* number = lobby_look::plain_label(QStringLiteral("SlotNumber"), t.number, QStringLiteral("#e07a3a"), 36, tile, true);
    h->addWidget(badge);
    // The stretch of 1 gives the name the spare width, which pushes the number to the right edge.
    h->addWidget(name, 1);
    h->addWidget(number);
    return tile;
}
} // namespace

// ---------------------------------------------------------------------------

FactionsTicker::FactionsTicker(World* world, RumbleLobbyModel* model, QWidget* parent)
    : QWidget(parent), _world(world), _model(model), _font(UITheme::font(UITheme::font_display, TEXT_PX))
{
    setObjectName(QStringLiteral("FactionsBanner"));
    setFixedHeight(BAND_HEIGHT);
    // Clicks over the band pass through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Stays hidden until refresh() finds that the model has a text to show.
    hide();
    connect(world->frames, &FrameTick::frame, this, &FactionsTicker::on_frame);
}

// Restarts the band from its right edge. Runs on each ticker_changed and once more at the end of
// the lobby's constructor.
void FactionsTicker::refresh()
{
    // A zero loop distance stops on_frame() from scrolling until measure() has run for the new
    // text.
    _loop = 0.0;
    if (!_model->ticker_visible()) {
        hide();
        return;
    }
    show();
    _x = width();
    // Marks the start position as provisional: until the first scroll step, a resize may still
    // move it.
    _unmoved = true;
    update();
    // The loop distance is taken once the text has been laid out.
    _world->frames->defer(this, [this] { measure(); });
}

// The model's runs hold the same line twice with a gap between, so half of the total width is the
// distance after which the text wraps. Runs adding up to 2400 pixels give a loop of 1200.
void FactionsTicker::measure()
{
    const QFontMetricsF fm(_font);
    double w = 0.0;
    for (const RumbleLobbyModel::TickerRun& r : _model->ticker())
        w += fm.horizontalAdvance(r.text);
    _loop = w / 2.0;
}

// A hidden or unmeasured band keeps its position, so no time is made up when it appears.
void FactionsTicker::on_frame(double delta)
{
    if (!isVisible() || _loop <= 0.0)
        return;
    _x = RumbleLobbyModel::advance_ticker(_x, delta, _loop);
    _unmoved = false;
    update();
}

void FactionsTicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A band laid out before it had its width starts at its right edge now.
    if (_unmoved)
        _x = width();
}

void FactionsTicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
    QColor hair(QStringLiteral("#e07a3a"));
    hair.setAlphaF(0.5f);
    p.fillRect(QRect(0, 0, width(), 1), hair);
    p.fillRect(QRect(0, height() - 1, width(), 1), hair);
    p.setFont(_font);
    const QFontMetricsF fm(_font);
    // drawText() with a point takes the baseline, not the top, so the ascent is added to put the
    // top of the text at TEXT_TOP.
    const double baseline = TEXT_TOP + fm.ascent();
    double x = _x;
    for (const RumbleLobbyModel::TickerRun& r : _model->ticker()) {
        const double w = fm.horizontalAdvance(r.text);
        // Runs wholly outside the band are skipped but still advance x. In a band 800 wide, a run
        // at -300 that is 200 wide ends at -100 and isn't drawn; the next one starts at -100.
        if (x + w >= 0 && x <= width()) {
            p.setPen(QColor(r.color));
            p.drawText(QPointF(x, baseline), r.text);
        }
        x += w;
        // Runs are laid out left to right, so everything after this one lies beyond the right edge
        // too.
        if (x > width())
            break;
    }
}

// ---------------------------------------------------------------------------

LobbyBackground::LobbyBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LobbyBgOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void LobbyBackground::set_image(const QImage& image)
{
    _image = image;
    update();
}

void LobbyBackground::paintEvent(QPaintEvent*)
{
    // Nothing is painted until a picture has been set, which leaves the lobby's plain background
    // colour visible.
    if (_image.isNull())
        return;
    QPainter p(this);
    p.setOpacity(0.5);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Cover the screen, keeping the picture's proportions; the excess is cut.
    const QSizeF img = _image.size();
    // The larger ratio fills both directions. A 1000x1000 picture on a 1920x1080 screen gives 1.92
    // and 1.08, so k is 1.92, the visible part is 1000x562.5, and the source starts 218.75 down,
    // cutting equally at top and bottom.
    const double k = std::max(width() / img.width(), height() / img.height());
    const QSizeF shown(width() / k, height() / k);
    const QRectF source((img.width() - shown.width()) / 2, (img.height() - shown.height()) / 2, shown.width(),
                        shown.height());
    p.drawImage(QRectF(rect()), _image, source);
}

// ---------------------------------------------------------------------------

RumbleLobby::RumbleLobby(World* world, QWidget* parent)
    : QWidget(parent), _world(world), _model(new RumbleLobbyModel(world, this))
{
    setObjectName(QStringLiteral("RumbleLobby"));
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute makes it
    // do so.
    setAttribute(Qt::WA_StyledBackground, true);
    UITheme::apply_to(this);
    // setStyleSheet() replaces the whole sheet, so the rule is appended to the text already there.
    setStyleSheet(styleSheet() + QStringLiteral("#RumbleLobby{background:#14100d;}"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(28, 10, 28, 10);
    outer->setSpacing(20);
    // Together with the stretch added last, this centres the content; the middle column takes four
    // shares of the spare width to each stretch's one, within its own minimum and maximum.
    outer->addStretch(1);

    auto* vbox_widget = new QWidget(this);
    vbox_widget->setObjectName(QStringLiteral("VBox"));
    vbox_widget->setMinimumWidth(860);
    vbox_widget->setMaximumWidth(1500);
    auto* vbox = new QVBoxLayout(vbox_widget);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(8);
    auto* title = lobby_look::plain_label(QStringLiteral("Title"), QStringLiteral("RUMBLE"), UITheme::BONE_WHITE.name(), 52,
                                          vbox_widget, true);
    title->setAlignment(Qt::AlignCenter);
    vbox->addWidget(title);

    auto* panel = new QFrame(vbox_widget);
    panel->setObjectName(QStringLiteral("SlotsPanel"));
    UITheme::apply_panel_style(panel, UITheme::make_panel_style());
    auto* panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(16, 12, 16, 12);
    _slots = new QWidget(panel);
    _slots->setObjectName(QStringLiteral("SlotsVBox"));
    _slots_grid = new QGridLayout(_slots);
    _slots_grid->setContentsMargins(0, 0, 0, 0);
    _slots_grid->setHorizontalSpacing(14);
    _slots_grid->setVerticalSpacing(6);
    panel_layout->addWidget(_slots);
    vbox->addWidget(panel);

    auto* buttons = new QWidget(vbox_widget);
    buttons->setObjectName(QStringLiteral("ButtonRow"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    _start = new QPushButton(QStringLiteral("Start"), buttons);
    _start->setObjectName(QStringLiteral("StartButton"));
    auto* back = new QPushButton(QStringLiteral("Back"), buttons);
    back->setObjectName(QStringLiteral("BackButton"));
    _invite_button = new QPushButton(QStringLiteral("Invite Friend"), buttons);
    _invite_button->setObjectName(QStringLiteral("InviteButton"));
    UITheme::style_button_primary(_start);
    UITheme::style_button_secondary(back);
    UITheme::style_button_secondary(_invite_button);
    _start->setMinimumSize(220, 56);
    back->setMinimumSize(140, 50);
    _invite_button->setMinimumSize(180, 50);
    row->addStretch(1);
    row->addWidget(back);
    row->addWidget(_start);
    row->addWidget(_invite_button);
    row->addStretch(1);
    vbox->addWidget(buttons);

    _status = lobby_look::plain_label(QStringLiteral("StatusLabel"), QString(), UITheme::BONE_WHITE.name(), 18, vbox_widget);
    _status->setAlignment(Qt::AlignCenter);
    _status->setMinimumHeight(24);
    vbox->addWidget(_status);
    _ticker = new FactionsTicker(world, _model, vbox_widget);
    vbox->insertWidget(vbox->indexOf(_status) + 1, _ticker);
    vbox->setAlignment(Qt::AlignVCenter);
    outer->addWidget(vbox_widget, 4);

    _friends = new FriendsPanelView(_model->friends(), this);
    _friends->setFixedWidth(320);
    UITheme::style_button_tertiary(_friends->add_button());
    outer->addWidget(_friends);
    outer->addStretch(1);

    for (QPushButton* b : {_start, back, _invite_button, _friends->add_button()})
        UITheme::apply_button_hover_scale(b);

    // The overlay is in no layout. It is positioned by its own place(), which resizeEvent() calls
    // while it is visible.
    _invite = new InviteOverlayView(this);

    connect(_start, &QPushButton::clicked, _model, &RumbleLobbyModel::start_pressed);
    connect(back, &QPushButton::clicked, _model, &RumbleLobbyModel::back_pressed);
    connect(_invite_button, &QPushButton::clicked, _model, &RumbleLobbyModel::invite_pressed);
    connect(_invite->accept_button(), &QPushButton::clicked, _model, &RumbleLobbyModel::accept_invite);
    connect(_invite->decline_button(), &QPushButton::clicked, _model, &RumbleLobbyModel::decline_invite);
    // Any change in the model's public state leads to a full render(), so new state needs no
    // signal of its own.
    connect(_model, &RumbleLobbyModel::changed, this, &RumbleLobby::render);
    connect(_model, &RumbleLobbyModel::slots_changed, this, &RumbleLobby::render_slots);
    connect(_model, &RumbleLobbyModel::ticker_changed, _ticker, &FactionsTicker::refresh);
    connect(_model, &RumbleLobbyModel::scene_requested, this, &RumbleLobby::scene_requested);
    connect(world->frames, &FrameTick::frame, _model, &RumbleLobbyModel::advance);

    // open() emits slots_changed, ticker_changed and changed before it returns, so the widgets
    // those handlers touch must exist by now. Find Match doesn't yet, which is why render() tests
    // _find.
    _model->open();

    // Find Match exists only for a player with an identity, judged at opening.
    if (_model->has_identity) {
        _find = new QPushButton(QStringLiteral("Find Match"), buttons);
        _find->setObjectName(QStringLiteral("FindMatchButton"));
        _find->setMinimumSize(180, 50);
        _find->setStyleSheet(QStringLiteral(
            "QPushButton{background:#13302e; color:#bff2ea; border:2px solid #2f8a80; border-radius:6px;"
            " font-size:18px; padding:6px 14px;}"
            "QPushButton:hover{background:#1a4541; border-color:#5ad8c8;}"
            "QPushButton:disabled{color:#6a8a86; border-color:#24524c;}"));
        row->insertWidget(row->indexOf(_invite_button) + 1, _find);
        connect(_find, &QPushButton::clicked, _model, &RumbleLobbyModel::find_match_pressed);
    }

    _background = new LobbyBackground(this);
    // Puts the picture at the bottom of the sibling stack, or it would be painted over the tiles
    // and buttons.
    _background->lower();
    apply_lobby_background();
    // The picture may become available after the lobby has opened. Passing this as context ends
    // the connection when the lobby is destroyed.
    connect(world->database, &Database::decorative_art_ready, this, [this](const QString& key) {
        if (key == kBackgroundGroup + QLatin1Char('/') + kBackgroundId)
            apply_lobby_background();
    });

    render_slots();
    _ticker->refresh();
    // Needed although open() has already caused a render: _find was created afterwards and has no
    // state from the model yet.
    render();
}

// The model is a child and is destroyed after this body, so it can still be closed here, while the
// widgets its signals reach are alive.
RumbleLobby::~RumbleLobby() { _model->close(); }

void RumbleLobby::apply_lobby_background()
{
    auto* art = qobject_cast<CardArt*>(_world->find(QStringLiteral("CardArt")));
    // With no CardArt or no picture yet, whatever is shown stays; the ready signal brings another
    // try.
    if (!art)
        return;
    const QImage image = art->get_decorative_texture(kBackgroundGroup, kBackgroundId);
    if (image.isNull())
        return;
    _background->set_image(image);
}

void RumbleLobby::render_slots()
{
    // takeAt() hands over the layout item but doesn't delete its widget, so both are deleted here;
    // otherwise old tiles would remain visible under the new ones.
    while (QLayoutItem* item = _slots_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<RumbleLobbyModel::Tile> tiles = _model->tiles();
    // Two columns: slots 01 to 04 on the left, 05 to 08 on the right.
    const int per_column = (int(tiles.size()) + 1) / 2;
    for (int i = 0; i < tiles.size(); ++i)
        _slots_grid->addWidget(make_tile(tiles.at(i), _slots), i % per_column, i / per_column);
}

// Copies the model's whole state to the widgets, whichever part changed, so it can be called at
// any time after construction.
void RumbleLobby::render()
{
    const RumbleLobbyModel& m = *_model;
    _status->setText(m.status);
    _start->setEnabled(m.start_enabled);
    _invite_button->setVisible(m.has_identity);
    _invite_button->setText(m.invite_text);
    _invite_button->setEnabled(m.invite_enabled);
    if (_find) {
        _find->setText(m.find_text);
        _find->setEnabled(m.find_enabled);
    }
    _friends->setVisible(m.friends_visible);
    _invite->render(m.invite);
}

void RumbleLobby::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The background is outside the layout as well and has to follow the window's size by hand.
    _background->setGeometry(rect());
    if (_invite->isVisible())
        _invite->place();
}
