#include "ui/match/main_board.h"

#include "services/audio_manager.h"
#include "ui/match/combat_log.h"
#include "ui/screens/settings_screen.h"
#include "ui/match/combat_view.h"
#include "ui/screens/standings_overlay.h"
#include "ui/screens/victory_screen.h"
#include "ui/match/standings_panel.h"
#include "ui/match/online_overlays.h"
#include "ui/match/artifact_inventory_view.h"

#include "core/base/frame_tick.h"
#include "core/cards/auras.h"
#include "core/match_screen/game_manager.h"
#include "core/cards/minion_card.h"
#include "core/cards/spell_card.h"
#include "core/world.h"
#include "core/cards/zone.h"
#include "ui/cards/card_motion.h"
#include "ui/match/card_detail_modal.h"
#include "ui/match/card_tooltip.h"
#include "ui/match/discover_overlay.h"
#include "ui/match/effects_kit.h"
#include "ui/cards/minion_card_view.h"
#include "ui/match/playtest_notepad.h"
#include "ui/effects/glitch_transition.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/phase_overlay.h"
#include "ui/match/atmosphere.h"
#include "ui/ui_theme.h"
#include "ui/widgets/box_frame.h"
#include "ui/widgets/kept_label.h"
#include "ui/match/zone_view.h"
#include "ui/match/match_layout.h"
#include "ui/look_step.h"
#include "core/match_screen/mobile_layout_manager.h"
#include "ui/region_paint.h"
#include "core/cards/database.h"
#include "services/card_art.h"
#include "services/match_theme.h"

#include <QGraphicsColorizeEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The grid the particles' repaints are snapped to, in pixels.
constexpr int PARTICLE_CELL = region_paint::SCREEN_ROW_GRID;

QString rgba(double r, double g, double b, double a)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(int(std::clamp(r, 0.0, 1.0) * 255))
        .arg(int(std::clamp(g, 0.0, 1.0) * 255))
        .arg(int(std::clamp(b, 0.0, 1.0) * 255))
        .arg(a, 0, 'f', 2);
}

KeptLabel* make_label(const QString& name, const QString& css, QWidget* parent)
{
    auto* l = new KeptLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(css);
    return l;
}

QWidget* zone_row(const QString& name, QLabel** caption, QWidget* parent, QHBoxLayout** content_layout)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* v = new QVBoxLayout(row);
    v->setContentsMargins(8, 2, 8, 2);
    v->setSpacing(0);
    auto* content = new QWidget(row);
    content->setObjectName(QStringLiteral("ZoneContent"));
    auto* cv = new QVBoxLayout(content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(0);
    *caption = make_label(QStringLiteral("ZoneLabel"), QString(), content);
    (*caption)->setAlignment(Qt::AlignCenter);
    (*caption)->setFixedHeight(18);
    cv->addWidget(*caption);
    auto* holder = new QWidget(content);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(holder, 1);
    v->addWidget(content, 1);
    *content_layout = h;
    return row;
}

// A font declaration in the display face at a point size.
QString display_font_css(int pt)
{
    QString css = QStringLiteral("font-size:%1pt;").arg(pt);
    if (!UITheme::font_display.isEmpty())
        css += QStringLiteral(" font-family:\"%1\"; font-weight:bold;").arg(UITheme::font_display);
    return css;
}

QString label_css(const QColor& color, int pt)
{
    return QStringLiteral("color:%1; %2 background:transparent;").arg(UITheme::css_color(color), display_font_css(pt));
}

const QColor HEALTH_COLOR(0xe8, 0x6a, 0x5a);

// The frame a zone stands in: it takes the zone's place, clips what is drawn
// outside it and lays its children over one another (the slot frames
// behind, the zone on top). It is shown and hidden with the zone.
class ZoneClip : public QWidget
{
public:
    ZoneClip(QWidget* zone, QWidget* behind, QWidget* parent) : QWidget(parent), _zone(zone), _behind(behind)
    {
        setObjectName(zone->objectName() + QStringLiteral("Clip"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (_behind) {
            _behind->setParent(this);
            _behind->lower();
        }
        _zone->setParent(this);
        _zone->raise();
    }
    QSize minimumSizeHint() const override { return _zone->minimumSize().expandedTo(_zone->minimumSizeHint()); }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (_behind)
            _behind->setGeometry(rect());
        _zone->setGeometry(rect());
    }

private:
    QWidget* _zone;
    QWidget* _behind;
};

// The ambient particles: slow warm dust and quick reactor sparks, both over
// the whole visible screen. Their colours go above white, so they glow.
AmbientEmitter::Params dust_params()
{
    AmbientEmitter::Params p;
    p.amount = 80;
    p.lifetime = 7.0;
    p.preprocess = 5.0;
    p.randomness = 0.45;
    p.direction = QPointF(0.25, -1.0);
    p.spread_degrees = 30;
    p.speed_min = 6;
    p.speed_max = 14;
    p.damping_min = 0;
    p.damping_max = 0.8;
    p.scale_min = 1;
    p.scale_max = 3;
    p.red = 1.6;
    p.green = 1.3;
    p.blue = 0.85;
    p.alpha = 0.45;
    p.fade_in_end = 0.15;
    p.fade_out_start = 0.85;
    p.star = false;
    p.image_px = 4;
    return p;
}

AmbientEmitter::Params spark_params()
{
    AmbientEmitter::Params p;
    p.amount = 110;
    p.lifetime = 4.5;
    p.preprocess = 3.0;
    p.randomness = 0.5;
    p.direction = QPointF(0.4, -1.0);
    p.spread_degrees = 35;
    p.speed_min = 12;
    p.speed_max = 24;
    p.damping_min = 0;
    p.damping_max = 1.5;
    p.scale_min = 1;
    p.scale_max = 4;
    p.red = 2.6;
    p.green = 1.6;
    p.blue = 0.3;
    p.alpha = 0.85;
    p.fade_in_end = 0.10;
    p.fade_out_start = 0.70;
    p.star = true;
    p.image_px = 6;
    return p;
}

} // namespace

