/*
 * Builds the title hub and keeps it in step with MainMenuModel, which holds the state while the
 * widgets show it and send presses back. The constructor builds the children, opens the model and
 * starts the fade-in; after that each model change runs through refresh(). Positions are set by
 * hand in layout_children(), which first lets apply_scale() fit fonts and spacing to the window.
 * UpdateFlow's signals create and remove the update dialog and overlay. Frame ticks move the
 * embers and twinkles, which pass over a backdrop kept as a picture.
 */
#include "ui/screens/main_menu.h"

#include "core/base/frame_tick.h"
#include "core/base/paths.h"
#include "core/platform_ports.h"
#include "core/world.h"
#include "services/audio_manager.h"
#include "services/update_flow.h"
#include "ui/screens/main_menu_ambient.h"
#include "ui/screens/main_menu_model.h"
#include "ui/screens/message_overlay.h"
#include "ui/app_window.h"
#include "ui/region_paint.h"
#include "ui/scene_transition.h"
#include "ui/ui_theme.h"
#include "ui/widgets/kept_button.h"
#include "ui/widgets/kept_label.h"

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>


namespace {

QColor rgba(const MainMenuModel::Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

// Ends with a semicolon, so callers can append further declarations to it.
QString color_css(const QColor& c) { return QStringLiteral("color: %1;").arg(UITheme::css_color(c)); }

// The display font at a size, as style-sheet text: the screen's skin is a
// style sheet, which a widget's own font would not win against.
QString display_css(int px)
{
    // The fonts have to be there before font_display is read. With no display font, only the size
    // is set and the skin's font stays.
    UITheme::ensure_fonts();
    QString css = QStringLiteral(" font-size: %1px;").arg(px);
    if (!UITheme::font_display.isEmpty())
        css += QStringLiteral(" font-family: \"%1\"; font-weight: bold;").arg(UITheme::font_display);
    return css;
}

// A layer that fills itself with one colour at an opacity and takes every
// press that lands on it, so nothing under it can be used.
class Shade : public QWidget
{
public:
    Shade(const QColor& color, QWidget* parent) : QWidget(parent), color(color)
    {
        // Qt must not fill the layer before it paints, since what lies below has to show through
        // at opacities under 1.
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QColor color;
    // Read when painting. Changing it on a shade that is already shown needs an update() as well.
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setOpacity(opacity);
        // Only what is repainted, piece by piece (see region_paint).
        for (const QRect& r : region_paint::pieces(event->region(), devicePixelRatioF()))
            p.fillRect(r, color);
    }
    // The empty bodies do the blocking: QWidget's own handlers ignore the event, which would pass
    // it on to the parent, while an override that does nothing leaves it accepted.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent*) override {}
};

// The backdrop: a warm dark gradient, a rusted glow on the horizon, plate
// seams and the title, with a vignette darkening the edges, drawn once per
// size and copied after that. Both fade in as the menu opens (`opacity`,
// then `veil`); once they are in, the two are one opaque picture, copied
// where the embers and twinkles ask for a repaint.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("LogoBackground"));
        setAttribute(Qt::WA_NoSystemBackground);
        // Promises Qt that paintEvent() covers every pixel it is asked for. It keeps that by
        // copying an opaque picture or, during the fade, by laying black first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Both strengths are set from outside by start_intro(), which then calls update().
    double opacity = 0.0;
    double veil = 0.0; // the vignette's strength

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // With the timing of start_intro(), both values reach 1 at 0.8 s, and the single picture
        // is used from then on.
        const bool in = opacity >= 1.0 && veil >= 1.0;
        // Redraws after a size change, or when a fade is wanted but the plain picture has already
        // been given up. In the settled state a null _plain is normal and causes no redraw.
        if (_drawn_for != size() || (!in && _plain.isNull()))
            draw_cache();
        QPainter p(this);
        const QRegion& region = event->region();
        if (in) {
            // The two become one; each alone is not needed again (a
            // screen-sized picture is 33 MB at 3840x2160).
            if (_veiled.isNull()) {
                // _veiled is null here, so the move leaves _plain null without copying a pixel.
                // That null is what the test at the top relies on should a fade be asked for
                // again.
                _veiled = std::move(_plain);
                QPainter v(&_veiled);
                v.drawImage(0, 0, _vignette);
                _vignette = QImage();
            }
            // Where the painter draws plainly on the window's backing
            // store, the rows are copied by hand: a frame's embers ask for
            // a hundred scattered rectangles or more, each one a draw of
            // the painter's own otherwise.
            if (const region_paint::DirectTarget to = region_paint::direct_target(p)) {
                // The target converts to false when the painter cannot be bypassed, for instance
                // because it draws somewhere other than the backing store; the loop below then
                // does the same copy through the painter.
                region_paint::copy_rows(to, _veiled, QPoint(), region);
                return;
            }
            for (const QRect& r : region_paint::pieces(region, devicePixelRatioF()))
                p.drawImage(r, _veiled, r);
            return;
        }
        // Only what is repainted, piece by piece: the bounding rectangle of
        // a frame's embers is most of the screen, and one draw clipped to
        // their scattered region goes span by span through Qt's worker
        // threads (see region_paint).
        const QList<QRect> pieces = region_paint::pieces(region, devicePixelRatioF());
        // The picture is translucent while it fades in, so it needs known pixels beneath it.
        // Without the black, each step would blend with what the last frame left.
        if (opacity < 1.0)
            for (const QRect& r : pieces)
                p.fillRect(r, Qt::black);
        p.setOpacity(opacity);
        for (const QRect& r : pieces)
            p.drawImage(r, _plain, r);
        if (veil <= 0.0)
            return;
        p.setOpacity(veil);
        for (const QRect& r : pieces)
            p.drawImage(r, _vignette, r);
    }

private:
    // Draws the plain backdrop and the vignette at the widget's size and drops the merged picture,
    // which the next settled paint puts together again. All measures are fractions of the width
    // and height, so the scene keeps its proportions.
    void draw_cache()
    {
        _drawn_for = size();
        _plain = QImage(size(), QImage::Format_RGB32);
        _veiled = QImage();
        QPainter p(&_plain);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0.0, QColor(0x0E, 0x0B, 0x09));
        sky.setColorAt(0.55, QColor(0x22, 0x18, 0x11));
        sky.setColorAt(0.78, QColor(0x3A, 0x22, 0x12));
        sky.setColorAt(1.0, QColor(0x12, 0x0D, 0x0A));
        p.fillRect(rect(), sky);
        // Centred 80 percent of the way down, behind the heaps. At 1280x720 that is (640, 576),
        // fading to nothing at a radius of 704 px.
        QRadialGradient glow(QPointF(w * 0.5, h * 0.8), w * 0.55);
        glow.setColorAt(0.0, QColor(0xB0, 0x6A, 0x3A, 90));
        glow.setColorAt(1.0, QColor(0xB0, 0x6A, 0x3A, 0));
        p.fillRect(rect(), glow);
        // Scrap heaps on the horizon.
        QPainterPath heaps;
        heaps.moveTo(0, h);
        // 25 points from the left edge to the right. The waves move the height by at most 0.08
        // around 0.80, so the outline stays between 72 and 88 percent of the way down, and since
        // they depend on i alone it has the same shape at every size.
        for (int i = 0; i <= 24; ++i) {
            const double x = w * i / 24.0;
            const double y = h * (0.80 + 0.05 * std::sin(i * 1.7) + 0.03 * std::cos(i * 3.1));
            heaps.lineTo(x, y);
        }
        heaps.lineTo(w, h);
        heaps.closeSubpath();
        p.fillPath(heaps, QColor(0x0B, 0x08, 0x06));
        // Plate seams.
        p.setPen(QPen(QColor(0x3A, 0x2E, 0x22, 70), 1));
        // Five lines a ninth of the height apart, at 80, 160, 240, 320 and 400 px in a 720 px
        // window; the part below is left without seams.
        for (int i = 1; i < 6; ++i)
            p.drawLine(QPointF(0, h * i / 9.0), QPointF(w, h * i / 9.0));
        // The title.
        UITheme::ensure_fonts();
        // 14 percent of the height but at least 48 px: 720 gives 100, while 300 would give 42 and
        // is lifted to 48.
        QFont title = UITheme::font(UITheme::font_display, std::max(48, int(h * 0.14)));
        title.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.012);
        p.setFont(title);
        const QRectF title_box(0, h * 0.06, w, h * 0.2);
        // The shadow goes first, shifted down by 0.6 percent of the height, about 4 px at 720. The
        // coloured title is then drawn over it.
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(title_box.translated(0, h * 0.006), Qt::AlignCenter, QStringLiteral("OSTREVANE"));
        p.setPen(QColor(0xD0, 0x8A, 0x4A));
        p.drawText(title_box, Qt::AlignCenter, QStringLiteral("OSTREVANE"));
        p.end();
        // The vignette over the edges: clear in the middle, 170 of 255 dark
        // at the far corners.
        _vignette = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        _vignette.fill(Qt::transparent);
        QPainter v(&_vignette);
        QRadialGradient g(QPointF(w / 2.0, h / 2.0), std::max(w, h) * 0.75);
        g.setColorAt(0.45, QColor(0, 0, 0, 0));
        g.setColorAt(1.0, QColor(0, 0, 0, 170));
        v.fillRect(_vignette.rect(), g);
    }

    QSize _drawn_for;  // the size the pictures are drawn for
    QImage _plain;    // the backdrop alone, opaque, while the two fade in
    QImage _vignette; // the darkening, translucent, while the two fade in
    QImage _veiled;   // the two together, once both are in
};

