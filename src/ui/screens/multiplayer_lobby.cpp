/*
 * Builds the lobby's widgets once and afterwards only copies the model's public fields into them.
 * Presses go to `MultiplayerLobbyModel`, which emits `changed`, and `render()` then sets texts and
 * visibility for the whole screen. Two parts are treated apart: the room browser's rows are
 * rebuilt only when the model's version number moves, and the factions line is created when first
 * needed. The `_rendering` flag tells a switch set by the program from one flipped by the player.
 * The constructor connects everything before it opens the model, and the destructor closes the
 * model before the widgets go.
 */
#include "ui/screens/multiplayer_lobby.h"

#include "core/base/frame_tick.h"
#include "core/world.h"
#include "ui/screens/lobby_widgets.h"
#include "ui/screens/multiplayer_lobby_model.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The selector names the object, so the background applies to the screen itself and is not handed
// to each child widget.
const QString kScreenCss = QStringLiteral("#MultiplayerLobby{background:#14100d;}");
} // namespace

MultiplayerLobby::MultiplayerLobby(World* world, QWidget* parent)
    : QWidget(parent), _world(world), _model(new MultiplayerLobbyModel(world, this))
{
    setObjectName(QStringLiteral("MultiplayerLobby"));
    // A plain QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    UITheme::apply_to(this);
    // Appended to what the widget already carries, because setting a style sheet replaces the
    // former one, the theme's rules included.
    setStyleSheet(styleSheet() + kScreenCss);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 24);
    _back = new QPushButton(QStringLiteral("Back"), this);
    _back->setObjectName(QStringLiteral("BackButton"));
    UITheme::style_button_secondary(_back);
    _back->setMinimumSize(120, 44);
    root->addWidget(_back, 0, Qt::AlignLeft);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(20);
    root->addLayout(middle, 1);
    // This stretch and its twin at the end of the row keep the panels in the middle once they have
    // reached their maximum widths.
    middle->addStretch(1);

    // The centre panel: the room flow.
    auto* center = new QFrame(this);
    center->setObjectName(QStringLiteral("CenterPanel"));
    center->setAttribute(Qt::WA_StyledBackground, true);
    center->setStyleSheet(lobby_look::panel_css(QStringLiteral("CenterPanel"), 10));
    center->setMinimumWidth(480);
    center->setMaximumWidth(720);
    // The panel may grow in width up to its maximum, but never gets taller than its contents ask
    // for. It therefore shrinks and grows as `render()` hides and shows the rows inside.
    center->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* main = new QVBoxLayout(center);
    main->setContentsMargins(30, 30, 30, 30);
    main->setSpacing(14);
    auto* main_layout = new QWidget(center);
    main_layout->setObjectName(QStringLiteral("MainLayout"));
    main_layout->setStyleSheet(QStringLiteral("#MainLayout{background:transparent;}"));
    auto* col = new QVBoxLayout(main_layout);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);
    main->addWidget(main_layout);

    _status = lobby_look::plain_label(QStringLiteral("StatusLabel"), QString(), UITheme::WARNING_AMBER.name(), 40,
                                      main_layout, true);
    _status->setAlignment(Qt::AlignCenter);
    col->addWidget(_status);

    _create = new QPushButton(QStringLiteral("Create Room"), main_layout);
    _create->setObjectName(QStringLiteral("CreateButton"));
    _or = lobby_look::plain_label(QStringLiteral("OrLabel"), QStringLiteral("— or —"), UITheme::TEXT_SECONDARY.name(), 16, main_layout);
    _or->setAlignment(Qt::AlignCenter);
    _join_row = new QWidget(main_layout);
    _join_row->setObjectName(QStringLiteral("JoinContainer"));
    auto* join_h = new QHBoxLayout(_join_row);
    join_h->setContentsMargins(0, 0, 0, 0);
    _code = new QLineEdit(_join_row);
    _code->setObjectName(QStringLiteral("CodeInput"));
    _code->setPlaceholderText(QStringLiteral("Room code"));
    _code->setStyleSheet(lobby_look::input_css());
    _code->setMinimumHeight(44);
    _join = new QPushButton(QStringLiteral("Join"), _join_row);
    _join->setObjectName(QStringLiteral("JoinButton"));
    join_h->addWidget(_code, 1);
    join_h->addWidget(_join);
    _find = new QPushButton(QStringLiteral("Find Match"), main_layout);
    _find->setObjectName(QStringLiteral("FindMatchButton"));
    _public = new ToggleSwitch(QStringLiteral("Public room"), main_layout);
    _public->setObjectName(QStringLiteral("PublicToggle"));
    _room_code = lobby_look::plain_label(QStringLiteral("RoomCodeLabel"), QString(), UITheme::BONE_WHITE.name(), 56,
                                         main_layout, true);
    _room_code->setAlignment(Qt::AlignCenter);
    // Lets the player mark the code with the mouse and copy it for a friend.
    _room_code->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The player line and, once first needed, the factions line after it.
    auto* players_box = new QWidget(main_layout);
    players_box->setObjectName(QStringLiteral("PlayersBox"));
    // Kept as a member because `render()` later inserts the factions line into this layout. The
    // box keeps both lines together as one entry of the main column.
    _players_box = new QVBoxLayout(players_box);
    _players_box->setContentsMargins(0, 0, 0, 0);
    _players_box->setSpacing(8);
    _players = lobby_look::plain_label(QStringLiteral("PlayersLabel"), QString(), UITheme::BONE_WHITE.name(), 18, players_box);
    _players->setAlignment(Qt::AlignCenter);
    _players->setWordWrap(true);
    _players_box->addWidget(_players);

    _ready = new QPushButton(QStringLiteral("Ready"), main_layout);
    _ready->setObjectName(QStringLiteral("ReadyButton"));
    _error = lobby_look::plain_label(QStringLiteral("ErrorLabel"), QString(), QStringLiteral("#d95959"), 16, main_layout);
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);

    // The widgets for choosing a room and those for waiting in one share this column. A hidden
    // widget takes no room in a layout, so switching the view needs only `setVisible()`. The order
    // here is the order from top to bottom. The list type is spelled out because the pointers have
    // different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{_create, _or, _join_row, _find, _room_code, players_box, _ready,
                                                      _public, _error})
        col->addWidget(w);
    col->setAlignment(_public, Qt::AlignHCenter);
    for (QPushButton* b : {_create, _ready, _find})
        UITheme::style_button_primary(b);
    UITheme::style_button_secondary(_join);
    for (QPushButton* b : {_create, _ready, _find, _join, _back})
        UITheme::apply_button_hover_scale(b);
    for (QPushButton* b : {_create, _ready, _find})
        b->setMinimumHeight(54);
    _join->setMinimumSize(110, 44);
    // The factors 3, 2 and 1 for the centre, the browser and the friends share out the spare
    // width, within each panel's minimum and maximum. A hidden panel leaves its share to the
    // others.
    middle->addWidget(center, 3, Qt::AlignVCenter);

    // The room browser.
    _browser = new QFrame(this);
    _browser->setObjectName(QStringLiteral("MatchListPanel"));
    _browser->setAttribute(Qt::WA_StyledBackground, true);
    _browser->setStyleSheet(lobby_look::panel_css(QStringLiteral("MatchListPanel")));
    _browser->setMinimumWidth(380);
    _browser->setMaximumWidth(560);
    _browser->setMinimumHeight(460);
    _browser->setMaximumHeight(760);
    auto* browser_layout = new QVBoxLayout(_browser);
    browser_layout->setObjectName(QStringLiteral("MatchListLayout"));
    browser_layout->setContentsMargins(12, 12, 12, 12);
    browser_layout->addWidget(lobby_look::plain_label(QStringLiteral("MatchListTitle"), QStringLiteral("OPEN GAMES"),
                                                      UITheme::WARNING_AMBER.name(), 24, _browser, true));
    _match_list = new QWidget;
    _match_list->setObjectName(QStringLiteral("MatchList"));
    _match_list_layout = new QVBoxLayout(_match_list);
    _match_list_layout->setContentsMargins(0, 0, 0, 0);
    _match_list_layout->setSpacing(6);
    // The stretch takes the height left over, so a short list sits at the top and is not spread
    // over the panel.
    _match_list_layout->addStretch(1);
    browser_layout->addWidget(lobby_look::vertical_scroll(QStringLiteral("MatchListScroll"), _match_list, _browser), 1);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), _browser);
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    UITheme::style_button_tertiary(refresh);
    UITheme::apply_button_hover_scale(refresh);
    browser_layout->addWidget(refresh);
    middle->addWidget(_browser, 2, Qt::AlignVCenter);

    _friends = new FriendsPanelView(_model->friends(), this);
    _friends->setMinimumWidth(280);
    _friends->setMaximumWidth(380);
    _friends->setMinimumHeight(460);
    _friends->setMaximumHeight(760);
    UITheme::style_button_secondary(_friends->add_button());
    UITheme::apply_button_hover_scale(_friends->add_button());
    middle->addWidget(_friends, 1, Qt::AlignVCenter);
    middle->addStretch(1);

    _invite = new InviteOverlayView(this);

    MultiplayerLobbyModel* m = _model;
    connect(_create, &QPushButton::clicked, m, &MultiplayerLobbyModel::create_pressed);
    // Button and Return key go the same way. The text is passed as typed, since the model trims
    // it, turns it to upper case and rejects an empty code.
    connect(_join, &QPushButton::clicked, this, [this] { _model->submit_join_code(_code->text()); });
    connect(_code, &QLineEdit::returnPressed, this, [this] { _model->submit_join_code(_code->text()); });
    connect(_ready, &QPushButton::clicked, m, &MultiplayerLobbyModel::ready_pressed);
    connect(_back, &QPushButton::clicked, m, &MultiplayerLobbyModel::back_pressed);
    connect(_find, &QPushButton::clicked, m, &MultiplayerLobbyModel::find_match_pressed);
    connect(refresh, &QPushButton::clicked, m, &MultiplayerLobbyModel::refresh_matches_pressed);
    // Only the player's own switching is sent; the server's answer sets it silently.
    connect(_public, &QCheckBox::toggled, this, [this](bool on) {
        if (!_rendering)
            _model->public_toggled(on);
    });
    connect(_invite->accept_button(), &QPushButton::clicked, m, &MultiplayerLobbyModel::accept_invite);
    connect(_invite->decline_button(), &QPushButton::clicked, m, &MultiplayerLobbyModel::decline_invite);
    // Every change leads to a full `render()`, so a new field in the model needs a line there and
    // no signal of its own.
    connect(m, &MultiplayerLobbyModel::changed, this, &MultiplayerLobby::render);
    connect(m, &MultiplayerLobbyModel::scene_requested, this, &MultiplayerLobby::scene_requested);
    // The frame tick is the model's only source of elapsed time for `advance()`, which moves the
    // friends panel and the periodic room list request.
    connect(world->frames, &FrameTick::frame, m, &MultiplayerLobbyModel::advance);

    // Must stay after the connections: `open()` may join a waiting room code at once, and signals
    // emitted earlier would reach nobody. The widgets also have to exist by now, because `changed`
    // runs `render()` directly.
    _model->open();
    render();
}