MainBoard::MainBoard(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("main_board"));
    setFocusPolicy(Qt::StrongFocus);
    // The backdrop covers the whole screen (see paintEvent), so Qt need not
    // clear it to the window colour first: that is a full-screen fill a frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
        _gm = nullptr;
        delete gm;
    }
    delete _effects;
    _effects = nullptr;
}

void MainBoard::open_match()
{
    _gm->open_match();
    // The players exist now: the standings are built for them at once rather
    // than at a frame that may have come before the match was set up.
    refresh_standings(true);
    if (_gm->is_online && _combat_log)
        _combat_log->listen_to_chat(_world->network);
    _mount_artifact_inventory();
    hud_changed();
}

void MainBoard::_mount_artifact_inventory()
{
    if (_artifact_layer)
        return;
    if (!_gm->artifact_inventory) {
        _world->log.warn(QStringLiteral("MainBoard: no artifact inventory, the match shows no artifacts"));
        return;
    }
    _artifact_layer = new ArtifactInventoryLayer(_gm->artifact_inventory, this);
    // On a phone the icons stand in a column at the right edge.
    if (QPointer<MobileLayoutManager> phone = _gm->mobile_layout; phone && phone->is_mobile()) {
        _gm->artifact_inventory->set_vertical(true);
        _artifact_layer->set_place([phone](QSize screen) {
            return phone ? phone->artifact_inventory_rect(screen) : std::nullopt;
        });
    }
    // Online on a desktop the right bar makes room for the row.
    apply_layout();
    restack();
}

void MainBoard::build()
{
    // The screen's parts are placed by hand from match_layout (see
    // apply_layout), not by layouts: one computation decides every rectangle.
    _root = new QWidget(this);
    _root->setObjectName(QStringLiteral("MainHorizontalLayout"));

    auto* play = new QWidget(_root);
    play->setObjectName(QStringLiteral("PlayArea"));
    _play = play;

    QHBoxLayout* top_content = nullptr;
    QHBoxLayout* mid_content = nullptr;
    QHBoxLayout* bottom_content = nullptr;
    QWidget* top = zone_row(QStringLiteral("TopRow"), &_top_label, play, &top_content);
    QWidget* mid = zone_row(QStringLiteral("MidRow"), &_board_label, play, &mid_content);
    _hand_row = zone_row(QStringLiteral("BottomRow"), &_hand_label, play, &bottom_content);
    _top_row = top;
    _mid_row = mid;

    _shop = new ZoneView(_gm->shop_container, _gm, top);
    _opponent = new ZoneView(_gm->opponent_board, _gm, top);
    _board = new ZoneView(_gm->player_board, _gm, mid);
    _hand = new ZoneView(_gm->hand_area, _gm, _hand_row);
    // Each zone in its clipping frame; seven empty slot frames behind each
    // board, beside the board rather than in it, so they never count as units.
    _shop_clip = new ZoneClip(_shop, nullptr, top);
    _opponent_slots = new SlotFrames(QStringLiteral("OpponentBoardSlots"), nullptr);
    _board_slots = new SlotFrames(QStringLiteral("PlayerBoardSlots"), nullptr);
    _opponent_clip = new ZoneClip(_opponent, _opponent_slots, top);
    auto* board_clip = new ZoneClip(_board, _board_slots, mid);
    auto* hand_clip = new ZoneClip(_hand, nullptr, _hand_row);
    for (QWidget* zone : {static_cast<QWidget*>(_shop), static_cast<QWidget*>(_opponent), static_cast<QWidget*>(_board),
                          static_cast<QWidget*>(_hand)})
        zone->installEventFilter(this);
    _opponent->hide();
    _online = new OnlineOverlays(this, _opponent_clip);
    _opponent_clip->hide();
    top_content->addWidget(_shop_clip);
    top_content->addWidget(_opponent_clip);
    mid_content->addWidget(board_clip);
    bottom_content->addWidget(hand_clip);

    // The right bar: economy, actions, sell zone.
    auto* bar = new BoxFrame(_root);
    bar->setObjectName(QStringLiteral("RightBar"));
    _bar = bar;
    bar->set_box({QColor(16, 12, 10, 209), QColor(0x3a, 0x2a, 0x1c), 1, 0, Qt::LeftEdge});
    bar->setContentsMargins(0, 0, 0, 0); // the line lies in the layout's own margin
    auto* bl = new QVBoxLayout(bar);
    bl->setContentsMargins(10, 10, 10, 10);
    auto* bar_layout = new QWidget(bar);
    bar_layout->setObjectName(QStringLiteral("BarLayout"));
    auto* bv = new QVBoxLayout(bar_layout);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(10);
    _bar_column = bv;
    bl->addWidget(bar_layout);

    auto* econ = new BoxFrame(bar_layout);
    econ->setObjectName(QStringLiteral("EconomyPanel"));
    econ->set_box({QColor(30, 22, 16, 230), QColor(0x5a, 0x3a, 0x22), 1, 6});
    econ->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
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
    _coin_icon = make_label(QStringLiteral("CoinIcon"), QStringLiteral("background:transparent;"), row_bottom);
    _coin_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    _coin_icon->setFixedSize(18, 18);
    _scrap_label = make_label(QStringLiteral("ScrapCount"), QString(), row_bottom);
    _health_label = make_label(QStringLiteral("HealthLabel"), QString(), row_bottom);
    _health_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rb->addWidget(_coin_icon);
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
    auto button = [actions, av](const QString& name, const QString& text, int side) {
        auto* b = new TactileButton(text, actions, side);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        av->addWidget(b);
        return b;
    };
    _upgrade = button(QStringLiteral("UpgradeButton"), QStringLiteral("Upgrade"), 3);
    _roll = button(QStringLiteral("RefreshButton"), QStringLiteral("Refresh (1)"), 3);
    _freeze = button(QStringLiteral("FreezeButton"), QStringLiteral("Freeze"), 3);
    // Room at the sides for the urgent pulse (up to 1.08 of the face).
    _fight = button(QStringLiteral("FightButton"), QStringLiteral("FIGHT!"), 10);
    auto* util = new QWidget(actions);
    util->setObjectName(QStringLiteral("UtilityRow"));
    auto* uh = new QHBoxLayout(util);
    uh->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, text] : {std::pair{QStringLiteral("SettingsButton"), QStringLiteral("Settings")},
                                     std::pair{QStringLiteral("MenuButton"), QStringLiteral("Menu")},
                                     std::pair{QStringLiteral("NotesButton"), QStringLiteral("Notes")}}) {
        auto* b = new KeptBoxButton(text, util);
        b->keep_label(true);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        uh->addWidget(b);
        _utility.append(b);
        if (name == QStringLiteral("SettingsButton")) {
            _settings = b;
            connect(b, &QPushButton::clicked, _gm, &GameManager::_on_settings_button_pressed);
        }
        if (name == QStringLiteral("MenuButton"))
            connect(b, &QPushButton::clicked, _gm, &GameManager::_on_menu_button_pressed);
        if (name == QStringLiteral("NotesButton"))
            connect(b, &QPushButton::clicked, _gm, &GameManager::_on_notepad_button_pressed);
    }
    av->addWidget(util);
    bv->addWidget(actions);

    _sell = new SellZoneView(_gm->scrap_heap, _gm, bar_layout);
    bv->addWidget(_sell);

    // The standings of every player, under the shop controls.
    auto* scroll = new QScrollArea(bar_layout);
    scroll->setObjectName(QStringLiteral("ScoreboardScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _top_hud = new StandingsPanel(_world, scroll);
    scroll->setWidget(_top_hud);
    // See-through: neither the view nor the panel fills a background (a
    // style sheet saying so would be consulted on every repaint), and the
    // scroll bar keeps a clear groove.
    scroll->viewport()->setAutoFillBackground(false);
    _top_hud->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral("background:transparent;"));
    bv->addWidget(scroll, 1);

    connect(_upgrade, &QPushButton::clicked, _gm, &GameManager::_on_upgrade_button_pressed);
    connect(_roll, &QPushButton::clicked, _gm, &GameManager::_on_roll_button_pressed);
    connect(_freeze, &QPushButton::clicked, _gm, &GameManager::_on_freeze_button_pressed);
    connect(_fight, &QPushButton::clicked, _gm, &GameManager::_on_fight_button_pressed);

    // The combat log sits over the left edge of the play area.
    _combat_log = new CombatLog(_world, this);
    // Opening it widens its gutter: the rows make room rather than lie under it.
    _combat_log->installEventFilter(this);

    // Layers over the screen: effects, the tooltip, the targeting prompt.
    _layer = new EffectsLayer(this);
    _effects = new EffectsKit(_world, _layer);
    _tooltip = new CardTooltip(this);
    _targeting_prompt = make_label(QStringLiteral("TargetingPrompt"),
                                   QStringLiteral("color:#FFE64D; font-size:16pt; font-weight:bold; background:transparent;"), this);
    _targeting_prompt->setAlignment(Qt::AlignCenter);
    _targeting_prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    _targeting_prompt->hide();
    // The playtest notepad along the right edge, hidden until asked for.
    playtest_notepad = new PlaytestNotepad(_world, this);
    // The card detail sheet, hidden until a card asks for it.
    _detail = new CardDetailModal(this);
    _detail->hide_card_tooltip = [this] {
        if (_gm)
            _gm->hide_card_tooltip();
    };

    style_buttons_and_labels();
    apply_button_icons();
    if (_world->database)
        connect(_world->database, &Database::decorative_art_ready, this, [this](const QString& key) {
            if (key.startsWith(QStringLiteral("ui_icons/")))
                apply_button_icons();
        });
    // The match theme tints the background; every roll re-applies it.
    if (auto* theme = qobject_cast<MatchTheme*>(_world->find(QStringLiteral("MatchTheme")))) {
        on_theme_rolled(theme->active_theme, theme->accent_color);
        connect(theme, &MatchTheme::match_theme_rolled, this, &MainBoard::on_theme_rolled, Qt::UniqueConnection);
    }
}