// A label of plain text, kept as a picture while it shows the same (the
// embers pass behind the hub's lines all the time).
QLabel* plain_label(const QString& name, QWidget* parent)
{
    auto* l = new KeptLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Style sheets name the vertical padding first, so the markers are swapped: (8, 4) becomes
// "padding: 4px 8px". The result holds complete rules, and callers may append another to override
// part of it.
QString bordered_button_css(int margin_h, int margin_v)
{
    return QStringLiteral("QPushButton { background: rgba(26, 22, 18, 0.92); color: rgba(232, 214, 186, 1);"
                          " border: 2px solid rgba(107, 74, 42, 0.9); border-radius: 6px; padding: %2px %1px;"
                          " font-size: 14px; }"
                          "QPushButton:hover { background: rgba(46, 38, 30, 0.95); border-color: rgba(176, 122, 66, 1); }")
        .arg(margin_h)
        .arg(margin_v);
}

} // namespace

// The model and the update flow are made before build(), because build() connects buttons to the
// model. The signals are connected after it, once the widgets their handlers touch exist. The
// world is kept as a plain pointer and used throughout, so it has to outlive the menu.
MainMenu::MainMenu(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("MainMenu"));
    // Qt need not clear the menu before painting, since the backdrop child is stretched over all
    // of it and is opaque itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    _model = new MainMenuModel(world, this);
    _updates = new UpdateFlow(world, this);
    build();

    connect(_model, &MainMenuModel::changed, this, &MainMenu::refresh);
    connect(_model, &MainMenuModel::login_closed, this, &MainMenu::refresh_login);
    connect(_model, &MainMenuModel::scene_requested, this, &MainMenu::scene_requested);
    connect(_model, &MainMenuModel::settings_requested, this,
            [this] { emit scene_requested(QStringLiteral("settings_menu")); });
    connect(_model, &MainMenuModel::quit_requested, this, &MainMenu::quit_requested);
    connect(_model, &MainMenuModel::messages_toggle_requested, this, &MainMenu::toggle_messages);
    connect(_updates, &UpdateFlow::version_text_changed, this, [this](const QString& text) { _version->setText(text); });
    connect(_updates, &UpdateFlow::update_offered, this, &MainMenu::show_update_dialog);
    connect(_updates, &UpdateFlow::overlay_shown, this, &MainMenu::show_update_overlay);
    connect(_updates, &UpdateFlow::progress_changed, this,
            [this](const QString& text) {
                // The label exists only while the update overlay is up. A text that arrives
                // earlier is not lost, as show_update_overlay() reads the current one when it
                // builds the label.
                if (_update_progress)
                    _update_progress->setText(text);
            });
    connect(_updates, &UpdateFlow::overlay_removed, this, &MainMenu::hide_update_overlay);
    connect(_updates, &UpdateFlow::server_unreachable_found, _model, &MainMenuModel::note_server_unreachable);
    // A world may come without a frame source; the effects then move only when advance() is
    // called.
    if (world->frames)
        connect(world->frames, &FrameTick::frame, this, [this](double delta) {
            _embers->advance(delta);
            _twinkles->advance(delta);
        });

    // Opening, in order: music and look, statistics, buttons, effects, the
    // version check, then the gates and the online row.
    if (auto* audio = qobject_cast<AudioManager*>(world->find(QStringLiteral("AudioManager"))))
        audio->play_title_music();
    UITheme::apply_to(this);
    if (AppWindow* window = AppWindow::instance()) {
        // The model keeps this function, so it holds a guarded pointer: once the transition object
        // is gone, the answer is false instead of a call through a dead pointer.
        QPointer<SceneTransition> screens = window->transition();
        _model->has_screen = [screens](const QString& name) { return screens && screens->has_screen(name); };
    }
    // Emptied before the fetch is started, so a text that arrives during the call is not wiped
    // afterwards.
    _version->clear();
    _updates->_fetch_server_version();
    _model->open();
    // Brings the widgets in line once by hand, whether or not open() announced a change.
    refresh();
    refresh_login();
    start_intro();
}

