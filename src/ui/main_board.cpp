/*
 * Builds the match screen and acts as the presenter of the `GameManager` it creates. Input goes
 * one way, from buttons, keys and the discover overlay to the manager; what shows comes back
 * through `hud_changed`, which copies the manager's `hud` onto labels and buttons, and through the
 * effect methods. Those find a card's widget with `view_for`, turn its place into board
 * coordinates and draw on a layer that covers the board exactly, so the coordinates agree. The
 * manager must exist before `build` and is deleted before the views.
 */
#include "ui/main_board.h"

#include "ui/combat_log.h"
#include "ui/combat_view.h"
#include "ui/standings_overlay.h"
#include "ui/victory_screen.h"
#include "ui/standings_panel.h"

#include "core/auras.h"
#include "core/game_manager.h"
#include "core/minion_card.h"
#include "core/spell_card.h"
#include "core/world.h"
#include "core/zone.h"
#include "ui/card_tooltip.h"
#include "ui/discover_overlay.h"
#include "ui/effects_kit.h"
#include "ui/minion_card_view.h"
#include "ui/zone_view.h"

#include <QGraphicsColorizeEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Channels run from 0 to 1 and are cut to whole numbers up to 255, while alpha stays a fraction:
// (1.0, 0.15, 0.1, 1.0) becomes "rgba(255,38,25,1.00)".
QString rgba(double r, double g, double b, double a)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(int(std::clamp(r, 0.0, 1.0) * 255))
        .arg(int(std::clamp(g, 0.0, 1.0) * 255))
        .arg(int(std::clamp(b, 0.0, 1.0) * 255))
        .arg(a, 0, 'f', 2);
}

// Plain text, so a caption holding angle brackets shows them as they are instead of being read as
// markup.
QLabel* make_label(const QString& name, const QString& css, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(css);
    return l;
}

// Returns the row and hands back two more pointers: the caption, whose text `hud_changed` sets,
// and the layout the zone views go into. Both out parameters are written without a check and must
// not be null.
QWidget* zone_row(const QString& name, QLabel** caption, QWidget* parent, QHBoxLayout** content_layout)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(8, 2, 8, 2);
    v->setSpacing(2);
    auto* content = new QWidget(row);
    content->setObjectName(QStringLiteral("ZoneContent"));
    auto* cv = new QVBoxLayout(content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    *caption = make_label(QStringLiteral("ZoneLabel"),
                          QStringLiteral("color:#9a8a74; font-size:13px; letter-spacing:2px; background:transparent;"), content);
    (*caption)->setAlignment(Qt::AlignCenter);
    cv->addWidget(*caption);
    auto* holder = new QWidget(content);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    // The stretch goes to the holder, so the caption keeps its natural height and the cards take
    // the rest.
    cv->addWidget(holder, 1);
    v->addWidget(content, 1);
    *content_layout = h;
    return row;
}

// Shared by the four action buttons at first; `style_fight_button` later replaces the sheet of the
// fight button with its own.
const QString BUTTON_CSS = QStringLiteral(
    "QPushButton{background:rgba(18,34,40,0.92); color:#bfe8f0; border:2px solid rgba(102,204,230,0.75);"
    " border-radius:6px; padding:8px 16px; font-size:17px; font-weight:bold;}"
    "QPushButton:hover{background:rgba(28,52,60,0.95); border-color:#8fe6ff;}"
    "QPushButton:disabled{background:rgba(26,26,26,0.5); color:#6a625a; border-color:rgba(64,56,51,0.4);}");

const QString SMALL_BUTTON_CSS = QStringLiteral(
    "QPushButton{background:rgba(40,32,26,0.9); color:#c9bfae; border:1px solid #5a4a3a; border-radius:4px;"
    " padding:4px 8px; font-size:12px;}"
    "QPushButton:hover{border-color:#b06a3a;}");

} // namespace