// The model is a child and is freed only later, by the base class. Closing it here cuts the
// network events first, so none of them can ask for a redraw of a screen that is being taken down.
// The model's own destructor closes again and then finds no connections left.
MultiplayerLobby::~MultiplayerLobby() { _model->close(); }

void MultiplayerLobby::render()
{
    // `setChecked()` emits `toggled` when the value differs. Suppose the server reports "public"
    // while the switch is off: the call below turns it on, `toggled(true)` fires, and the handler
    // sees this flag and sends nothing. Without it the server's answer would go back to the server
    // as a new request.
    _rendering = true;
    const MultiplayerLobbyModel& m = *_model;
    _status->setText(m.status);
    // The casts give the list one element type, which a range-for over a braced list needs. These
    // four widgets and the room code are never visible together, as both depend on `room_view`.
    for (QWidget* w : {static_cast<QWidget*>(_create), static_cast<QWidget*>(_or), _join_row, static_cast<QWidget*>(_find)})
        w->setVisible(!m.room_view);
    _public->setVisible(m.public_visible);
    _public->setChecked(m.public_on);
    _room_code->setVisible(m.room_view);
    _room_code->setText(m.room_code);
    _players->setVisible(m.players_visible);
    _players->setText(m.players_line);
    // Created at most once and kept from then on; later calls only change its text and visibility.
    // Before that the pointer is null, hence the separate check below.
    if (m.factions_made && !_factions) {
        _factions = new QLabel(_players->parentWidget());
        _factions->setObjectName(QStringLiteral("FactionsBanner"));
        _factions->setTextFormat(Qt::PlainText);
        _factions->setAlignment(Qt::AlignCenter);
        _factions->setWordWrap(true);
        // Amber on a near-black outline, as the ticker's title.
        _factions->setStyleSheet(QStringLiteral("color:rgb(245,199,107); font-size:17px; background:rgba(13,10,10,0.85);"
                                                " border:2px solid rgba(13,10,10,0.85); border-radius:4px; padding:4px;"));
        // Placed by the player line's index, so it stays directly under it even if something is
        // later added above.
        _players_box->insertWidget(_players_box->indexOf(_players) + 1, _factions);
    }
    if (_factions) {
        _factions->setVisible(m.factions_visible);
        _factions->setText(m.factions_line);
    }
    _ready->setVisible(m.ready_visible);
    _ready->setEnabled(m.ready_enabled);
    _ready->setText(m.ready_text);
    _error->setVisible(m.error_visible);
    _error->setText(m.error_text);
    _browser->setVisible(m.browser_visible);
    _friends->setVisible(m.friends_visible);
    _invite->render(m.invite);
    render_browser();
    _rendering = false;
}