// Closes the model while it and the widgets are still alive; as children of the menu they are
// deleted only after this body has run.
MainMenu::~MainMenu() { _model->close(); }

// Siblings made later lie above earlier ones, so the order here is the starting order of the
// layers, from the backdrop up to the sign-in form. No positions are set for the menu's direct
// children; layout_children() does that.
void MainMenu::build()
{
    _logo = new Backdrop(this);
    // The embers and, further down, the twinkles get the address of the world's one random
    // generator, so both depend on the world staying alive.
    _embers = new EmberParticles(&_world->rng, this);

    _stats = plain_label(QStringLiteral("StatsLabel"), this);
    _stats->setAlignment(Qt::AlignCenter);
    UITheme::ensure_fonts();
    if (!UITheme::font_display.isEmpty())
        _stats->setStyleSheet(color_css(UITheme::TEXT_SECONDARY) + display_css(18));
    _auth = plain_label(QStringLiteral("AuthLabel"), this);
    _auth->setAlignment(Qt::AlignCenter);
    _auth->setStyleSheet(color_css(UITheme::WARNING_AMBER) + QStringLiteral(" font-size: 16px;"));
    _version = plain_label(QStringLiteral("VersionLabel"), this);
    _version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _version->setStyleSheet(color_css(UITheme::TEXT_SECONDARY) + QStringLiteral(" font-size: 13px;"));

    _buttons = new QWidget(this);
    _buttons->setObjectName(QStringLiteral("ButtonContainer"));
    _buttons_layout = new QVBoxLayout(_buttons);
    _buttons_layout->setContentsMargins(0, 0, 0, 0);
    _buttons_layout->setSpacing(10);
    _sync_line = plain_label(QStringLiteral("ArtSyncStatus"), _buttons);
    _sync_line->setAlignment(Qt::AlignCenter);
    _sync_line->setStyleSheet(QStringLiteral("color: rgba(255, 217, 140, 0.9); font-size: 14px;"));
    _sync_line->hide();
    _buttons_layout->addWidget(_sync_line);
    // Makes one button of the column and adds it below the previous one, so the order of the calls
    // is the order on screen. A null `press` leaves the button unconnected, as for Find Match.
    const auto make = [this](const QString& name, const QString& caption, void (MainMenuModel::*press)()) {
        // The embers pass behind these all the time: each keeps its look.
        auto* b = new KeptBoxButton(caption, _buttons);
        b->keep_label(true);
        b->setObjectName(name);
        b->setMinimumHeight(48);
        b->setFocusPolicy(Qt::NoFocus);
        _buttons_layout->addWidget(b);
        if (press)
            connect(b, &QPushButton::clicked, _model, press);
        return b;
    };
    _rumble = make(QStringLiteral("RumbleButton"), QStringLiteral("Rumble"), &MainMenuModel::_on_rumble_button_pressed);
    _duel = make(QStringLiteral("DuelButton"), QStringLiteral("Duel"), &MainMenuModel::_on_duel_button_pressed);
    _find_match = make(QStringLiteral("FindMatchButton"), QStringLiteral("Find Match"), nullptr);
    _creative =
        make(QStringLiteral("CreativeButton"), QStringLiteral("Creative"), &MainMenuModel::_on_creative_button_pressed);
    _settings =
        make(QStringLiteral("SettingsButton"), QStringLiteral("Settings"), &MainMenuModel::_on_settings_button_pressed);
    _quit = make(QStringLiteral("QuitButton"), QStringLiteral("Quit"), &MainMenuModel::_on_quit_button_pressed);
    // Collects the spare height at the bottom, so the buttons stay packed at the top of the
    // column.
    _buttons_layout->addStretch(1);
    // The hub has no matchmaking search: Find Match stays hidden for good.
    _find_match->hide();
    _rumble->setMinimumHeight(60);
    UITheme::style_button_primary(_rumble);
    UITheme::style_button_secondary(_duel);
    UITheme::style_button_secondary(_creative);
    UITheme::style_button_tertiary(_settings);
    UITheme::style_button_tertiary(_quit);
    UITheme::style_button_secondary(_find_match);
    // A gated button looks shut, not only greyed in its lettering.
    for (QPushButton* b : {_rumble, _duel, _find_match, _creative})
        b->setStyleSheet(b->styleSheet() + UITheme::disabled_button_css());
    // A copy of each finished sheet, taken after the last styling step. apply_scale() builds from
    // this copy each time; adding to the current sheet instead would make it longer with every
    // rescale. Styling added to these buttons later has to be in the copy too, or the next rescale
    // drops it.
    for (QPushButton* b : {_rumble, _duel, _find_match, _creative, _settings, _quit})
        b->setProperty("base_css", b->styleSheet());

    _online = new QWidget(this);
    _online->setObjectName(QStringLiteral("OnlineContainer"));
    auto* row = new QHBoxLayout(_online);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _online_status = plain_label(QStringLiteral("OnlineStatus"), _online);
    _online_status->setStyleSheet(QStringLiteral("font-size: 15px;"));
    row->addWidget(_online_status);
    _friends_button = new QPushButton(QStringLiteral("Friends"), _online);
    _friends_button->setObjectName(QStringLiteral("FriendsButton"));
    _friends_button->setStyleSheet(bordered_button_css(8, 4));
    _friends_button->setFocusPolicy(Qt::NoFocus);
    connect(_friends_button, &QPushButton::clicked, _model, &MainMenuModel::_on_friends_button_pressed);
    row->addWidget(_friends_button);
    _messages_button = new QPushButton(QStringLiteral("Messages"), _online);
    _messages_button->setObjectName(QStringLiteral("MessagesButton"));
    _messages_button->setStyleSheet(bordered_button_css(12, 6));
    _messages_button->setFocusPolicy(Qt::NoFocus);
    _messages_button->hide();
    connect(_messages_button, &QPushButton::clicked, _model, &MainMenuModel::_on_messages_button_pressed);
    row->addWidget(_messages_button);
    row->addStretch(1);

    build_friends_panel();

    _invite = new QFrame(this);
    _invite->setObjectName(QStringLiteral("InvitePopup"));
    _invite->setStyleSheet(QStringLiteral("#InvitePopup { background: rgba(20, 17, 14, 0.97); border: 2px solid "
                                          "rgba(204, 140, 51, 0.9); border-radius: 10px; }"));
    auto* inv = new QVBoxLayout(_invite);
    inv->setContentsMargins(20, 16, 20, 16);
    _invite_text = plain_label(QStringLiteral("InviteText"), _invite);
    _invite_text->setAlignment(Qt::AlignCenter);
    _invite_text->setWordWrap(true);
    _invite_text->setStyleSheet(QStringLiteral("color: rgba(232, 214, 186, 1); font-size: 16px;"));
    inv->addWidget(_invite_text);
    auto* answers = new QHBoxLayout;
    answers->setSpacing(20);
    answers->addStretch(1);
    auto* accept = new QPushButton(QStringLiteral("Accept"), _invite);
    accept->setObjectName(QStringLiteral("InviteAccept"));
    // The added rule has the same selector as the one in the shared sheet, and of two equal rules
    // the later wins, so only the lettering changes colour.
    accept->setStyleSheet(bordered_button_css(14, 6) + QStringLiteral("QPushButton { color: rgb(110, 220, 110); }"));
    auto* decline = new QPushButton(QStringLiteral("Decline"), _invite);
    decline->setObjectName(QStringLiteral("InviteDecline"));
    decline->setStyleSheet(bordered_button_css(14, 6) + QStringLiteral("QPushButton { color: rgb(230, 100, 90); }"));
    connect(accept, &QPushButton::clicked, _model, &MainMenuModel::_accept_invite);
    connect(decline, &QPushButton::clicked, _model, &MainMenuModel::_decline_invite);
    answers->addWidget(accept);
    answers->addWidget(decline);
    answers->addStretch(1);
    inv->addLayout(answers);
    _invite->hide();

    // Made after the buttons and the invite popup, and therefore drawn above them.
    _twinkles = new TwinkleLayer(&_world->rng, this);

    // The sandbox banner lies over everything but the sign-in form's own layer.
    _sandbox_banner = new QWidget(this);
    _sandbox_banner->setObjectName(QStringLiteral("SandboxBanner"));
    // The banner is as wide as the window, so presses have to pass through it to whatever lies
    // below.
    _sandbox_banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    _sandbox_banner->setAttribute(Qt::WA_StyledBackground);
    _sandbox_banner->setStyleSheet(QStringLiteral("#SandboxBanner { background: rgba(0, 0, 0, 0.5); }"));
    auto* banner_layout = new QVBoxLayout(_sandbox_banner);
    banner_layout->setContentsMargins(0, 2, 0, 2);
    auto* banner = plain_label(QStringLiteral("SandboxLabel"), _sandbox_banner);
    banner->setText(QStringLiteral("SANDBOX TESTING MODE"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("color: rgba(77, 255, 77, 0.85);") + display_css(18));
    banner_layout->addWidget(banner);
    _sandbox_banner->hide();

    build_login();
}

// Builds the frame only; refresh_friends() fills _friend_list. The stretch belongs to the outer
// layout, so the list's own layout can be emptied completely without losing it.
void MainMenu::build_friends_panel()
{
    _friends_panel = new QFrame(this);
    _friends_panel->setObjectName(QStringLiteral("FriendsPanel"));
    _friends_panel->setStyleSheet(QStringLiteral("#FriendsPanel { background: rgba(20, 17, 14, 0.96); border: 2px "
                                                 "solid rgba(107, 74, 42, 0.9); border-radius: 8px; }"));
    auto* vbox = new QVBoxLayout(_friends_panel);
    vbox->setObjectName(QStringLiteral("FriendsVBox"));
    vbox->setContentsMargins(12, 10, 12, 10);
    auto* list = new QWidget(_friends_panel);
    list->setObjectName(QStringLiteral("FriendList"));
    _friend_list = new QVBoxLayout(list);
    _friend_list->setContentsMargins(0, 0, 0, 0);
    _friend_list->setSpacing(6);
    vbox->addWidget(list);
    vbox->addStretch(1);
    _friends_panel->hide();
}

// Stacks a shade over the whole menu, a scroll area in the shade and the form in the middle of
// that. The form starts hidden, and refresh_login() shows it when the model asks for it.
void MainMenu::build_login()
{
    auto* overlay = new Shade(QColor(0, 0, 0), this);
    overlay->opacity = 0.85;
    _login = overlay;
    _login->setObjectName(QStringLiteral("LoginOverlay"));
    auto* outer = new QVBoxLayout(_login);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(_login);
    scroll->setObjectName(QStringLiteral("LoginScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #LoginCentre { background: transparent; }"));
    outer->addWidget(scroll);
    auto* centre = new QWidget;
    centre->setObjectName(QStringLiteral("LoginCentre"));
    // In a window lower than this the form scrolls instead of being squeezed; in a higher one the
    // stretches above and below keep it centred.
    centre->setMinimumHeight(400);
    auto* centring = new QVBoxLayout(centre);
    centring->addStretch(1);
    auto* panel = new QFrame(centre);
    panel->setObjectName(QStringLiteral("LoginPanel"));
    panel->setStyleSheet(QStringLiteral(
        "#LoginPanel { background: rgba(31, 28, 23, 0.95); border: 2px solid rgba(153, 102, 38, 0.8);"
        " border-radius: 12px; }"
        "QLabel { background: transparent; }"
        "QLineEdit { background: rgba(15, 13, 11, 1); color: rgb(232, 221, 201); border: 1px solid rgba(90, 74, 56, 1);"
        " border-radius: 6px; padding: 4px 8px; font-size: 15px; min-height: 36px; }"
        "QLineEdit:focus { border-color: rgba(204, 140, 51, 1); }"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(12);
    // 320 px for the form itself plus the layout's margins of 32 on either side.
    panel->setMinimumWidth(320 + 64);
    const auto label = [panel](const QString& name, const QString& text, const QString& css) {
        QLabel* l = plain_label(name, panel);
        l->setText(text);
        l->setStyleSheet(css);
        return l;
    };
    QLabel* title = label(QStringLiteral("LoginTitle"), QStringLiteral("OSTREVANE"),
                          QStringLiteral("color: rgb(217, 140, 51); font-size: 22px; font-weight: bold;"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* subtitle = label(QStringLiteral("LoginSubtitle"), QStringLiteral("Sign in to play online"),
                             QStringLiteral("color: rgb(166, 153, 133); font-size: 13px;"));
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);
    column->addSpacing(4);
    column->addWidget(label(QStringLiteral("UsernameLabel"), QStringLiteral("Username"),
                            QStringLiteral("color: rgb(232, 221, 201); font-size: 12px;")));
    _login_username = new QLineEdit(panel);
    _login_username->setObjectName(QStringLiteral("LoginUsername"));
    _login_username->setPlaceholderText(QStringLiteral("3-20 chars, letters/numbers/underscores"));
    column->addWidget(_login_username);
    column->addWidget(label(QStringLiteral("PasswordLabel"), QStringLiteral("Password"),
                            QStringLiteral("color: rgb(232, 221, 201); font-size: 12px;")));
    _login_password = new QLineEdit(panel);
    _login_password->setObjectName(QStringLiteral("LoginPassword"));
    _login_password->setPlaceholderText(QStringLiteral("Min 6 characters"));
    _login_password->setEchoMode(QLineEdit::Password);
    column->addWidget(_login_password);
    // Starts without text or style; refresh() fills in both while the form is open.
    _login_status = label(QStringLiteral("LoginStatus"), {}, {});
    _login_status->setAlignment(Qt::AlignCenter);
    _login_status->setWordWrap(true);
    column->addWidget(_login_status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _login_btn = new QPushButton(QStringLiteral("Sign In"), panel);
    _login_btn->setObjectName(QStringLiteral("LoginButton"));
    _login_btn->setMinimumSize(130, 38);
    _login_btn->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(184, 110, 36); color: rgb(26, 14, 6); border: 2px solid rgb(230, 160, 80);"
        " border-radius: 6px; font-size: 14px; font-weight: bold; padding: 4px 16px; }"
        "QPushButton:hover { background: rgb(208, 132, 52); border-color: rgb(255, 196, 120); }"
        "QPushButton:disabled { background: rgb(90, 62, 36); color: rgb(60, 44, 30); border-color: rgb(120, 90, 60); }"));
    buttons->addWidget(_login_btn);
    _offline_btn = new QPushButton(QStringLiteral("Play offline"), panel);
    _offline_btn->setObjectName(QStringLiteral("PlayOfflineButton"));
    _offline_btn->setMinimumSize(130, 38);
    _offline_btn->setStyleSheet(bordered_button_css(16, 4));
    _offline_btn->hide();
    buttons->addWidget(_offline_btn);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* account = new QHBoxLayout;
    account->addStretch(1);
    account->addWidget(label(QStringLiteral("NoAccountLabel"), QStringLiteral("No account?"),
                             QStringLiteral("color: rgb(166, 153, 133); font-size: 12px;")));
    // Read once, when the form is built. The link shows only the host, while the press opens the
    // whole address with a slash added, from a copy the handler keeps.
    const QString site = ServerConfig::web_url();
    auto* link = new QPushButton(QStringLiteral("Create one at ") + QUrl(site).host(), panel);
    link->setObjectName(QStringLiteral("CreateAccountLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: rgb(128, 166, 242); border: none; font-size: 12px; }"
                                       "QPushButton:hover { color: rgb(170, 200, 255); }"));
    connect(link, &QPushButton::clicked, this, [this, site] {
        // Without a platform object the press does nothing.
        if (UpdatePlatform* os = _world->update_platform)
            os->open_url(site + QLatin1Char('/'));
    });
    account->addWidget(link);
    account->addStretch(1);
    column->addLayout(account);
    centring->addWidget(panel, 0, Qt::AlignHCenter);
    centring->addStretch(1);
    scroll->setWidget(centre);

    connect(_login_btn, &QPushButton::clicked, this, &MainMenu::submit_login);
    // Return follows the button's state, as it would otherwise submit while the model has signing
    // in shut off. It works from the password field only.
    connect(_login_password, &QLineEdit::returnPressed, this, [this] {
        if (_login_btn->isEnabled())
            submit_login();
    });
    connect(_offline_btn, &QPushButton::clicked, _model, &MainMenuModel::play_offline);
    _login->hide();
}

// Passes both texts on as typed. What comes of it is seen through the model's login_status, which
// refresh() shows.
void MainMenu::submit_login() { _model->_on_login_pressed(_login_username->text(), _login_password->text()); }

// ---------------------------------------------------------------------------
// Showing the model

void MainMenu::refresh()
{
    // Copies the whole state on each change instead of tracking what differs, so it can be called
    // at any time and as often as needed. The costly part, the friends list, has a version check
    // of its own.
    const MainMenuModel* m = _model;
    _stats->setText(m->stats_text);
    _auth->setText(m->auth_label);
    _auth->setVisible(!m->auth_label.isEmpty());
    _sync_line->setVisible(m->sync_line_visible);
    _sync_line->setText(m->sync_line_text);
    _rumble->setEnabled(m->rumble_enabled);
    _duel->setEnabled(m->duel_enabled);
    _duel->setText(m->duel_caption);
    _find_match->setEnabled(m->find_match_enabled);
    _creative->setEnabled(m->creative_enabled);
    _online_status->setText(m->online_status);
    // The size goes through px(), so this line depends on the window's scale as well as on the
    // model; apply_scale() ends with a refresh() for that reason.
    _online_status->setStyleSheet(color_css(rgba(m->online_status_color)) + QStringLiteral(" font-size: %1px;").arg(px(15)));
    _friends_button->setVisible(m->friends_button_visible);
    _friends_button->setText(m->friends_caption);
    _messages_button->setVisible(m->messages_button_visible);
    _messages_button->setText(m->messages_caption);
    _sandbox_banner->setVisible(m->sandbox_banner);
    // Equal values mean a mismatch: hidden although wanted, or shown although not. isHidden() is
    // asked because isVisible() is also false while the menu itself is not on screen.
    if (_friends_panel->isHidden() == m->friends_panel_visible)
        _friends_panel->setVisible(m->friends_panel_visible);
    refresh_friends();
    refresh_invite();
    // The form's fields are skipped while it is closed, so refresh_login() has to show the form
    // first and refresh after.
    if (!_login->isHidden()) {
        _login_status->setText(m->login_status);
        _login_status->setStyleSheet(color_css(rgba(m->login_status_color)) + QStringLiteral(" font-size: 12px;"));
        _login_btn->setEnabled(m->login_button_enabled);
        // Offered only while Sign In can be pressed too, so the button disappears whenever the
        // model shuts signing in off.
        _offline_btn->setVisible(m->offline_offered && m->login_button_enabled);
    }
}

void MainMenu::refresh_friends()
{
    // Runs on every refresh but rebuilds only for a new version: with version 3 on screen, it
    // returns until the model reaches 4. Until the friends have been loaded, the list is left as
    // it is.
    if (!_model->friends_loaded || _shown_friends == _model->friends_version)
        return;
    // Noted before the rebuild because layout_children() below can come back here through
    // apply_scale() and refresh(). The check above then ends the second call at once.
    _shown_friends = _model->friends_version;
    QWidget* list = _friend_list->parentWidget();
    // Each friend is an inner layout whose labels belong to the list widget. Deleting the layout
    // would leave those labels behind on screen, so they are freed one by one before it.
    while (QLayoutItem* item = _friend_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget())
                    inner->widget()->deleteLater();
                delete inner;
            }
        }
        // For a friend's row the item is the inner layout itself, so this frees it; for the "No
        // friends yet" line it is only the wrapper around the label.
        delete item;
    }
    if (_model->friends.isEmpty()) {
        QLabel* none = plain_label(QStringLiteral("NoFriends"), list);
        none->setText(QStringLiteral("No friends yet"));
        none->setStyleSheet(QStringLiteral("color: rgba(128, 115, 90, 0.8); font-size: 12px;"));
        _friend_list->addWidget(none);
        // The panel's height follows its contents, so the layout is redone for this single line as
        // well.
        layout_children();
        return;
    }
    for (const MainMenuModel::FriendRow& f : std::as_const(_model->friends)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        QLabel* mark = plain_label(QStringLiteral("FriendMark"), list);
        mark->setText(f.online ? QStringLiteral("● In Game") : QStringLiteral("●"));
        mark->setStyleSheet(f.online ? QStringLiteral("color: rgb(77, 217, 77); font-size: 11px;")
                                     : QStringLiteral("color: rgba(102, 89, 77, 0.5); font-size: 14px;"));
        QLabel* name = plain_label(QStringLiteral("FriendName"), list);
        name->setText(f.name);
        name->setStyleSheet(f.online ? QStringLiteral("color: rgb(217, 191, 153); font-size: 14px;")
                                     : QStringLiteral("color: rgba(128, 115, 89, 0.6); font-size: 14px;"));
        row->addWidget(mark);
        // The name takes the spare width, which keeps the marks at the left edge.
        row->addWidget(name, 1);
        _friend_list->addLayout(row);
        // Shown (and so styled) now, not on the layout's later show: the
        // panel takes its height from its size hint below, which leaves
        // out rows not yet shown and measures them in the unstyled font.
        mark->show();
        name->show();
    }
    layout_children();
}