void MainBoard::style_buttons_and_labels()
{
    UITheme::ensure_fonts();
    const QString disabled = UITheme::disabled_button_css();
    for (TactileButton* b : {_roll, _freeze, _upgrade}) {
        UITheme::style_action_button(b, UITheme::FROST_CYAN);
        b->setStyleSheet(b->styleSheet() + disabled);
    }
    UITheme::style_action_button(_fight, UITheme::TOXIC_GREEN);
    QFont f = UITheme::font(UITheme::font_display, 20);
    f.setPointSize(20);
    _fight->setFont(f);
    _fight->setStyleSheet(_fight->styleSheet() + disabled);
    for (QPushButton* b : std::as_const(_utility)) {
        UITheme::style_button_secondary(b);
        b->setStyleSheet(b->styleSheet() + disabled);
        UITheme::apply_button_hover_scale(b);
    }

    _scrap_label->setStyleSheet(label_css(UITheme::WARNING_AMBER, 20));
    _tier_label->setStyleSheet(label_css(UITheme::BONE_WHITE, 18));
    _round_label->setStyleSheet(label_css(UITheme::TEXT_SECONDARY, 16));
    _health_label->setStyleSheet(label_css(HEALTH_COLOR, 18));
    // The captions span their rows: a font and a colour rather than a style
    // sheet, whose every paint of so wide a label costs a good part of a frame.
    QFont caption_font = UITheme::font(UITheme::font_display, 13);
    caption_font.setPointSize(13);
    caption_font.setBold(true);
    caption_font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    for (QLabel* caption : {_top_label, _board_label, _hand_label}) {
        caption->setStyleSheet(QString());
        caption->setFont(caption_font);
        QPalette pal = caption->palette();
        pal.setColor(QPalette::WindowText, UITheme::TEXT_SECONDARY);
        caption->setPalette(pal);
        caption->setAutoFillBackground(false);
    }
    // Our own coin, drawn in the Scrap colour.
    _coin_icon->setPixmap(atmosphere::drawn_icon(QStringLiteral("coin"), 18, UITheme::WARNING_AMBER));
}