void MultiplayerLobby::render_browser()
{
    // `render()` runs for every change, also for those that have nothing to do with rooms.
    // Comparing versions spares the rows from being destroyed and rebuilt each time, which would
    // also take a button away from under the pointer. Code that alters `browser_entries` must
    // therefore count `browser_version` up, or the change stays unseen.
    if (_shown_browser_version == _model->browser_version)
        return;
    _shown_browser_version = _model->browser_version;
    lobby_look::clear_rows(_match_list_layout);
    int at = 0;
    using Kind = MultiplayerLobbyModel::RoomEntry::Kind;
    for (const MultiplayerLobbyModel::RoomEntry& e : _model->browser_entries) {
        QWidget* w = nullptr;
        // A copy for the lambdas below: the entry belongs to a list that the next server answer
        // replaces, while the button may still be pressed.
        const QString code = e.code;
        if (e.kind == Kind::Text) {
            auto* l = lobby_look::plain_label(QStringLiteral("MatchListText"), e.text,
                                              e.dim ? QStringLiteral("#7a6f60") : UITheme::BONE_WHITE.name(), 16, _match_list);
            l->setAlignment(Qt::AlignCenter);
            w = l;
        } else if (e.kind == Kind::QuickJoin) {
            auto* b = new QPushButton(e.text, _match_list);
            b->setObjectName(QStringLiteral("QuickJoinButton"));
            b->setStyleSheet(QStringLiteral(
                "QPushButton{background:#1a331a; color:#b2ffa6; border:2px solid #4cb240; border-radius:6px;"
                " padding:8px; font-size:17px; font-weight:bold;}"
                "QPushButton:hover{background:#264c1f; border-color:#66d94c;}"));
            // Joining hides the browser but does not itself raise the version, so the redraw it
            // causes does not clear the row whose click is still being handled.
            connect(b, &QPushButton::clicked, _model, [this, code] { _model->join_room_from_list(code); });
            w = b;
        } else {
            // What is left is a room: mode letter, creator, rating, player count and its own Join
            // button.
            auto* row = new QWidget(_match_list);
            row->setObjectName(QStringLiteral("MatchRow"));
            row->setAttribute(Qt::WA_StyledBackground, true);
            row->setStyleSheet(QStringLiteral("#MatchRow{background:rgba(40,33,27,0.8); border-radius:4px;}"));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(8, 4, 8, 4);
            auto* mode = lobby_look::plain_label(QStringLiteral("MatchMode"), e.mode_letter, UITheme::WARNING_AMBER.name(), 18, row);
            mode->setToolTip(e.mode_tooltip);
            // The name gets all the spare width of the row, so the other columns stay as narrow as
            // their contents.
            auto* name = new ElidedLabel(row);
            name->setObjectName(QStringLiteral("MatchCreator"));
            name->setText(e.creator_name);
            auto* mmr = lobby_look::plain_label(QStringLiteral("MatchRating"), QString::number(e.creator_mmr),
                                                UITheme::TEXT_SECONDARY.name(), 15, row);
            mmr->setToolTip(QStringLiteral("Creator's MMR"));
            auto* count = lobby_look::plain_label(QStringLiteral("MatchCount"), e.count_text, UITheme::BONE_WHITE.name(), 15, row);
            auto* join = new QPushButton(QStringLiteral("Join"), row);
            join->setObjectName(QStringLiteral("MatchJoinButton"));
            join->setStyleSheet(lobby_look::list_button_css());
            connect(join, &QPushButton::clicked, _model, [this, code] { _model->join_room_from_list(code); });
            h->addWidget(mode);
            h->addWidget(name, 1);
            h->addWidget(mmr);
            h->addWidget(count);
            h->addWidget(join);
            w = row;
        }
        // Counting up from 0 keeps the model's order and puts the rows ahead of whatever the
        // layout still holds.
        _match_list_layout->insertWidget(at++, w);
    }
}

void MultiplayerLobby::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only an overlay that is showing has to follow the new size at once.
    if (_invite->isVisible())
        _invite->place();
}
