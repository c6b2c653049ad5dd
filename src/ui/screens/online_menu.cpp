/*
 * Builds the online menu's widgets and mirrors a model onto them. Presses go straight to the
 * model, the model answers with `changed`, and render() then copies its status, statistics and
 * button state into the labels and buttons. A scene request is passed on as the widget's own
 * signal. The model is opened at the end of construction and closed in the destructor, so it hears
 * the network only in between.
 */
#include "ui/screens/online_menu.h"

#include "ui/screens/lobby_widgets.h"
#include "ui/screens/online_menu_model.h"
#include "ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The three buttons' bordered look: brighter on hover, orange with white text when pressed.
const QString kButtonCss = QStringLiteral(
    "QPushButton{background:#2a231d; color:#e8ddc9; border:2px solid #5a4a3a; border-radius:6px;"
    " padding:10px 18px; font-size:22px;}"
    "QPushButton:hover{background:#3a3028; border-color:#b06a3a; color:#fff2d9;}"
    "QPushButton:pressed{background:#d0702a; border-color:#f09040; color:#ffffff;}"
    "QPushButton:disabled{color:#666157; border-color:#3a342c; background:#1e1a16;}");

// Wraps an existing button in a titled panel. `name` becomes the panel's object name, goes into
// its style sheet and prefixes the names given to the two labels: "DuelPanel" yields
// "DuelPanelTitle" and "DuelPanelText".
QFrame* mode_panel(const QString& name, const QString& layout_name, const QString& title, const QString& text,
                   QPushButton* button, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(lobby_look::panel_css(name, 10));
    auto* layout = new QVBoxLayout(panel);
    layout->setObjectName(layout_name);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* heading = lobby_look::plain_label(name + QStringLiteral("Title"), title, UITheme::WARNING_AMBER.name(), 38, panel, true);
    heading->setAlignment(Qt::AlignCenter);
    auto* body = lobby_look::plain_label(name + QStringLiteral("Text"), text, UITheme::TEXT_SECONDARY.name(), 16, panel);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    // The caller creates the button without a parent, so this is where it gets an owner that will
    // delete it.
    button->setParent(panel);
    button->setMinimumHeight(52);
    layout->addWidget(heading);
    // The stretch of 1 hands spare height to the text, which keeps the button at the panel's
    // bottom edge.
    layout->addWidget(body, 1);
    layout->addWidget(button);
    panel->setMinimumWidth(300);
    panel->setMaximumWidth(460);
    return panel;
}
} // namespace

OnlineMenu::OnlineMenu(World* world, QWidget* parent) : QWidget(parent), _model(new OnlineMenuModel(world, this))
{
    setObjectName(QStringLiteral("OnlineMenu"));
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    UITheme::apply_to(this);
    // setStyleSheet() replaces the whole sheet, so the rule is appended to whatever the theme has
    // put there. The id selector keeps the background off the child widgets.
    setStyleSheet(styleSheet() + QStringLiteral("#OnlineMenu{background:#14100d;}"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 24);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    back->setStyleSheet(kButtonCss);
    back->setMinimumSize(120, 44);
    root->addWidget(back, 0, Qt::AlignLeft);
    // Spare height is shared 1:2 with the stretch at the bottom: of 300 spare pixels, 100 go above
    // the title and 200 below the panels.
    root->addStretch(1);

    auto* title = lobby_look::plain_label(QStringLiteral("Title"), QStringLiteral("PLAY ONLINE"), UITheme::BONE_WHITE.name(), 80,
                                          this, true);
    title->setAlignment(Qt::AlignCenter);
    root->addWidget(title);
    _status = lobby_look::plain_label(QStringLiteral("StatusLabel"), QString(), QStringLiteral("#998c73"), 20, this);
    _status->setAlignment(Qt::AlignCenter);
    root->addWidget(_status);
    _stats = lobby_look::plain_label(QStringLiteral("StatsLabel"), QStringLiteral("Duel record"), UITheme::TEXT_SECONDARY.name(), 18, this);
    _stats->setAlignment(Qt::AlignCenter);
    root->addWidget(_stats);
    root->addSpacing(24);

    auto* modes = new QWidget(this);
    modes->setObjectName(QStringLiteral("ModeContainer"));
    auto* h = new QHBoxLayout(modes);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(28);
    _duel = new QPushButton(QStringLiteral("Duel"));
    _duel->setObjectName(QStringLiteral("DuelButton"));
    _rumble = new QPushButton(QStringLiteral("Rumble"));
    _rumble->setObjectName(QStringLiteral("RumbleButton"));
    for (QPushButton* b : {_duel, _rumble})
        b->setStyleSheet(kButtonCss);
    h->addStretch(1);
    h->addWidget(mode_panel(QStringLiteral("DuelPanel"), QStringLiteral("DuelLayout"), QStringLiteral("1v1 DUEL"),
                            QStringLiteral("Face one other player. Ranked by your duel record."), _duel, modes), 1);
    h->addWidget(mode_panel(QStringLiteral("RumblePanel"), QStringLiteral("RumbleLayout"), QStringLiteral("RUMBLE"),
                            QStringLiteral("Two players and six AI rivals in one yard."), _rumble, modes), 1);
    h->addStretch(1);
    root->addWidget(modes);
    root->addStretch(2);

    connect(_duel, &QPushButton::clicked, _model, &OnlineMenuModel::duel_pressed);
    connect(_rumble, &QPushButton::clicked, _model, &OnlineMenuModel::rumble_pressed);
    connect(back, &QPushButton::clicked, _model, &OnlineMenuModel::back_pressed);
    // Connected before open(), which emits `changed` itself and may already report a signed-in
    // player.
    connect(_model, &OnlineMenuModel::changed, this, &OnlineMenu::render);
    connect(_model, &OnlineMenuModel::scene_requested, this, &OnlineMenu::scene_requested);
    _model->open();
    render();
}

// The model is a child and is deleted only after this body, in the base class destructor. Closing
// it here ends its network events before the labels start to go; its own destructor closes it
// again, which does no harm.
OnlineMenu::~OnlineMenu() { _model->close(); }

void OnlineMenu::render()
{
    const OnlineMenuModel& m = *_model;
    _status->setText(m.status);
    // The colour arrives as "#rrggbb" with the opacity apart, so the two are joined here: signed
    // in is #66bf66 at 0.9.
    QColor c(OnlineMenuModel::status_rgb(m.status_color));
    c.setAlphaF(float(OnlineMenuModel::status_alpha(m.status_color)));
    // This replaces the label's sheet, so the size 20 is repeated and must match the one used in
    // the constructor.
    _status->setStyleSheet(lobby_look::label_css(UITheme::css_color(c), 20));
    // An empty line means that no statistics were asked for yet, and the constructor's "Duel
    // record" stays.
    if (!m.stats.isEmpty())
        _stats->setText(m.stats);
    _duel->setEnabled(m.modes_enabled);
    _rumble->setEnabled(m.modes_enabled);
}