void MainBoard::apply_button_icons()
{
    // The downloaded decorative pictures, in this order, so the end-turn
    // picture wins over the fight picture when both are there. A button
    // without a picture gets a small drawn icon beside its text.
    auto* art = qobject_cast<CardArt*>(_world->find(QStringLiteral("CardArt")));
    const auto picture = [art](const QString& id) {
        return art ? art->get_decorative_texture(QStringLiteral("ui_icons"), id) : QImage();
    };
    struct Entry
    {
        QPushButton* button;
        QString id;
    };
    QHash<QPushButton*, QString> shown;
    for (const Entry& e : {Entry{_fight, QStringLiteral("ui_button_fight")}, Entry{_fight, QStringLiteral("ui_button_end_turn")},
                           Entry{_settings, QStringLiteral("ui_button_settings")}}) {
        if (!e.button)
            continue;
        const QImage img = picture(e.id);
        if (img.isNull())
            continue;
        e.button->setIcon(QIcon(QPixmap::fromImage(img)));
        const int side = std::max(16, e.button->minimumHeight() - 22);
        e.button->setIconSize(QSize(side, side));
        shown.insert(e.button, e.id);
    }
    for (QPushButton* b : {static_cast<QPushButton*>(_fight), _settings}) {
        if (!b)
            continue;
        b->setProperty("decorative_icon", shown.value(b));
        if (shown.contains(b))
            continue;
        const bool fight = b == _fight;
        const int px = fight ? 22 : 14;
        b->setIcon(QIcon(atmosphere::drawn_icon(fight ? QStringLiteral("fight") : QStringLiteral("settings"), px,
                                                fight ? QColor(0xB2, 0xFF, 0xA6) : UITheme::BONE_WHITE)));
        b->setIconSize(QSize(px, px));
    }
}

void MainBoard::on_theme_rolled(const QString& theme, const QColor& accent)
{
    _tint = atmosphere::theme_tint(theme, accent);
    update();
}

void MainBoard::apply_layout()
{
    _laid_out_for_open_log = _combat_log && !_combat_log->is_collapsed();
    const bool phone = _gm->mobile_layout && _gm->mobile_layout->is_mobile();
    const int strip = _online && _online->sandbox_banner() ? OnlineOverlays::SANDBOX_STRIP_HEIGHT : 0;
    // Online on a desktop the owned artifacts' row stands over the right bar.
    const bool artifact_row = _gm->is_online && !phone;
    _layout = match_layout::compute({size(), _laid_out_for_open_log, phone, strip, artifact_row});
    const match_layout::Layout& l = _layout;
    if (QLayout* bar_layout = _bar->layout())
        bar_layout->setContentsMargins(10, 10 + l.bar_top_inset, 10, 10);
    // Phones draw the captions smaller, in the unit the desktop's 13 is in.
    if (l.caption_font_size > 0)
        for (QLabel* caption : {_top_label, _board_label, _hand_label})
            if (caption->font().pointSize() != l.caption_font_size) {
                QFont f = caption->font();
                f.setPointSize(l.caption_font_size);
                caption->setFont(f);
            }
    _play->setGeometry(l.play);
    const QPoint origin = l.play.topLeft();
    _top_row->setGeometry(l.top_row.translated(-origin));
    _mid_row->setGeometry(l.mid_row.translated(-origin));
    _hand_row->setGeometry(l.hand_row.translated(-origin));
    _bar->setGeometry(l.bar);
    for (ZoneView* z : {_shop, _opponent, _board})
        z->set_card_height(l.card_height);
    _hand->set_card_height(l.hand_card_height);
    for (SlotFrames* f : {_opponent_slots, _board_slots})
        f->set_face_height(l.slot_face_height);
    for (TactileButton* b : {_upgrade, _roll, _freeze})
        b->setFixedHeight(l.button_height);
    _fight->setFixedHeight(l.fight_height);
    _sell->setFixedHeight(l.sell_height);
    // A low sell zone keeps its words and drops the icon above them.
    if (auto* icon = _sell->findChild<QLabel*>(QStringLiteral("RecycleIcon")))
        icon->setVisible(l.sell_height >= 90);
    _bar_column->setSpacing(l.bar_spacing);
    if (playtest_notepad)
        playtest_notepad->set_area(l.notepad);
}

void MainBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _root->setGeometry(rect());
    apply_layout();
    _layer->setGeometry(rect());
    if (_vignette)
        _vignette->setGeometry(rect());
    if (_crt)
        _crt->setGeometry(rect());
    for (AmbientEmitter* e : std::as_const(_emitters))
        e->set_box(QRectF(rect()));
    _targeting_prompt->setGeometry(width() / 2 - 200, 8, 400, 30);
    if (_online)
        _online->relayout();
    if (_discover)
        _discover->setGeometry(rect());
    if (_phase_title)
        _phase_title->setGeometry(rect());
    _detail->setGeometry(rect());
    if (_settings_overlay)
        _settings_overlay->setGeometry(rect());
    restack();
}

void MainBoard::restack()
{
    // Bottom to top, above the layout: the combat log, the vignette (order
    // 5), the artifact row (order 5), the scanlines (order 6), the effects, the phase titles, the
    // notepad, the tooltip, the prompt, the discover, the detail sheet
    // (layer 80), and over everything the settings overlay with its noise.
    // A new layer of the screen takes its place in this list.
    const QList<QWidget*> order = {_combat_log, _vignette, _artifact_layer, _crt, _layer, _phase_title, playtest_notepad, _tooltip,
                                   _targeting_prompt, _discover, _detail, _settings_overlay};
    for (QWidget* w : order)
        if (w)
            w->raise();
    for (auto* glitch : findChildren<GlitchTransition*>(Qt::FindDirectChildrenOnly))
        glitch->raise();
}