// Hides the popup when the model holds no invite, otherwise fills, places and shows it. The text
// goes in first, since layout_children() measures the popup by it. That call may lead back here
// through a rescale, but apply_scale() returns early the second time, so it goes no deeper.
void MainMenu::refresh_invite()
{
    if (!_model->invite) {
        _invite->hide();
        return;
    }
    _invite_text->setText(_model->invite_text);
    layout_children();
    _invite->show();
    // Each raise() puts its widget on top of all the others, so the calls run from the lowest
    // layer to the highest: popup, twinkles, sign-in form, banner, update dialog, update overlay.
    // A new layer needs its place in this sequence, or an incoming invite would cover it.
    _invite->raise();
    _twinkles->raise();
    if (!_login->isHidden())
        _login->raise();
    _sandbox_banner->raise();
    if (_update_dialog)
        _update_dialog->raise();
    if (_update_overlay)
        _update_overlay->raise();
}

// Brings the form in line with the model's login_shown. Both paths end in refresh(), so the rest
// of the hub is up to date either way.
void MainMenu::refresh_login()
{
    const bool shown = _model->login_shown;
    // True when the form already is as the model wants it. Returning here keeps the focus where
    // the player is typing; it moves to the username only when the form opens.
    if (shown == !_login->isHidden()) {
        refresh();
        return;
    }
    // Shown before the refresh() at the end, which leaves a hidden form's status text and buttons
    // untouched.
    _login->setVisible(shown);
    if (shown) {
        _login->raise();
        _sandbox_banner->raise();
        _login_username->setFocus();
    }
    refresh();
}