MainBoard::MainBoard(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("main_board"));
    setFocusPolicy(Qt::StrongFocus);
    // Made before `build`, which hands the manager's zones to the views and connects the buttons
    // to its slots.
    _gm = new GameManager(world, this);
    _gm->set_presenter(this);
    build();
    // The fight's lunges, hits, deaths and result cards.
    _combat_view = new CombatView(this, this);
    _gm->set_combat_presenter(_combat_view);
    connect(_gm, &GameManager::menu_requested, this, &MainBoard::menu_requested);
}

MainBoard::~MainBoard()
{
    // The controller goes first: its cards and zones must not outlive the
    // presenter they talk to, and the views must not outlive the cards.
    if (_gm) {
        _gm->set_presenter(nullptr);
        _gm->set_combat_presenter(nullptr);
        GameManager* gm = _gm;
        // Nulled before the delete: `hud_changed` and `keyPressEvent` test `_gm`, so they leave
        // the manager alone if they are reached while it is being torn down.
        _gm = nullptr;
        delete gm;
    }
    // Deleted by hand while the layer it was given still exists; the layer is a child widget and
    // goes later, in the base class's destructor.
    delete _effects;
    _effects = nullptr;
}

void MainBoard::open_match()
{
    // The match is opened first, so the refresh that follows reads the texts of the new match.
    _gm->open_match();
    hud_changed();
}