bool MainBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _combat_log && event->type() == QEvent::Resize && _play) {
        if (!_combat_log->is_collapsed() != _laid_out_for_open_log)
            apply_layout();
    }
    // A zone's clipping frame is shown and hidden whenever the zone is.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        auto* zone = qobject_cast<QWidget*>(watched);
        if (QWidget* clip = zone ? zone->parentWidget() : nullptr; clip && clip != this)
            clip->setVisible(event->type() == QEvent::ShowToParent);
    }
    return QWidget::eventFilter(watched, event);
}

const QImage& MainBoard::backdrop()
{
    const QSize want(int(std::ceil(width() * atmosphere::_PARALLAX_OVERSCAN)),
                     int(std::ceil(height() * atmosphere::_PARALLAX_OVERSCAN)));
    if (_backdrop_tint != _tint || (!_backdrops.isEmpty() && _backdrops.cbegin()->size() != want)) {
        _backdrops.clear();
        _backdrop_tint = _tint;
    }
    QImage& kept = _backdrops[_phase];
    if (kept.isNull()) {
        QImage img = atmosphere::paint_backdrop(want, _phase == QStringLiteral("combat"));
        if (_tint != QColor(Qt::white)) {
            QPainter t(&img);
            t.setCompositionMode(QPainter::CompositionMode_Multiply);
            t.fillRect(img.rect(), _tint);
        }
        kept = img;
    }
    return kept;
}

void MainBoard::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // The backdrop, scaled up about the centre and offset by the parallax;
    // only the parts asked for are copied.
    const QImage& bg = backdrop();
    const QPoint origin((width() - bg.width()) / 2 + _parallax_drawn.x(), (height() - bg.height()) / 2 + _parallax_drawn.y());
    // What an opaque card face covers is left out: the face is painted over
    // it in this same repaint, and a whole frame has a third of the screen
    // under cards.
    const QList<QRect> faces = opaque_faces();
    const QRegion floor = faces.isEmpty() ? event->region() : event->region() - region_paint::united(faces);
    // Where the painter draws plainly on an image (the window's backing
    // store), the backdrop is copied into it and the motes and sparks are
    // blended in by hand: the painter's own copy and sprite draws under a
    // repaint region of many cells cost several times as much.
    // On a screen of two device pixels a pixel the backdrop's pixels and
    // the particles' sprites fill their blocks by hand: the painter draws
    // them scaled through its slow scaling rows.
    if (const region_paint::DirectTarget to = region_paint::direct_target_at_whole_scale(p);
        to && bg.format() == QImage::Format_RGB32 && QRect(origin, bg.size()).contains(rect())) {
        region_paint::copy_rows(to, bg, origin, floor);
        for (const AmbientEmitter* e : std::as_const(_emitters))
            e->blend_into(*to.image, floor, _glow != nullptr, to.offset, to.scale);
        return;
    }
    // On a screen too small for the overscan to take up the parallax, what
    // the backdrop leaves bare gets the window colour, as it would unpainted.
    if (const QRegion bare = floor - QRect(origin, bg.size()); !bare.isEmpty())
        for (const QRect& r : bare)
            p.fillRect(r, palette().window());
    for (const QRect& r : region_paint::pieces(floor, devicePixelRatioF()))
        p.drawImage(r, bg, r.translated(-origin));
    // The motes and sparks, just above the background.
    if (!_emitters.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const AmbientEmitter* e : std::as_const(_emitters))
            e->paint(p, _glow != nullptr, floor);
    }
}

QList<QRect> MainBoard::opaque_faces() const
{
    QList<QRect> out;
    for (ZoneView* v : {_shop, _opponent, _board, _hand}) {
        if (!v || !v->isVisible())
            continue;
        for (QWidget* face : v->card_views()) {
            const CardMotions* motions = face->isVisible() ? CardMotions::of(face) : nullptr;
            const QRect core = motions ? motions->opaque_face() : QRect();
            if (core.isEmpty())
                continue;
            // Only where the face shows: a zone scrolled or clipped cuts it.
            const QPoint at = face->mapTo(this, QPoint(0, 0));
            for (const QRect& r : face->visibleRegion() & core)
                out.append(r.translated(at));
        }
    }
    return out;
}

void MainBoard::build_atmosphere()
{
    if (_atmosphere_built)
        return;
    _atmosphere_built = true;
    // 1. The edge vignette.
    _vignette = new ScreenLayer(ScreenLayer::Kind::Vignette, QStringLiteral("VignetteLayer"), this);
    _vignette->set_vignette(0.42, 0.45);
    _vignette->setGeometry(rect());
    _vignette->show();
    // 3, 4. Dust, then sparks above it, over the visible screen (1280 x 720
    // until the size is known). Their own fixed seeds: decoration must not
    // draw from the match's random source.
    const QRectF box = size().isEmpty() ? QRectF(0, 0, 1280, 720) : QRectF(rect());
    _emitters.append(new AmbientEmitter(QStringLiteral("DustMotes"), dust_params(), 0xd057u, this));
    _emitters.append(new AmbientEmitter(QStringLiteral("ReactorSparks"), spark_params(), 0x5a4cu, this));
    for (AmbientEmitter* e : std::as_const(_emitters))
        e->set_box(box);
    // 5. The glow: colours above white get an additive halo.
    if (!findChild<QObject*>(QStringLiteral("GlowEnvironment"))) {
        _glow = new QObject(this);
        _glow->setObjectName(QStringLiteral("GlowEnvironment"));
    }
    restack();
    update();
}

void MainBoard::play_glitch_transition() { new GlitchTransition(this); }

void MainBoard::log_board_states()
{
    if (_combat_log)
        _combat_log->log_board_states();
}