// ---------------------------------------------------------------------------
// Updates

void MainMenu::show_update_dialog(const QString& version)
{
    // A second offer replaces the dialog of the first, so there is at most one.
    close_update_dialog();
    auto* shade = new Shade(QColor(0, 0, 0), this);
    shade->opacity = 0.5;
    _update_dialog = shade;
    _update_dialog->setObjectName(QStringLiteral("UpdateDialog"));
    auto* centre = new QVBoxLayout(_update_dialog);
    auto* panel = new QFrame(_update_dialog);
    panel->setObjectName(QStringLiteral("UpdatePanel"));
    panel->setStyleSheet(QStringLiteral("#UpdatePanel { background: rgba(31, 28, 23, 0.98); border: 2px solid "
                                        "rgba(153, 115, 38, 1); border-radius: 10px; }"
                                        "QLabel { background: transparent; }"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 20, 28, 20);
    column->setSpacing(14);
    QLabel* title = plain_label(QStringLiteral("UpdateTitle"), panel);
    title->setText(QStringLiteral("Update Available"));
    title->setStyleSheet(color_css(UITheme::WARNING_AMBER) + display_css(26));
    column->addWidget(title);
    QLabel* text = plain_label(QStringLiteral("UpdateText"), panel);
    text->setText(UpdateFlow::update_dialog_text(version));
    text->setWordWrap(true);
    text->setStyleSheet(color_css(UITheme::BONE_WHITE) + QStringLiteral(" font-size: 15px;"));
    column->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* later = new QPushButton(QStringLiteral("Later"), panel);
    later->setObjectName(QStringLiteral("UpdateLater"));
    UITheme::style_button_tertiary(later);
    auto* update = new QPushButton(QStringLiteral("Update"), panel);
    update->setObjectName(QStringLiteral("UpdateConfirm"));
    UITheme::style_button_primary(update);
    row->addWidget(later);
    row->addWidget(update);
    column->addLayout(row);
    centre->addWidget(panel, 0, Qt::AlignCenter);
    // Closing deletes the dialog later rather than at once, which lets this handler run to its end
    // although the pressed button sits in that dialog.
    connect(later, &QPushButton::clicked, this, [this] {
        _updates->decline_update();
        close_update_dialog();
    });
    connect(update, &QPushButton::clicked, this, [this] {
        // The dialog goes first, so an overlay that accept_update() brings up does not have to
        // share the screen with it.
        close_update_dialog();
        _updates->accept_update();
    });
    // The dialog is in no layout, so it gets its size here; layout_children() keeps it in step
    // with later resizes.
    _update_dialog->setGeometry(rect());
    _update_dialog->show();
    _update_dialog->raise();
    if (_update_overlay)
        _update_overlay->raise();
}

// Hidden at once but freed later, because its own buttons call this. Clearing the pointer matters,
// as layout_children() and refresh_invite() use it to tell whether a dialog exists. Calling it
// without a dialog does nothing.
void MainMenu::close_update_dialog()
{
    if (!_update_dialog)
        return;
    _update_dialog->hide();
    _update_dialog->deleteLater();
    _update_dialog = nullptr;
}

// Removes an overlay left from before, then builds a new one over the whole window. Its shade
// takes the presses, so the hub cannot be used meanwhile.
void MainMenu::show_update_overlay()
{
    hide_update_overlay();
    auto* shade = new Shade(QColor(0, 0, 0), this);
    shade->opacity = 0.85;
    _update_overlay = shade;
    _update_overlay->setObjectName(QStringLiteral("UpdateOverlay"));
    auto* column = new QVBoxLayout(_update_overlay);
    column->addStretch(1);
    QLabel* title = plain_label(QStringLiteral("UpdateOverlayTitle"), _update_overlay);
    title->setText(QStringLiteral("UPDATING..."));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(color_css(UITheme::WARNING_AMBER) + display_css(32));
    column->addWidget(title);
    _update_progress = plain_label(QStringLiteral("UpdateProgress"), _update_overlay);
    _update_progress->setAlignment(Qt::AlignCenter);
    _update_progress->setStyleSheet(color_css(UITheme::BONE_WHITE) + QStringLiteral(" font-size: 16px;"));
    // Progress reported before this label existed went nowhere, so the current text is fetched
    // here.
    _update_progress->setText(_updates->progress_text);
    column->addWidget(_update_progress);
    column->addStretch(1);
    _update_overlay->setGeometry(rect());
    _update_overlay->show();
    _update_overlay->raise();
}

// The progress label is a child of the overlay and goes with it. Its pointer has to be cleared
// too, since the progress handler tests it before writing.
void MainMenu::hide_update_overlay()
{
    if (!_update_overlay)
        return;
    _update_overlay->hide();
    _update_overlay->deleteLater();
    _update_overlay = nullptr;
    _update_progress = nullptr;
}

void MainMenu::toggle_messages()
{
    // The direct-message overlay is made on the first press and lives as
    // long as the hub.
    _messages_panel = MessageOverlay::toggle_on(this, _world);
}

// ---------------------------------------------------------------------------
// Layout and motion

QRect MainMenu::button_column_rect() const
{
    const PhoneFacts* phone = _world->phone_facts;
    const int w = width(), h = height();
    // On a phone the column hugs the right edge, inside the inset, and is centred in height. At
    // 800x400 with no inset it runs from x = 520 to 780 and from y = 50 to 350.
    if (phone && phone->is_phone()) {
        const PhoneFacts::Insets in = phone->clamped_insets();
        return QRect(QPoint(w - (280 + in.right), h / 2 - 150), QPoint(w - (20 + in.right), h / 2 + 150));
    }
    // Elsewhere it is centred and grows with the window, down to a least size of 280x330. At
    // 1280x720 it is 281 px wide and 331 high, starting at (500, 244).
    const int col_w = std::max(280, int(w * 0.22));
    const int col_h = std::max(330, int(h * 0.46));
    return QRect(w / 2 - col_w / 2, int(h * 0.34), col_w, col_h);
}

QRect MainMenu::online_row_rect() const
{
    const PhoneFacts* phone = _world->phone_facts;
    // Only a phone reports insets; otherwise a default-made set is used.
    const PhoneFacts::Insets in = phone && phone->is_phone() ? phone->clamped_insets() : PhoneFacts::Insets{};
    return QRect(QPoint(10 + in.left, 10 + in.top), QPoint(width() - (10 + in.right), 10 + in.top + px(40)));
}

// Places each direct child by hand. apply_scale() has to come first, because px() and the size
// hints below depend on the scale and fonts it sets.
void MainMenu::layout_children()
{
    apply_scale();
    const QRect all = rect();
    for (QWidget* layer : {_logo, static_cast<QWidget*>(_embers), static_cast<QWidget*>(_twinkles), _login})
        layer->setGeometry(all);
    if (_update_dialog)
        _update_dialog->setGeometry(all);
    if (_update_overlay)
        _update_overlay->setGeometry(all);
    const QRect column = button_column_rect();
    _buttons->setGeometry(column);
    // Reaches 200 px past the column on both sides, so a long line fits: at 1280x720 it starts at
    // x = 300 and is 681 px wide.
    _auth->setGeometry(column.x() - 200, column.y() - px(44), column.width() + 400, px(32));
    _online->setGeometry(online_row_rect());
    // As high as its contents ask for, but at least 60 px and at most 420 or half the window,
    // whichever is less. A 720 px window allows 360.
    _friends_panel->setGeometry(online_row_rect().x(), online_row_rect().bottom() + 8, 300,
                                std::clamp(_friends_panel->sizeHint().height(), 60, std::min(420, height() / 2)));
    _stats->setGeometry(0, height() - px(64), width(), px(30));
    _version->setGeometry(width() - px(420), height() - px(32), px(400), px(24));
    _sandbox_banner->setGeometry(0, 58, width(), 28);
    _invite->setGeometry(width() / 2 - 200, height() / 2 - 60, std::max(400, _invite->sizeHint().width()),
                         std::max(120, _invite->sizeHint().height()));
}

int MainMenu::px(int base) const { return int(std::lround(base * _scale)); }

// Refits fonts, heights and spacing to the window. The smaller of the two ratios counts: 1920x1080
// gives 1.5, 3840x2160 gives 3, and 1290x720 stays at 1.
void MainMenu::apply_scale()
{
    // The hub grows with the window past 1280x720, so a 4K screen shows the
    // same hub, not a small one in its middle.
    const double scale = std::clamp(std::min(width() / 1280.0, height() / 720.0), 1.0, 3.0);
    // Changes below 0.01 are skipped, so dragging the window's edge does not restyle everything at
    // each step. The flag lets the first call through even when the scale is the one already held.
    if (_scale_applied && std::abs(scale - _scale) < 0.01)
        return;
    // Stored before anything else, because px() reads the scale and the refresh() at the end can
    // lead back into this method.
    _scale_applied = true;
    _scale = scale;
    const QList<QPair<QPushButton*, int>> sizes{{_rumble, 28}, {_duel, 16},     {_find_match, 16},
                                                {_creative, 16}, {_settings, 22}, {_quit, 22}};
    for (const auto& [button, size] : sizes) {
        // Starts from the sheet saved in build() and adds the size as the last rule, where it wins
        // over an equal one before it.
        button->setStyleSheet(button->property("base_css").toString() +
                              QStringLiteral("\nQAbstractButton { font-size: %1px; }").arg(px(size)));
        button->setMinimumHeight(px(button == _rumble ? 60 : 48));
    }
    _buttons_layout->setSpacing(px(10));
    if (!UITheme::font_display.isEmpty())
        _stats->setStyleSheet(color_css(UITheme::TEXT_SECONDARY) + display_css(px(18)));
    _auth->setStyleSheet(color_css(UITheme::WARNING_AMBER) + QStringLiteral(" font-size: %1px;").arg(px(16)));
    _version->setStyleSheet(color_css(UITheme::TEXT_SECONDARY) + QStringLiteral(" font-size: %1px;").arg(px(13)));
    _sync_line->setStyleSheet(QStringLiteral("color: rgba(255, 217, 140, 0.9); font-size: %1px;").arg(px(14)));
    _friends_button->setStyleSheet(bordered_button_css(8, 4) +
                                   QStringLiteral("QPushButton { font-size: %1px; }").arg(px(14)));
    _messages_button->setStyleSheet(bordered_button_css(12, 6) +
                                    QStringLiteral("QPushButton { font-size: %1px; }").arg(px(14)));
    _embers->set_scale(_scale);
    _twinkles->set_scale(_scale);
    // The online status line takes its scaled size in refresh(), not here.
    refresh();
}

void MainMenu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layout_children();
}