void MainBoard::build()
{
    // Everything laid out hangs under `_root`, while the effects layer, the tooltip and the prompt
    // are children of the board itself. A screen shake moves `_root` alone and leaves those in
    // place.
    _root = new QWidget(this);
    _root->setObjectName(QStringLiteral("MainHorizontalLayout"));
    auto* main = new QHBoxLayout(_root);
    main->setContentsMargins(6, 6, 6, 6);
    main->setSpacing(6);

    auto* play = new QWidget(_root);
    play->setObjectName(QStringLiteral("PlayArea"));
    auto* pv = new QVBoxLayout(play);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(2);

    QHBoxLayout* top_content = nullptr;
    QHBoxLayout* mid_content = nullptr;
    QHBoxLayout* bottom_content = nullptr;
    QWidget* top = zone_row(QStringLiteral("TopRow"), &_top_label, play, &top_content);
    QWidget* mid = zone_row(QStringLiteral("MidRow"), &_board_label, play, &mid_content);
    _hand_row = zone_row(QStringLiteral("BottomRow"), &_hand_label, play, &bottom_content);

    _shop = new ZoneView(_gm->shop_container, _gm, top);
    // Shares the top row with the shop; `hud_changed` shows one and hides the other.
    _opponent = new ZoneView(_gm->opponent_board, _gm, top);
    _opponent->hide();
    top_content->addWidget(_shop);
    top_content->addWidget(_opponent);
    _board = new ZoneView(_gm->player_board, _gm, mid);
    mid_content->addWidget(_board);
    _hand = new ZoneView(_gm->hand_area, _gm, _hand_row);
    bottom_content->addWidget(_hand);
    // Equal stretch gives the three rows equal shares of the height. When the hand's row is
    // hidden, the layout divides its share between the other two.
    pv->addWidget(top, 1);
    pv->addWidget(mid, 1);
    pv->addWidget(_hand_row, 1);
    main->addWidget(play, 1);

    // The right bar: economy, actions, sell zone.
    auto* bar = new QFrame(_root);
    bar->setObjectName(QStringLiteral("RightBar"));
    // The bar keeps this width at any window size; the play area has the only stretch in the main
    // layout and takes what remains.
    bar->setFixedWidth(250);
    bar->setStyleSheet(QStringLiteral("#RightBar{background:rgba(16,12,10,0.82); border-left:1px solid #3a2a1c;}"));
    auto* bl = new QVBoxLayout(bar);
    bl->setContentsMargins(10, 10, 10, 10);
    auto* bar_layout = new QWidget(bar);
    bar_layout->setObjectName(QStringLiteral("BarLayout"));
    auto* bv = new QVBoxLayout(bar_layout);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(10);
    bl->addWidget(bar_layout);

    auto* econ = new QFrame(bar_layout);
    econ->setObjectName(QStringLiteral("EconomyPanel"));
    econ->setStyleSheet(QStringLiteral("#EconomyPanel{background:rgba(30,22,16,0.9); border:1px solid #5a3a22; border-radius:6px;}"
                                       "QLabel{background:transparent;}"));
    auto* ev = new QVBoxLayout(econ);
    auto* row_top = new QWidget(econ);
    row_top->setObjectName(QStringLiteral("StatsRowTop"));
    auto* rt = new QHBoxLayout(row_top);
    rt->setContentsMargins(0, 0, 0, 0);
    _tier_label = make_label(QStringLiteral("TierLabel"), QStringLiteral("color:#e8dcc8; font-size:22px; font-weight:bold;"), row_top);
    _round_label = make_label(QStringLiteral("RoundLabel"), QStringLiteral("color:#9a8a74; font-size:18px;"), row_top);
    _round_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rt->addWidget(_tier_label);
    rt->addWidget(_round_label);
    auto* row_bottom = new QWidget(econ);
    row_bottom->setObjectName(QStringLiteral("StatsRowBottom"));
    auto* rb = new QHBoxLayout(row_bottom);
    rb->setContentsMargins(0, 0, 0, 0);
    auto* coin = make_label(QStringLiteral("CoinIcon"), QStringLiteral("color:#e0a830; font-size:20px;"), row_bottom);
    coin->setText(QStringLiteral("⛁"));
    _scrap_label = make_label(QStringLiteral("ScrapCount"), QStringLiteral("color:#e0a830; font-size:26px; font-weight:bold;"), row_bottom);
    _health_label = make_label(QStringLiteral("HealthLabel"), QStringLiteral("color:#e86a5a; font-size:20px; font-weight:bold;"), row_bottom);
    _health_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rb->addWidget(coin);
    rb->addWidget(_scrap_label, 1);
    rb->addWidget(_health_label);
    ev->addWidget(row_top);
    ev->addWidget(row_bottom);
    bv->addWidget(econ);

    auto* actions = new QWidget(bar_layout);
    actions->setObjectName(QStringLiteral("ActionsPanel"));
    auto* av = new QVBoxLayout(actions);
    av->setContentsMargins(0, 0, 0, 0);
    av->setSpacing(8);
    auto button = [actions, av](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, actions);
        b->setObjectName(name);
        b->setStyleSheet(BUTTON_CSS);
        // The buttons never take the keyboard focus, so after a click the keys still reach the
        // board's `keyPressEvent`.
        b->setFocusPolicy(Qt::NoFocus);
        av->addWidget(b);
        return b;
    };
    _upgrade = button(QStringLiteral("UpgradeButton"), QStringLiteral("Upgrade"));
    _roll = button(QStringLiteral("RefreshButton"), QStringLiteral("Refresh (1)"));
    _freeze = button(QStringLiteral("FreezeButton"), QStringLiteral("Freeze"));
    _fight = button(QStringLiteral("FightButton"), QStringLiteral("FIGHT!"));
    _fight->setMinimumHeight(56);
    auto* util = new QWidget(actions);
    util->setObjectName(QStringLiteral("UtilityRow"));
    auto* uh = new QHBoxLayout(util);
    uh->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, text] : {std::pair{QStringLiteral("SettingsButton"), QStringLiteral("Settings")},
                                     std::pair{QStringLiteral("MenuButton"), QStringLiteral("Menu")},
                                     std::pair{QStringLiteral("NotesButton"), QStringLiteral("Notes")}}) {
        auto* b = new QPushButton(text, util);
        b->setObjectName(name);
        b->setStyleSheet(SMALL_BUTTON_CSS);
        b->setFocusPolicy(Qt::NoFocus);
        uh->addWidget(b);
        if (name == QStringLiteral("MenuButton"))
            connect(b, &QPushButton::clicked, _gm, &GameManager::_on_menu_button_pressed);
    }
    av->addWidget(util);
    bv->addWidget(actions);

    _sell = new SellZoneView(_gm->scrap_heap, _gm, bar_layout);
    _sell->setMinimumHeight(130);
    bv->addWidget(_sell);

    // The standings of every player, under the shop controls.
    auto* scroll = new QScrollArea(bar_layout);
    scroll->setObjectName(QStringLiteral("ScoreboardScroll"));
    // The panel is fitted to the width of the scroll area, which is why the horizontal bar can
    // stay off; a list taller than the space scrolls up and down.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;} QScrollArea > QWidget > QWidget{background:transparent;}"));
    _top_hud = new StandingsPanel(_world, scroll);
    scroll->setWidget(_top_hud);
    bv->addWidget(scroll, 1);
    main->addWidget(bar);

    connect(_upgrade, &QPushButton::clicked, _gm, &GameManager::_on_upgrade_button_pressed);
    connect(_roll, &QPushButton::clicked, _gm, &GameManager::_on_roll_button_pressed);
    connect(_freeze, &QPushButton::clicked, _gm, &GameManager::_on_freeze_button_pressed);
    connect(_fight, &QPushButton::clicked, _gm, &GameManager::_on_fight_button_pressed);

    // The combat log sits over the left edge of the play area.
    _combat_log = new CombatLog(_world, this);

    // Layers over the screen: effects, the tooltip, the targeting prompt.
    _layer = new EffectsLayer(this);
    _effects = new EffectsKit(_world, _layer);
    _tooltip = new CardTooltip(this);
    _targeting_prompt = make_label(QStringLiteral("TargetingPrompt"),
                                   QStringLiteral("color:#FFE64D; font-size:16pt; font-weight:bold; background:transparent;"), this);
    _targeting_prompt->setAlignment(Qt::AlignCenter);
    // Clicks pass through the prompt to whatever lies beneath it.
    _targeting_prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    _targeting_prompt->hide();
}