bool MainBoard::open_settings_overlay()
{
    auto* overlay = new SettingsScreen(_world, this);
    overlay->is_overlay = true;
    if (auto* sound = dynamic_cast<AudioManager*>(_world->sound))
        overlay->apply_volume_settings = [sound] { sound->apply_volume_settings(); };
    QPointer<GameManager> gm(_gm);
    overlay->set_crt_overlay = [gm](bool on) {
        if (!gm)
            return;
        if (on)
            gm->_enable_crt_overlay();
        else
            gm->_disable_crt_overlay();
    };
    overlay->set_fullscreen = [this](bool on) {
        QWidget* win = window();
        if (on)
            win->showFullScreen();
        else
            win->showNormal();
    };
    connect(overlay, &SettingsScreen::closed, this, [gm] {
        if (gm)
            gm->_on_settings_overlay_closed();
    });
    overlay->setGeometry(rect());
    overlay->show();
    _settings_overlay = overlay;
    // The overlay over everything of the match screen, the noise over it as
    // it comes in.
    restack();
    return true;
}

void MainBoard::set_crt_overlay(bool on)
{
    if (on && !_crt) {
        _crt = new ScreenLayer(ScreenLayer::Kind::Scanlines, QStringLiteral("CRTLayer"), this);
        _crt->setGeometry(rect());
        _crt->show();
        restack();
    } else if (!on && _crt) {
        delete _crt;
        _crt = nullptr;
    }
}

void MainBoard::step_atmosphere(double delta)
{
    if (!_atmosphere_built || width() <= 0 || height() <= 0)
        return;
    // The parallax: the background leans away from the pointer. It is drawn
    // at whole pixels, so the screen repaints only when that changes.
    if (!_pointer)
        _pointer = new PointerWatch(this);
    if (QWindow* w = window()->windowHandle(); w != _pointer->watched())
        _pointer->watch(w);
    const QPointF target = atmosphere::parallax_target(QPointF(mapFromGlobal(_pointer->global_pos())), QSizeF(size()));
    _parallax = atmosphere::parallax_step(_parallax, target, delta);
    const QPoint drawn(int(std::lround(_parallax.x())), int(std::lround(_parallax.y())));
    const bool moved = drawn != _parallax_drawn;
    _parallax_drawn = drawn;
    // The particles move a fraction of a pixel per frame: a step every
    // twentieth of a second or so is smooth enough and repaints a third as
    // often. The step falls on a frame where the other stepped looks step.
    _particle_clock += delta;
    if (_particle_clock >= 0.05 && look_step_now()) {
        QList<QRect> dirty;
        for (AmbientEmitter* e : std::as_const(_emitters))
            dirty += e->advance(_particle_clock, devicePixelRatioF());
        _particle_clock = 0.0;
        if (!moved && !dirty.isEmpty()) {
            // What a card face covers needs no repaint: the face hides it.
            // Hundreds of mote-sized pieces become a few dozen cells: every
            // layer repaints a region piece by piece, so fewer pieces cost less.
            // The cells lie on the window's grid, whose rows the faces'
            // repaints share (see region_paint::SCREEN_ROW_GRID).
            const QPoint at = mapTo(window(), QPoint(0, 0));
            QList<QRect> hidden = opaque_faces();
            for (QRect& r : dirty)
                r.translate(at);
            for (QRect& r : hidden)
                r.translate(at);
            update(region_paint::snapped(dirty, PARTICLE_CELL, hidden).translated(-at));
        }
    }
    if (moved)
        update();
}