// Laid out again on showing, as size hints taken earlier may come from children that were not
// styled yet.
void MainMenu::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layout_children();
}

// Steps the effects and the model together, for a caller that drives time itself. The frame
// connection made in the constructor moves the effects only, so using both moves those twice per
// frame.
void MainMenu::advance(double delta)
{
    _embers->advance(delta);
    _twinkles->advance(delta);
    _model->frame(delta);
}

// Runs the whole opening from one clock: a single animation supplies t, and `apply` works out each
// widget's state from it. Since nothing depends on the step before, the opacities come out right
// at whatever values of t the animation happens to deliver.
void MainMenu::start_intro()
{
    // The backdrop fades in over 0.8 s, the darkening after 0.3 s over
    // 0.5 s, the buttons one after another from 0.3 s (0.08 s apart, 0.25 s
    // each), the statistics and version lines from 0.8 s.
    const QList<QWidget*> fading{_rumble, _duel, _creative, _settings, _quit, _stats, _version};
    // Keeps the order of `fading`, which `apply` counts on: 0 to 4 are the buttons, 5 is the
    // statistics line and 6 the version line. A widget added in between shifts those numbers.
    QList<QGraphicsOpacityEffect*> effects;
    for (QWidget* w : fading) {
        auto* e = new QGraphicsOpacityEffect(w);
        e->setOpacity(0.0);
        w->setGraphicsEffect(e);
        effects << e;
    }
    // Going from 0 to 1.3 in 1300 ms makes t the time in seconds. It ends with the slowest part,
    // the version line, which starts at 0.8 and takes 0.5.
    _intro = new QVariantAnimation(this);
    _intro->setStartValue(0.0);
    _intro->setEndValue(1.3);
    _intro->setDuration(1300);
    // Each button also grows from 0.85 to its size about its centre, with
    // an overshoot, over its 0.25 s; the column's layout puts it back after.
    const auto apply = [this, effects](double t) {
        auto* logo = static_cast<Backdrop*>(_logo);
        logo->opacity = std::clamp(t / 0.8, 0.0, 1.0);
        logo->veil = std::clamp((t - 0.3) / 0.5, 0.0, 1.0);
        _logo->update();
        const QList<QPushButton*> buttons{_rumble, _duel, _creative, _settings, _quit};
        static const QEasingCurve back(QEasingCurve::OutBack);
        for (int i = 0; i < 5; ++i) {
            // Button i starts 0.08 s after the one before it: the third (i = 2) begins at 0.46 and
            // is done at 0.71, and the last ends at 0.87.
            const double k = std::clamp((t - 0.3 - 0.08 * i) / 0.25, 0.0, 1.0);
            effects[i]->setOpacity(k);
            QLayoutItem* item = _buttons_layout->itemAt(_buttons_layout->indexOf(buttons[i]));
            if (!item || item->geometry().isEmpty())
                continue;
            const QRectF home = item->geometry();
            const double scale = 0.85 + 0.15 * back.valueForProgress(k);
            QRectF r(QPointF(), home.size() * scale);
            r.moveCenter(home.center());
            buttons[i]->setGeometry(r.toRect());
        }
        // The statistics are fully in at 1.2 s, the version line at 1.3.
        effects[5]->setOpacity(std::clamp((t - 0.8) / 0.4, 0.0, 1.0));
        effects[6]->setOpacity(std::clamp((t - 0.8) / 0.5, 0.0, 1.0));
    };
    connect(_intro, &QVariantAnimation::valueChanged, this, [apply](const QVariant& v) { apply(v.toDouble()); });
    // Taking an effect off a widget deletes it, so the pointers `apply` holds are dead from here
    // on and it must not run again.
    connect(_intro, &QVariantAnimation::finished, this, [this, fading] {
        // At rest nothing is drawn through an effect.
        for (QWidget* w : fading)
            w->setGraphicsEffect(nullptr);
        // The layout believes its geometry is still valid, so it has to be invalidated before
        // activate() puts the buttons back at their full size.
        _buttons_layout->invalidate();
        _buttons_layout->activate();
        // Attached only now, with the buttons at rest, so hovering cannot interfere with the
        // opening. Find Match is included although it took no part in the fade.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(_rumble), static_cast<QAbstractButton*>(_duel),
                                   static_cast<QAbstractButton*>(_creative), static_cast<QAbstractButton*>(_settings),
                                   static_cast<QAbstractButton*>(_quit), static_cast<QAbstractButton*>(_find_match)})
            UITheme::apply_button_hover_scale(b);
    });
    if (_world->pacer && _world->pacer->mode() == Pacer::Mode::Instant) {
        // Headless worlds show the settled screen at once.
        apply(1.3);
        // The animation is never started on this path, so its end is announced by hand to run the
        // same clean-up. The final values have to be applied first, while the effects still exist.
        emit _intro->finished();
        return;
    }
    _intro->start();
}