// The board has no layout of its own, so its direct children are placed here by hand. The order of
// the `raise` calls is the stacking order, the last on top: combat log, effects, tooltip, prompt,
// then an open discover choice. Resetting the geometry of `_root` also clears an offset left by a
// shake.
void MainBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _root->setGeometry(rect());
    _layer->setGeometry(rect());
    if (_combat_log)
        _combat_log->raise();
    _layer->raise();
    _tooltip->raise();
    // 400 wide and centred: on a width of 1280 it starts at 440.
    _targeting_prompt->setGeometry(width() / 2 - 200, 8, 400, 30);
    _targeting_prompt->raise();
    if (_discover) {
        _discover->setGeometry(rect());
        _discover->raise();
    }
}

void MainBoard::paintEvent(QPaintEvent*)
{
    // The floor is kept as a picture and painted again only when the size or the phase differs
    // from the one it was made for; other repaints just copy it.
    if (_floor.size() != size() || _floor_phase != _phase) {
        // The yard's floor: dark wood planks in the shop, a rust-red pit in combat.
        _floor = QImage(size(), QImage::Format_RGB32);
        _floor_phase = _phase;
        QPainter f(&_floor);
        const bool combat = _phase == QStringLiteral("combat");
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, combat ? QColor(0x24, 0x14, 0x10) : QColor(0x26, 0x1b, 0x13));
        g.setColorAt(1, combat ? QColor(0x12, 0x08, 0x06) : QColor(0x14, 0x0e, 0x0a));
        f.fillRect(rect(), g);
        f.setPen(QColor(0, 0, 0, 40));
        for (int y = 0; y < height(); y += 46)
            f.drawLine(0, y, width(), y);
        // Darkens toward the corners. On 800 by 600 the diagonal is 1000 and the radius 600:
        // nothing is darkened within 330 of the middle, and a corner, 500 away, gets an alpha of
        // about 94.
        QRadialGradient v(rect().center(), std::hypot(width(), height()) * 0.6);
        v.setColorAt(0.55, QColor(0, 0, 0, 0));
        v.setColorAt(1.0, QColor(0, 0, 0, 150));
        f.fillRect(rect(), v);
    }
    QPainter p(this);
    p.drawImage(0, 0, _floor);
}