void MainBoard::keyPressEvent(QKeyEvent* event)
{
    if (_detail && _detail->handle_key(event->key())) {
        event->accept();
        return;
    }
    if (_gm && _gm->handle_unconsumed_key(event->key(), event->isAutoRepeat()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

ZoneView* MainBoard::zone_view(const Zone* zone) const
{
    for (ZoneView* v : {_shop, _opponent, _board, _hand})
        if (v && v->zone() == zone)
            return v;
    return nullptr;
}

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
    if (!v || !v->isVisible())
        return {};
    return QRectF(v->mapTo(this, QPoint(0, 0)), v->size());
}

JunkyardPhaseTitle* MainBoard::phase_title()
{
    if (!_phase_title) {
        _phase_title = new JunkyardPhaseTitle(this);
        _phase_title->setObjectName(QStringLiteral("PhaseTitle"));
        _phase_title->setGeometry(rect());
        restack();
    }
    return _phase_title;
}

QPointF MainBoard::centre_of(const QWidget* w) const
{
    return w ? QPointF(w->mapTo(this, w->rect().center())) : QPointF(width() / 2.0, height() / 2.0);
}

// ---- Labels and buttons ------------------------------------------------------

void MainBoard::hud_changed()
{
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
    // What shows is the controller's call: the shop controls in the shop
    // phase, the opponent's board in combat.
    const bool controls = h.shop_controls_visible;
    for (QWidget* w : {static_cast<QWidget*>(_roll), static_cast<QWidget*>(_freeze), static_cast<QWidget*>(_upgrade),
                       static_cast<QWidget*>(_sell), static_cast<QWidget*>(_shop), static_cast<QWidget*>(_hand),
                       _hand_row})
        w->setVisible(controls);
    _fight->setVisible(h.fight_visible);
    _opponent->setVisible(h.opponent_board_visible);
    style_fight_button();
}

void MainBoard::style_fight_button()
{
    const GameManager::Hud& h = _gm->hud;
    const int look = int(h.fight_look);
    // The urgent pulse restyles in twentieths of its swing, not every frame.
    const int pulse_step = h.fight_look == GameManager::FightLook::Urgent ? int(std::lround(h.fight_pulse * 20)) : -1;
    if (look == _fight_look && pulse_step == _fight_pulse_step)
        return;
    _fight_look = look;
    _fight_pulse_step = pulse_step;
    _fight->set_pulse_scale(pulse_step >= 0 ? 1.0 + 0.08 * pulse_step / 20.0 : 1.0);
    QString css;
    switch (h.fight_look) {
    case GameManager::FightLook::Normal:
        css = QStringLiteral(
            "QPushButton{background:rgba(26,51,26,0.9); border:2px solid rgba(76,178,64,0.8); border-radius:6px;"
            " padding:8px 16px; color:#B2FFA6; font-size:20px; font-weight:bold;}"
            "QPushButton:hover{background:rgba(38,76,31,0.95); border-color:#66D94C; color:#D9FFCC;}"
            "QPushButton:pressed{background:rgba(64,153,51,0.9);}");
        css += UITheme::disabled_button_css();
        break;
    case GameManager::FightLook::Warning:
        css = QStringLiteral(
            "QPushButton{background:rgba(51,31,13,0.9); border:2px solid rgba(230,128,38,0.9); border-radius:6px;"
            " padding:8px 16px; color:#FF9933; font-size:20px; font-weight:bold;}");
        css += UITheme::disabled_button_css();
        break;
    case GameManager::FightLook::Urgent: {
        const double p = pulse_step / 20.0;
        css = QStringLiteral("QPushButton{background:%1; border:3px solid %2; border-radius:6px; padding:8px 16px;"
                             " color:%3; font-size:17px; font-weight:bold;}")
                  .arg(rgba(0.25 + 0.15 * p, 0.04, 0.04, 0.95), rgba(1.0, 0.15 + 0.25 * p, 0.1, 1.0),
                       rgba(1.0, 0.15 + 0.25 * p, 0.15, 1.0));
        css += UITheme::disabled_button_css();
        break;
    }
    case GameManager::FightLook::Ready:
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
    // Words rise from just above the face as it stands now, lunge included,
    // so they never cover the stats they talk about.
    QPointF pos(width() / 2.0, height() / 2.0);
    if (const auto* face = qobject_cast<const MinionCardView*>(view_for(at)); face && face->isVisible())
        pos = QPointF(face->mapTo(this, QPoint(0, 0))) + face->floating_word_anchor();
    else if (const QRectF r = card_rect(at); !r.isEmpty())
        pos = r.center();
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

void MainBoard::apply_screen_shake(double x, double y) { _root->move(int(std::round(x)), int(std::round(y))); }

void MainBoard::set_health_pulse(bool on)
{
    if (on == _health_pulse)
        return;
    _health_pulse = on;
    if (!on) {
        if (auto* a = _health_label->findChild<QVariantAnimation*>(QStringLiteral("HealthPulse")))
            a->deleteLater();
        _health_label->set_text_color({});
        _health_label->setStyleSheet(label_css(HEALTH_COLOR, 18));
        return;
    }
    auto* a = new QVariantAnimation(_health_label);
    a->setObjectName(QStringLiteral("HealthPulse"));
    a->setStartValue(0.0);
    a->setKeyValueAt(0.5, 1.0);
    a->setEndValue(0.0);
    a->setDuration(1000);
    a->setLoopCount(-1);
    KeptLabel* l = _health_label;
    // The colour moves on the look steps (thirty colours a second) and is
    // laid on the kept label's text: a sheet set every frame would be parsed
    // and polished anew, the font with it, and the bar laid out again.
    connect(a, &QVariantAnimation::valueChanged, l, [l](const QVariant& v) {
        if (!look_step_now())
            return;
        const double t = v.toDouble();
        l->set_text_color(QColor::fromRgbF(float(std::min(1.0, 0.91 + 0.09 * t)), float(0.42 - 0.25 * t),
                                           float(0.35 - 0.2 * t)));
    });
    a->start();
}

void MainBoard::set_waiting_text(const QString& text) { _online->set_waiting_text(text); }
void MainBoard::show_elimination_toast(const QString& text) { _online->show_elimination_toast(text); }
void MainBoard::show_message_toast(const QString& text) { _online->show_message_toast(text); }
void MainBoard::show_sandbox_banner()
{
    _online->show_sandbox_banner();
    apply_layout(); // the rows move below the strip
}
void MainBoard::set_replays_button_visible(bool visible) { _combat_view->set_replays_visible(visible); }

void MainBoard::clear_stale_overlays()
{
    // What a skipped combat left: toasts, and every banner, overlay, word
    // and flash of the effects layer; cards and the layout stay.
    _online->clear_toasts();
    const auto sprites = _layer->sprites();
    for (const auto& s : sprites)
        _layer->remove(s);
    _layer->set_blocking(false);
}

void MainBoard::refresh_standings(bool rebuild)
{
    if (!_top_hud)
        return;
    if (rebuild || _top_hud->panels.isEmpty())
        _top_hud->_build_panels();
    else
        _top_hud->refresh();
}

void MainBoard::show_round_banner(const QString& text)
{
    // After the round's title card, which would hide it under its veil.
    const int n = text.section(QLatin1Char(' '), -1).toInt();
    PhaseOverlay::after_title(_world, _effects, [fx = _effects, n] { fx->_show_round_banner(n); });
}

void MainBoard::set_phase_background(const QString& phase)
{
    if (phase == QStringLiteral("shop") || phase == QStringLiteral("combat")) {
        _phase = phase;
        update();
    }
}

void MainBoard::play_upgrade_flash()
{
    _upgrade->play_gold_flash();
    _effects->_spawn_floating_text(QStringLiteral("Level Up!"), centre_of(_tier_label), QColor(0xFF, 0xD9, 0x4D), 24);
    _effects->_punch_label(_tier_label);
    _effects->_flash_upgrade();
}

void MainBoard::set_shop_frozen_look(bool on)
{
    // Tint, frost and "FROZEN" on each card of the row, and the opacity
    // pulse that runs for as long as the row stays frozen.
    _frozen_look = on;
    for (QWidget* v : _shop->card_views())
        card_motion::set_frozen(v, on);
}

void MainBoard::play_shop_entrance()
{
    // One frame later, when the new row has its places: each card slides
    // down into its place and fades in, 0.06 s after the one to its left.
    QPointer<ZoneView> shop = _shop;
    _world->frames->defer(this, [shop] {
        if (!shop || !shop->isVisible())
            return;
        const QList<QWidget*> views = shop->card_views();
        for (int i = 0; i < views.size(); ++i)
            card_motion::play_entrance(views.at(i), views.at(i)->pos(), 60 * i);
    });
}

void MainBoard::play_sell_shrink(const Card* card)
{
    QWidget* v = view_for(card);
    if (!v || !v->isVisible())
        return;
    EffectsLayer::Sprite s;
    s.kind = EffectsLayer::Sprite::Image;
    s.pixmap = CombatView::grab_face(v);
    s.pos = centre_of(v);
    s.z = 9;
    auto sp = _layer->add(s);
    QPointer<EffectsLayer> layer = _layer;
    auto* a = new QVariantAnimation(_layer);
    a->setStartValue(1.0);
    a->setEndValue(0.2);
    a->setDuration(200);
    a->setEasingCurve(QEasingCurve::InBack);
    connect(a, &QVariantAnimation::valueChanged, _layer, [sp, layer](const QVariant& val) {
        sp->scale = val.toDouble();
        sp->opacity = (val.toDouble() - 0.2) / 0.8;
        if (layer)
            layer->refresh();
    });
    connect(a, &QVariantAnimation::finished, _layer, [sp, layer] {
        if (layer)
            layer->remove(sp);
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainBoard::card_landed(const Card* card, bool deployed)
{
    QWidget* v = view_for(card);
    if (!card || !v)
        return;
    // Into the hand: a quick bounce, no sound of its own.
    if (card->zone() && card->zone()->kind() == ZoneKind::Hand) {
        _effects->bounce_face(v, CombatView::grab_face(v), centre_of(v), 0.85, 1.06, 100, 80);
        return;
    }
    const auto* unit = qobject_cast<const MinionCard*>(card);
    if (!unit)
        return;
    const bool reveal = deployed && unit->tier >= 5;
    if (reveal) {
        // The reveal: the card's picture zooms up over everything and back.
        ovn::play_sfx(QStringLiteral("round_bell"), -3.0);
        EffectsLayer::Sprite s;
        s.kind = EffectsLayer::Sprite::Image;
        s.pixmap = CombatView::grab_face(v);
        s.pos = centre_of(v);
        s.z = 100;
        auto sp = _layer->add(s);
        const double factor = std::clamp(height() * 0.5 / std::max(1, v->height()), 1.5, 3.5);
        QPointer<EffectsLayer> layer = _layer;
        auto* a = new QVariantAnimation(_layer);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        a->setDuration(700);
        connect(a, &QVariantAnimation::valueChanged, _layer, [sp, layer, factor](const QVariant& val) {
            const double x = val.toDouble() * 0.7;
            const double up = QEasingCurve(QEasingCurve::OutBack).valueForProgress(std::clamp(x / 0.2, 0.0, 1.0));
            const double down = std::clamp((x - 0.5) / 0.2, 0.0, 1.0);
            sp->scale = 1.0 + (factor - 1.0) * up * (1.0 - down);
            if (layer)
                layer->refresh();
        });
        connect(a, &QVariantAnimation::finished, _layer, [sp, layer] {
            if (layer)
                layer->remove(sp);
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // After the reveal (0.7 s) or at once: the slam and the bounce, and one
    // frame later the burst of a deployed unit, while its face still shows.
    QPointer<QWidget> guard(v);
    const QColor burst = QColor(MinionCard::faction_color(unit->faction, QStringLiteral("#999999"))).lighter(130);
    const int count = std::clamp(4 + 3 * unit->tier, 6, 22);
    const auto slam = [this, guard, deployed, burst, count] {
        if (!guard)
            return;
        ovn::play_sfx(QStringLiteral("card_slam"), -6.0);
        _effects->bounce_face(guard, CombatView::grab_face(guard), centre_of(guard), 0.8, 1.15, 80, 120);
        if (!deployed)
            return;
        _world->frames->defer(this, [this, guard, burst, count] {
            if (guard && guard->isVisible())
                _effects->burst(centre_of(guard), burst, count, 8, 20, 50, 0.35);
        });
    };
    if (reveal)
        QTimer::singleShot(700, this, slam);
    else
        slam();
}

void MainBoard::show_shop_rows()
{
    hud_changed();
    // The shop row and the hand row fade in from transparent (0.3 s).
    for (QWidget* w : {_shop_clip, _hand_row}) {
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(0.0);
        w->setGraphicsEffect(effect);
        auto* anim = new QPropertyAnimation(effect, "opacity", effect);
        anim->setDuration(300);
        anim->setEndValue(1.0);
        QPointer<QWidget> guard(w);
        connect(anim, &QPropertyAnimation::finished, w, [guard, effect] {
            if (guard && guard->graphicsEffect() == effect)
                guard->setGraphicsEffect(nullptr);
        });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void MainBoard::show_card_tooltip(const Card* card)
{
    const tooltip::Content c = tooltip::content_for(card);
    if (!c.valid)
        return;
    _tooltip->set_content(c);
    const QRectF r = card_rect(card);
    const QPointF at = tooltip::position_for(r, width(), _tooltip->height());
    _tooltip->move(at.toPoint());
    _tooltip->show_growing();
}

void MainBoard::hide_card_tooltip() { _tooltip->hide_now(); }

// Both reach the screen in either phase: the controller sends them to its
// presenter, never to the combat presenter.
void MainBoard::append_card_link(const QString& card_name)
{
    if (playtest_notepad)
        playtest_notepad->append_card_link(card_name);
}

void MainBoard::toggle_notepad()
{
    if (playtest_notepad)
        playtest_notepad->toggle();
}

void MainBoard::show_targeting_prompt(const QString& text)
{
    _targeting_prompt->setText(text);
    _targeting_prompt->show();
    restack();
}

void MainBoard::hide_targeting_prompt() { _targeting_prompt->hide(); }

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
            v->setGraphicsEffect(nullptr);
        }
    }
}

void MainBoard::show_discover(const QList<QVariantMap>& options)
{
    hide_discover();
    _discover = new DiscoverOverlay(options, this);
    _discover->setGeometry(rect());
    connect(_discover, &DiscoverOverlay::chosen, _gm, &GameManager::choose_discover_option);
    _discover->show();
    restack();
}

void MainBoard::show_card_detail(const Card* card, const QVariantMap& record)
{
    Card* live = const_cast<Card*>(card);
    _detail->show_for_card(live, view_for(card), record);
}

void MainBoard::hide_discover()
{
    if (_discover) {
        _discover->hide();
        _discover->deleteLater();
        _discover = nullptr;
    }
}