void MainBoard::keyPressEvent(QKeyEvent* event)
{
    // The manager gets the key first, told whether it is a repeat from a held key. What it
    // declines goes to the base class, which lets the event travel on to the parent.
    if (_gm && _gm->handle_unconsumed_key(event->key(), event->isAutoRepeat()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Looks through the four card rows only; the sell zone isn't among them, so its zone gives null.
ZoneView* MainBoard::zone_view(const Zone* zone) const
{
    for (ZoneView* v : {_shop, _opponent, _board, _hand})
        if (v && v->zone() == zone)
            return v;
    return nullptr;
}

// Null for a null card and for one that none of the four rows shows, so callers must test the
// result.
QWidget* MainBoard::view_for(const Card* card) const
{
    if (!card)
        return nullptr;
    for (ZoneView* v : {_shop, _opponent, _board, _hand})
        if (QWidget* w = v ? v->view_for(card) : nullptr)
            return w;
    return nullptr;
}

QRectF MainBoard::card_rect(const Card* card) const
{
    QWidget* v = view_for(card);
    // A view counts as visible only if its ancestors are too, so a card in the hidden hand row
    // gives an empty rectangle.
    if (!v || !v->isVisible())
        return {};
    return QRectF(v->mapTo(this, QPoint(0, 0)), v->size());
}

QPointF MainBoard::centre_of(const QWidget* w) const
{
    // A null widget gives the middle of the board, so an effect still has a place to play.
    return w ? QPointF(w->mapTo(this, w->rect().center())) : QPointF(width() / 2.0, height() / 2.0);
}

// ---- Labels and buttons ------------------------------------------------------

void MainBoard::hud_changed()
{
    // Null while the board is being destroyed.
    if (!_gm)
        return;
    const GameManager::Hud& h = _gm->hud;
    _scrap_label->setText(h.scrap_text);
    _tier_label->setText(h.level_text);
    _round_label->setText(h.round_text);
    _health_label->setText(h.health_text);
    _upgrade->setText(h.upgrade_text);
    _freeze->setText(h.freeze_text);
    _top_label->setText(h.top_caption);
    _board_label->setText(h.board_caption);
    _hand_label->setText(h.hand_caption);
    _roll->setEnabled(h.roll_enabled);
    _upgrade->setEnabled(h.upgrade_enabled);
    _fight->setEnabled(h.fight_enabled);
    _fight->setText(h.fight_text);
    // States other than the shop phase count as a fight here: the opponent's row takes the shop's
    // place and the hand goes.
    const bool shop = _gm->current_state == GameState::SHOP_PHASE;
    _shop->setVisible(shop);
    _opponent->setVisible(!shop);
    _hand_row->setVisible(shop);
    style_fight_button();
}

// Picks the style sheet for the look the manager asks for. `_fight_look` remembers the last one
// applied, because setting a sheet makes Qt parse it and restyle the button.
void MainBoard::style_fight_button()
{
    const GameManager::Hud& h = _gm->hud;
    const int look = int(h.fight_look);
    // Urgent is let through even when unchanged, since its colours depend on `fight_pulse` and
    // must be rebuilt at each refresh.
    if (look == _fight_look && h.fight_look != GameManager::FightLook::Urgent)
        return;
    _fight_look = look;
    QString css;
    switch (h.fight_look) {
    case GameManager::FightLook::Normal:
        css = QStringLiteral(
            "QPushButton{background:rgba(26,51,26,0.9); border:2px solid rgba(76,178,64,0.8); border-radius:6px;"
            " padding:8px 16px; color:#B2FFA6; font-size:20px; font-weight:bold;}"
            "QPushButton:hover{background:rgba(38,76,31,0.95); border-color:#66D94C; color:#D9FFCC;}"
            "QPushButton:pressed{background:rgba(64,153,51,0.9);}"
            "QPushButton:disabled{background:rgba(26,26,26,0.5); border-color:rgba(64,56,51,0.4); color:#6a625a;}");
        break;
    case GameManager::FightLook::Warning:
        css = QStringLiteral(
            "QPushButton{background:rgba(51,31,13,0.9); border:2px solid rgba(230,128,38,0.9); border-radius:6px;"
            " padding:8px 16px; color:#FF9933; font-size:20px; font-weight:bold;}");
        break;
    case GameManager::FightLook::Urgent: {
        // As the pulse goes from 0 to 1, the background's red rises from 0.25 to 0.40 and the
        // green of border and text from 0.15 to 0.40, which turns red toward orange.
        const double p = h.fight_pulse;
        css = QStringLiteral("QPushButton{background:%1; border:3px solid %2; border-radius:6px; padding:8px 16px;"
                             " color:%3; font-size:17px; font-weight:bold;}")
                  .arg(rgba(0.25 + 0.15 * p, 0.04, 0.04, 0.95), rgba(1.0, 0.15 + 0.25 * p, 0.1, 1.0),
                       rgba(1.0, 0.15 + 0.25 * p, 0.15, 1.0));
        break;
    }
    case GameManager::FightLook::Ready:
        // One rule covers the enabled and the disabled button, so the green look stays when the
        // button is disabled.
        css = QStringLiteral(
            "QPushButton, QPushButton:disabled{background:rgba(20,38,20,0.9); border:2px solid rgba(51,128,51,0.8);"
            " border-radius:6px; padding:8px 16px; color:#66CC66; font-size:20px; font-weight:bold;}");
        break;
    }
    _fight->setStyleSheet(css);
}

// ---- Effects the rules ask for -----------------------------------------------

void MainBoard::spawn_floating_text(const Card* at, const QString& text, const QString& color_hex, int size)
{
    const QRectF r = card_rect(at);
    // A card that isn't on screen has an empty rectangle; its text then rises from the middle of
    // the board.
    const QPointF pos = r.isEmpty() ? QPointF(width() / 2.0, height() / 2.0) : r.center();
    _effects->_spawn_floating_text(text, pos, QColor(color_hex), size);
}

void MainBoard::punch_scrap_label(const QString& floating_text, const QString& color_hex)
{
    _effects->_punch_label(_scrap_label);
    _effects->_spawn_floating_text(floating_text, centre_of(_scrap_label), QColor(color_hex), 16);
}

void MainBoard::scrap_sparks(int count)
{
    QColor amber(0xe0, 0xa8, 0x30);
    amber = amber.lighter(130);
    _effects->burst(centre_of(_scrap_label), amber, count, 6, 10, 30, 0.3, QStringLiteral("star"));
}

void MainBoard::play_damage_vignette(int amount) { _effects->_damage_vignette(amount); }

// Offsets are absolute, not added up, so a call with 0, 0 puts the screen back. Rounding keeps the
// layout on whole pixels.
void MainBoard::apply_screen_shake(double x, double y) { _root->move(int(std::round(x)), int(std::round(y))); }

void MainBoard::set_health_pulse(bool on)
{
    // Without this a repeated call to switch on would start a second endless animation on the same
    // label.
    if (on == _health_pulse)
        return;
    _health_pulse = on;
    if (!on) {
        if (auto* a = _health_label->findChild<QVariantAnimation*>(QStringLiteral("HealthPulse")))
            a->deleteLater();
        // The pulse leaves whatever colour it last set, so the resting one is put back by hand.
        _health_label->setStyleSheet(QStringLiteral("color:#e86a5a; font-size:20px; font-weight:bold;"));
        return;
    }
    auto* a = new QVariantAnimation(_health_label);
    a->setObjectName(QStringLiteral("HealthPulse"));
    a->setStartValue(0.0);
    // Up to 1 at half time and back to 0 at the end, so the loop joins without a jump.
    a->setKeyValueAt(0.5, 1.0);
    a->setEndValue(0.0);
    a->setDuration(1000);
    a->setLoopCount(-1);
    QLabel* l = _health_label;
    connect(a, &QVariantAnimation::valueChanged, l, [l](const QVariant& v) {
        // At 0 the colour is (0.91, 0.42, 0.35), at 1 it is the sharper red (1.0, 0.17, 0.15).
        const double t = v.toDouble();
        l->setStyleSheet(QStringLiteral("color:%1; font-size:20px; font-weight:bold;")
                             .arg(rgba(0.91 + 0.09 * t, 0.42 - 0.25 * t, 0.35 - 0.2 * t, 1.0)));
    });
    a->start();
}

void MainBoard::show_round_banner(const QString& text)
{
    // Takes the number from the last word: "ROUND 7" gives 7, and a text that doesn't end in a
    // number gives 0.
    const int n = text.section(QLatin1Char(' '), -1).toInt();
    _effects->_show_round_banner(n);
}

void MainBoard::set_phase_background(const QString& phase)
{
    // Other names are ignored and the floor stays as it was. The repaint sees that `_phase`
    // differs from `_floor_phase` and makes a new picture.
    if (phase == QStringLiteral("shop") || phase == QStringLiteral("combat")) {
        _phase = phase;
        update();
    }
}

void MainBoard::play_upgrade_flash()
{
    _effects->_spawn_floating_text(QStringLiteral("Level Up!"), centre_of(_tier_label), QColor(0xFF, 0xD9, 0x4D), 24);
    _effects->_punch_label(_tier_label);
    _effects->_flash_upgrade();
}

void MainBoard::set_shop_frozen_look(bool on)
{
    _frozen_look = on;
    // Works on the card views the shop holds at the time of the call; a view made later isn't
    // tinted by it.
    for (QWidget* v : _shop->card_views()) {
        if (on) {
            auto* fx = new QGraphicsColorizeEffect(v);
            fx->setColor(QColor(0xB3, 0xD9, 0xFF));
            fx->setStrength(0.45);
            // The widget takes ownership of the effect and deletes the one it had, so setting null
            // below is enough to free it.
            v->setGraphicsEffect(fx);
            auto* label = new QLabel(QStringLiteral("FROZEN"), v);
            label->setObjectName(QStringLiteral("FrozenLabel"));
            label->setAlignment(Qt::AlignCenter);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setStyleSheet(QStringLiteral("color:rgba(128,217,255,0.95); font-size:15px; font-weight:bold; background:transparent;"));
            label->setGeometry(v->rect());
            // Needed because a child added to a widget that is already visible stays hidden until
            // shown.
            label->show();
        } else {
            v->setGraphicsEffect(nullptr);
            for (QLabel* l : v->findChildren<QLabel*>(QStringLiteral("FrozenLabel")))
                l->deleteLater();
        }
    }
}

void MainBoard::play_sell_shrink(const Card* card)
{
    QWidget* v = view_for(card);
    if (!v || !v->isVisible())
        return;
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    // The shrink runs on a picture of the card, so it carries on if the view disappears meanwhile.
    // The call itself must come while the card still has a visible view.
    s.pixmap = v->grab();
    s.pos = centre_of(v);
    s.z = 9;
    auto sp = _layer->add(s);
    QPointer<EffectsLayer> layer = _layer;
    auto* a = new QVariantAnimation(_layer);
    a->setStartValue(1.0);
    a->setEndValue(0.2);
    a->setDuration(200);
    // This curve pulls back before it goes, so the picture swells slightly past full size and then
    // shrinks.
    a->setEasingCurve(QEasingCurve::InBack);
    connect(a, &QVariantAnimation::valueChanged, _layer, [sp, layer](const QVariant& val) {
        sp->scale = val.toDouble();
        // Maps the scale's range of 0.2 to 1 onto 0 to 1: at scale 0.6 the picture is half faded,
        // and it is gone as the shrink ends.
        sp->opacity = (val.toDouble() - 0.2) / 0.8;
        if (layer)
            layer->update();
    });
    connect(a, &QVariantAnimation::finished, _layer, [sp, layer] {
        if (layer)
            layer->remove(sp);
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainBoard::card_landed(const Card* card, bool deployed)
{
    const auto* unit = qobject_cast<const MinionCard*>(card);
    QWidget* v = view_for(card);
    // Only a minion with a view gets the landing sound and sparks; other cards pass without
    // effect.
    if (!unit || !v)
        return;
    if (deployed && unit->tier >= 5) {
        // The reveal: the card's picture zooms up over everything and back.
        ovn::play_sfx(QStringLiteral("round_bell"), -3.0);
        EffectsLayer::Sprite s;
        s.kind = EffectsLayer::Sprite::Image;
        s.pixmap = v->grab();
        s.pos = centre_of(v);
        s.z = 100;
        auto sp = _layer->add(s);
        // Aims at half the board's height: 900 high with a card of 150 gives 3.0. The limits keep
        // the zoom noticeable on large cards and bounded on small ones, and the inner maximum
        // avoids a division by zero.
        const double factor = std::clamp(height() * 0.5 / std::max(1, v->height()), 1.5, 3.5);
        QPointer<EffectsLayer> layer = _layer;
        auto* a = new QVariantAnimation(_layer);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        a->setDuration(700);
        connect(a, &QVariantAnimation::valueChanged, _layer, [sp, layer, factor](const QVariant& val) {
            // Progress turned into seconds, 0 to 0.7: the card rises for 0.2, stands until 0.5 and
            // sinks for 0.2. With a factor of 3 it is back at scale 2 by 0.6.
            const double x = val.toDouble() * 0.7;
            const double up = QEasingCurve(QEasingCurve::OutBack).valueForProgress(std::clamp(x / 0.2, 0.0, 1.0));
            const double down = std::clamp((x - 0.5) / 0.2, 0.0, 1.0);
            sp->scale = 1.0 + (factor - 1.0) * up * (1.0 - down);
            if (layer)
                layer->update();
        });
        connect(a, &QVariantAnimation::finished, _layer, [sp, layer] {
            if (layer)
                layer->remove(sp);
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
    ovn::play_sfx(QStringLiteral("card_slam"), -6.0);
    if (deployed) {
        // Higher tiers throw more sparks: tier 1 gives 7, tier 6 reaches the limit of 22.
        const int count = std::clamp(4 + 3 * unit->tier, 6, 22);
        const QColor c = QColor(MinionCard::faction_color(unit->faction, QStringLiteral("#999999"))).lighter(130);
        _effects->burst(centre_of(v), c, count, 8, 20, 50, 0.35);
    }
}

void MainBoard::show_shop_rows() { hud_changed(); }

void MainBoard::show_card_tooltip(const Card* card)
{
    const tooltip::Content c = tooltip::content_for(card);
    // Without valid content the tooltip is left as it stands, neither moved nor hidden.
    if (!c.valid)
        return;
    // Set before the height is read below, so the place is worked out after the new content is in.
    _tooltip->set_content(c);
    const QRectF r = card_rect(card);
    const QPointF at = tooltip::position_for(r, width(), _tooltip->height());
    _tooltip->move(at.toPoint());
    _tooltip->show();
    _tooltip->raise();
}

void MainBoard::hide_card_tooltip() { _tooltip->hide(); }

void MainBoard::show_targeting_prompt(const QString& text)
{
    _targeting_prompt->setText(text);
    _targeting_prompt->show();
    _targeting_prompt->raise();
}

void MainBoard::hide_targeting_prompt() { _targeting_prompt->hide(); }

// Tints the minions on the player's board, leaving out `source`. Switching off takes the other
// branch for every view.
void MainBoard::set_targeting_tints(const Card* source, bool on)
{
    for (QWidget* v : _board->card_views()) {
        const auto* mv = qobject_cast<MinionCardView*>(v);
        if (on && mv && mv->card() != source) {
            auto* fx = new QGraphicsColorizeEffect(v);
            fx->setColor(QColor(0x66, 0xff, 0x66));
            fx->setStrength(0.35);
            v->setGraphicsEffect(fx);
        } else {
            // Removes whatever graphics effect the view carries, not just a tint set here.
            v->setGraphicsEffect(nullptr);
        }
    }
}

void MainBoard::show_discover(const QList<QVariantMap>& options)
{
    // An earlier choice is closed first, so `_discover` never loses track of an overlay still
    // open.
    hide_discover();
    _discover = new DiscoverOverlay(options, this);
    _discover->setGeometry(rect());
    connect(_discover, &DiscoverOverlay::chosen, _gm, &GameManager::choose_discover_option);
    _discover->show();
    _discover->raise();
}

void MainBoard::hide_discover()
{
    if (_discover) {
        _discover->hide();
        // Deferred because this may be reached from the overlay's own `chosen` signal, while its
        // code is still running. The pointer is cleared at once, so a resize before the deletion
        // no longer touches it.
        _discover->deleteLater();
        _discover = nullptr;
    }
}
