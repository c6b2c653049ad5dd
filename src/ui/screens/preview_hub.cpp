/*
 * Builds the preview and mock screens in code and hands factories for them to the screen changer.
 * A screen does not switch by itself: a button or Escape emits go with a screen name, and the
 * handler that register_all attached passes it to SceneTransition::switch_to. PreviewScreen
 * supplies the shared behaviour, and its constructor loads the fonts before a derived constructor
 * builds labels with them. Overlays such as the phase title sit outside the layouts, so the
 * resizeEvent overrides place them. The only state that reaches beyond a screen is the theme,
 * which SettingsMock reads and sets through the ThemeManager found in the current World.
 */
#include "ui/screens/preview_hub.h"

#include "core/world.h"
#include "services/theme_manager.h"
#include "ui/cards/junkyard_card.h"
#include "ui/effects/junkyard_damage_number.h"
#include "ui/effects/junkyard_phase_title.h"
#include "ui/effects/junkyard_transition_layer.h"
#include "ui/scene_transition.h"
#include "ui/ui_theme.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

namespace {

// Plain text is set explicitly so that a caption holding markup characters is shown as written.
// The colour goes through a style sheet as color.name(), which gives #rrggbb, so an alpha value in
// the argument is dropped.
QLabel* heading(QWidget* parent, const QString& text, int px, const QColor& color = QColor("#e8ddc9"))
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UITheme::font(UITheme::font_display, px));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Word wrap stays off, so the text breaks only at a newline in the string, as the card detail text
// does after its first line.
QLabel* body(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UITheme::font(UITheme::font_body, 15));
    label->setStyleSheet(QStringLiteral("color: #a69985;"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The box takes ownership of the layout, which must not already be installed on another widget.
// Since the layout is in place on return, add_button can append to the box at once.
QWidget* named_box(QWidget* parent, const QString& name, QLayout* layout)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setLayout(layout);
    return box;
}

// Looks the service up on each call, so no pointer to it is kept between clicks. The result is
// null when there is no current World or when the object found is not a ThemeManager, and both
// callers check for that.
ThemeManager* theme_manager()
{
    World* w = World::current();
    return w ? qobject_cast<ThemeManager*>(w->find(QStringLiteral("ThemeManager"))) : nullptr;
}

// Paints a vertical gradient over the whole 4 by 14 picture. The fill has to cover every pixel,
// because a new QPixmap starts with undefined contents.
QPixmap gauge_picture(const QColor& top, const QColor& bottom)
{
    QPixmap pic(4, 14);
    QPainter p(&pic);
    QLinearGradient g(0, 0, 0, 14);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pic.rect(), g);
    return pic;
}

// One endless pulse of a widget's opacity between 0.7 and 1.0.
void pulse_opacity(QWidget* target)
{
    // setGraphicsEffect gives the effect to the target and replaces any effect it had, so a widget
    // pulsed this way can't carry another graphics effect.
    auto* effect = new QGraphicsOpacityEffect(target);
    effect->setOpacity(0.7);
    target->setGraphicsEffect(effect);
    // Parented to the target, so the endless loop ends when the widget is deleted.
    auto* loop = new QSequentialAnimationGroup(target);
    // No start value is set, so each step begins at the opacity it finds: 0.7 rises to 1.0, then
    // 1.0 falls to 0.7. The pass ends where it began, so the repeat shows no jump. One full pulse
    // takes 2 x 1750 = 3500 ms.
    for (double to : {1.0, 0.7}) {
        auto* step = new QPropertyAnimation(effect, "opacity");
        step->setEndValue(to);
        step->setDuration(1750);
        step->setEasingCurve(QEasingCurve::InOutSine);
        loop->addAnimation(step);
    }
    loop->setLoopCount(-1);
    loop->start();
}

} // namespace

// ---- PreviewScreen ----------------------------------------------------------------

PreviewScreen::PreviewScreen(const QString& back_to, QWidget* parent) : QWidget(parent), _back_to(back_to)
{
    // A plain QWidget takes no keyboard focus by default; without this policy the setFocus call in
    // showEvent would have no lasting use for clicks and tabbing back to the screen.
    setFocusPolicy(Qt::StrongFocus);
    UITheme::ensure_fonts();
}

// Escape counts only when a way back was given. The early return leaves the event accepted, so a
// parent widget does not see the same press. With an empty back name, or another key, the base
// class ignores the event and it travels on to the parent.
void PreviewScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !_back_to.isEmpty()) {
        emit go(_back_to);
        return;
    }
    QWidget::keyPressEvent(event);
}

// The gradient is measured on the current height, so the dark end stays at the bottom edge after a
// resize.
void PreviewScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor("#15100d"));
    g.setColorAt(1, QColor("#0a0706"));
    p.fillRect(rect(), g);
}

// Takes the focus on every show, so Escape works at once without a click on the screen first.
void PreviewScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFocus();
}

// Creates a named, styled button and, when the parent already has a layout, appends it there. The
// name matters: SettingsMock later finds its swatches by it.
QPushButton* PreviewScreen::add_button(QWidget* parent, const QString& name, const QString& text, bool primary)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumSize(220, 44);
    if (primary)
        UITheme::style_button_primary(button);
    else
        UITheme::style_button_secondary(button);
    // For a screen passed as parent, this puts the button at the end of its outer layout. Callers
    // that then add it to a row rely on Qt taking it out of the outer layout first, so it ends up
    // in the row alone. The hub's columns keep the button where this line puts it.
    if (parent && parent->layout())
        parent->layout()->addWidget(button);
    return button;
}

// The stretches on both sides centre the buttons. Names and captions are read as Latin-1, so a
// character outside that set would come out garbled here.
void PreviewScreen::add_hub_row(QBoxLayout* outer, std::initializer_list<std::pair<const char*, const char*>> buttons,
                                bool primary)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (const auto& [name, text] : buttons) {
        QPushButton* b = add_button(this, QString::fromLatin1(name), QString::fromLatin1(text), primary);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this] { emit go(preview_screens::HUB); });
    }
    row->addStretch(1);
    outer->addLayout(row);
}

DesignPreviewButton::DesignPreviewButton(SceneTransition* transition, QWidget* parent)
    : QPushButton(QStringLiteral("Design Previews"), parent)
{
    setObjectName(QStringLiteral("DesignPreviewButton"));
    UITheme::style_button_tertiary(this);
    // The button may outlive the screen changer. The guarded pointer turns null when the changer
    // is deleted, and a click then does nothing.
    const QPointer<SceneTransition> guarded(transition);
    connect(this, &QPushButton::clicked, this, [guarded] {
        if (guarded)
            guarded->switch_to(preview_screens::HUB);
    });
}

// ---- The hub ------------------------------------------------------------------------

PreviewHub::PreviewHub(QWidget* parent) : PreviewScreen(QString(), parent)
{
    setObjectName(QStringLiteral("PreviewHub"));
    // Installing the layout on the screen first is what lets add_button find it later through
    // parent->layout().
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("DESIGN PREVIEWS"), 56));
    outer->addWidget(body(this, QStringLiteral("The junkyard look kit, piece by piece. Escape leads back here.")));
    outer->addStretch(1);

    auto* cols_layout = new QHBoxLayout;
    cols_layout->setSpacing(48);
    QWidget* cols = named_box(this, QStringLiteral("Cols"), cols_layout);
    auto* left = named_box(cols, QStringLiteral("LeftCol"), new QVBoxLayout);
    auto* right = named_box(cols, QStringLiteral("RightCol"), new QVBoxLayout);
    cols_layout->addStretch(1);
    cols_layout->addWidget(left);
    cols_layout->addWidget(right);
    cols_layout->addStretch(1);
    outer->addWidget(cols);

    // Makes a click handler for one screen name. The inner lambda holds its own copy of the name,
    // so the connection stays valid after this constructor returns.
    const auto open = [this](const QString& name) { return [this, name] { emit go(name); }; };
    connect(add_button(left, QStringLiteral("BtnComponents"), QStringLiteral("Components")), &QPushButton::clicked,
            this, open(preview_screens::COMPONENTS));
    connect(add_button(left, QStringLiteral("BtnCards"), QStringLiteral("Cards")), &QPushButton::clicked, this,
            open(preview_screens::CARDS));
    // _title is still null while this line runs. The handler reads it through this at the click,
    // by which time the end of the constructor has set it; the damage and wipe handlers depend on
    // the same order.
    connect(add_button(left, QStringLiteral("BtnPhaseTitle"), QStringLiteral("Phase Title")), &QPushButton::clicked,
            this, [this] { _title->show_phase(QStringLiteral("BATTLE"), QStringLiteral("Round 3 begins.")); });
    connect(add_button(left, QStringLiteral("BtnDamage"), QStringLiteral("Damage Number")), &QPushButton::clicked, this,
            [this] {
                // The origin is a direct child of the hub, so its geometry is already in the hub's
                // coordinates. In a 1200 by 800 hub it sits at (900, 400) with size 40 by 40, and
                // the number starts at (919, 419).
                JunkyardDamageNumber::spawn(this, _damage_origin->geometry().center(), -7);
            });
    connect(add_button(left, QStringLiteral("BtnTransition"), QStringLiteral("Screen Wipe")), &QPushButton::clicked,
            this, [this] { _wipe->play(QStringLiteral("junkyard")); });
    connect(add_button(right, QStringLiteral("BtnSettings"), QStringLiteral("Settings")), &QPushButton::clicked, this,
            open(preview_screens::SETTINGS));
    connect(add_button(right, QStringLiteral("BtnMatchResults"), QStringLiteral("Match Results")),
            &QPushButton::clicked, this, open(preview_screens::MATCH_RESULTS));
    connect(add_button(right, QStringLiteral("BtnVictory"), QStringLiteral("Victory")), &QPushButton::clicked, this,
            open(preview_screens::VICTORY));
    connect(add_button(right, QStringLiteral("BtnRunSummary"), QStringLiteral("Run Summary")), &QPushButton::clicked,
            this, open(preview_screens::RUN_SUMMARY));
    connect(add_button(right, QStringLiteral("BtnCardDetail"), QStringLiteral("Card Detail")), &QPushButton::clicked,
            this, open(preview_screens::CARD_DETAIL));

    outer->addStretch(1);
    auto* game_row = new QHBoxLayout;
    game_row->addStretch(1);
    QPushButton* game = add_button(this, QStringLiteral("BtnGame"), QStringLiteral("Play the Game"), true);
    game_row->addWidget(game);
    game_row->addStretch(1);
    outer->addLayout(game_row);
    // register_all does not register MAIN_MENU, so that name has to be registered with the changer
    // separately for this button to lead anywhere.
    connect(game, &QPushButton::clicked, this, open(preview_screens::MAIN_MENU));

    // Where the damage number starts: a spot right of the columns.
    _damage_origin = new QWidget(this);
    _damage_origin->setObjectName(QStringLiteral("DamageOrigin"));
    // The marker belongs to no layout and may lie over other widgets, so mouse presses pass
    // through it.
    _damage_origin->setAttribute(Qt::WA_TransparentForMouseEvents);
    _damage_origin->resize(40, 40);

    // Created after the buttons, these two siblings stack above them. No layout manages them, so
    // resizeEvent must give them their size.
    _title = new JunkyardPhaseTitle(this);
    _wipe = new JunkyardTransitionLayer(this);
}

// Qt delivers a resize event before the first show, so the marker and both overlays are placed
// before the hub is seen, and again on each later change of size.
void PreviewHub::resizeEvent(QResizeEvent* event)
{
    PreviewScreen::resizeEvent(event);
    _damage_origin->move(width() * 3 / 4, height() / 2);
    _title->setGeometry(rect());
    _wipe->setGeometry(rect());
}

// ---- Components preview ---------------------------------------------------------------

ComponentsPreview::ComponentsPreview(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("ComponentsPreview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("COMPONENTS"), 48));
    outer->addStretch(1);

    // Builds one centred row of caption and gauge. The row has no owner until the caller adds it
    // to the outer layout.
    const auto gauge = [this](const QString& name, const QString& caption, int hp, int max) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(body(this, caption));
        auto* g = new JunkyardHPGauge(this);
        g->setObjectName(name);
        g->setFixedSize(320, 18);
        g->ok_texture = gauge_picture(QColor("#8fd16a"), QColor("#4b7d33"));
        g->danger_texture = gauge_picture(QColor("#e0604a"), QColor("#7d2a1f"));
        // The hit points are set last, once both textures are in place.
        g->set_hp(hp, max);
        row->addWidget(g);
        row->addStretch(1);
        return row;
    };
    // The two samples show a gauge at a fifth (2 of 10) and a full one (10 of 10).
    outer->addLayout(gauge(QStringLiteral("HPGaugeLow"), QStringLiteral("2 / 10"), 2, 10));
    outer->addLayout(gauge(QStringLiteral("HPGaugeFull"), QStringLiteral("10 / 10"), 10, 10));
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* title_btn = add_button(this, QStringLiteral("PhaseTitleBtn"), QStringLiteral("Phase Title"));
    QPushButton* damage_btn = add_button(this, QStringLiteral("DamageNumberBtn"), QStringLiteral("Damage Number"));
    buttons->addWidget(title_btn);
    buttons->addWidget(damage_btn);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    _damage_origin = new QWidget(this);
    _damage_origin->setObjectName(QStringLiteral("DamageOrigin"));
    _damage_origin->setAttribute(Qt::WA_TransparentForMouseEvents);
    _damage_origin->resize(40, 40);
    // Created after the buttons so that the title stacks above them, and sized in resizeEvent like
    // the hub's.
    _title = new JunkyardPhaseTitle(this);
    _title->setObjectName(QStringLiteral("PhaseTitle"));

    connect(title_btn, &QPushButton::clicked, this,
            [this] { _title->show_phase(QStringLiteral("BATTLE"), QStringLiteral("Round 3 begins.")); });
    connect(damage_btn, &QPushButton::clicked, this,
            [this] { JunkyardDamageNumber::spawn(this, _damage_origin->geometry().center(), -7); });
}

void ComponentsPreview::resizeEvent(QResizeEvent* event)
{
    PreviewScreen::resizeEvent(event);
    // Taking off 20, half the marker's width, centres it: at a width of 1000 it starts at 480 and
    // ends at 519. The vertical position is that of its top edge, so a height of 600 puts the top
    // at 200.
    _damage_origin->move(width() / 2 - 20, height() / 3);
    _title->setGeometry(rect());
}

// ---- Cards preview --------------------------------------------------------------------

CardsPreview::CardsPreview(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("CardsPreview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("CARDS"), 48));
    outer->addStretch(1);

    // The grid is a layout of the screen, not a box of its own: the cards
    // are the screen's children, so the first card's attack arc rises above
    // the grid's top row without being cut off at its edge.
    _grid = new QGridLayout;
    _grid->setObjectName(QStringLiteral("CardGrid"));
    _grid->setHorizontalSpacing(18);
    _grid->setVerticalSpacing(40);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addLayout(_grid);
    centre->addStretch(1);
    outer->addLayout(centre);

    struct Sample
    {
        const char* name;
        const char* faction;
        int attack, health, tier;
        const char* keyword;
    };
    // The order carries meaning: play_test_combat takes the entries at index 0 and 5, so
    // Daisy-Cutter Hound attacks Ice-Block Drone. Moving or inserting entries changes who fights.
    static const Sample samples[] = {
        {"Daisy-Cutter Hound", "feral", 2, 1, 1, ""}, {"Grit-Tooth Grunt", "syndicate", 2, 1, 1, ""},
        {"Feedback Looper", "rig", 0, 4, 1, ""},       {"Sprout Acolyte", "bloom", 1, 2, 1, ""},
        {"Signal Preacher", "amp", 2, 3, 2, "PLATING"}, {"Ice-Block Drone", "glacier", 3, 8, 1, "FROST"},
        {"Roach-Scuttler", "swarm", 1, 1, 1, ""},      {"Fused-Wire", "volt", 2, 2, 1, ""},
        {"Plaguebearer", "alch", 4, 5, 3, "POISON"},   {"Wandering Cur", "neutral", 1, 1, 1, ""},
    };
    int i = 0;
    for (const Sample& s : samples) {
        auto* card = new JunkyardCard(this);
        // The state is filled before the card draws it.
        card->card_name = QString::fromUtf8(s.name);
        card->faction = QString::fromUtf8(s.faction);
        card->attack = s.attack;
        card->health = s.health;
        // Maximum and current health are equal, so the samples start undamaged.
        card->max_health = s.health;
        card->tier = s.tier;
        card->keyword = QString::fromUtf8(s.keyword);
        card->refresh();
        // Five cards to a row: index 7 gives row 7 / 5 = 1 and column 7 % 5 = 2. The ten samples
        // fill two rows.
        _grid->addWidget(card, i / 5, i % 5);
        ++i;
    }
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    _test_button = add_button(this, QStringLiteral("TestCombatBtn"), QStringLiteral("Test Combat"), true);
    row->addWidget(_test_button);
    row->addStretch(1);
    outer->addLayout(row);
    connect(_test_button, &QPushButton::clicked, this, &CardsPreview::play_test_combat);
}

// Reads the cards back from the grid in the order they were added, which is the order of the
// samples. Items that are not cards are skipped.
QList<JunkyardCard*> CardsPreview::cards() const
{
    QList<JunkyardCard*> list;
    for (int i = 0; i < _grid->count(); ++i)
        if (auto* card = qobject_cast<JunkyardCard*>(_grid->itemAt(i)->widget()))
            list << card;
    return list;
}

// Runs the exchange as a chain of finished signals: attack arc, hit flash, a 600 ms pause, then
// death. Every way out of the chain has to end in finish_test_combat or enable the button
// directly, or it would stay disabled.
void CardsPreview::play_test_combat()
{
    _test_button->setEnabled(false);
    const QList<JunkyardCard*> all = cards();
    // Index 5 is read below, so at least six cards are needed; with fewer, the button is given
    // back and nothing plays.
    if (all.size() < 6) {
        _test_button->setEnabled(true);
        return;
    }
    // The cards are held by guarded pointers: leaving the screen midway
    // frees them, and every step below is owned by this screen, so nothing
    // runs after it is gone.
    const QPointer<JunkyardCard> attacker = all.at(0);
    const QPointer<JunkyardCard> target = all.at(5);
    QAbstractAnimation* arc = attacker->play_attack_arc(false);
    // Passing this as the context drops the connection when the screen is destroyed. The handler
    // runs only if the arc finishes after this line, so the animation must still be under way when
    // it is returned.
    connect(arc, &QAbstractAnimation::finished, this, [this, target] {
        if (!target) {
            finish_test_combat();
            return;
        }
        target->play_hit_flash();
        auto* wait = new QPauseAnimation(600, this);
        connect(wait, &QAbstractAnimation::finished, this, [this, target] {
            if (!target) {
                finish_test_combat();
                return;
            }
            // A second exchange brings the sunk card back to full opacity first.
            QAbstractAnimation* death = target->play_death();
            connect(death, &QAbstractAnimation::finished, this, &CardsPreview::finish_test_combat);
        });
        // The pause frees itself when it ends, so repeated runs leave no spent pauses behind as
        // children of the screen.
        wait->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void CardsPreview::finish_test_combat() { _test_button->setEnabled(true); }

// ---- Mock screens ------------------------------------------------------------------------

CardDetailMock::CardDetailMock(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("CardDetailMock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("CARD DETAIL"), 48));
    outer->addStretch(1);
    auto* mount_layout = new QHBoxLayout;
    QWidget* mount = named_box(this, QStringLiteral("CardMount"), mount_layout);
    // The factor 1.4 appears again in set_card_scale below. Both must change together, or the card
    // no longer fits its mount, which is 20 pixels larger each way.
    const QSize big = JunkyardCard::CARD_SIZE * 1.4;
    mount->setFixedSize(big + QSize(20, 20));
    auto* card = new JunkyardCard(mount);
    // The same faction, numbers and keyword as the Plaguebearer sample in CardsPreview; the text
    // beside the card repeats the tier and is not derived from these arguments.
    card->set_card(QStringLiteral("Plaguebearer"), QStringLiteral("alch"), 4, 5, 3, QPixmap(), QStringLiteral("POISON"));
    card->set_card_scale(1.4);
    mount_layout->addWidget(card, 0, Qt::AlignCenter);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(mount);
    auto* text = new QVBoxLayout;
    text->addWidget(heading(this, QStringLiteral("PLAGUEBEARER"), 36, QColor("#f095c0")));
    text->addWidget(body(this, QStringLiteral("Tier 3  ·  The Apothecaries\nPoison: any damage it deals destroys "
                                              "the unit it hits.")));
    centre->addSpacing(48);
    centre->addLayout(text);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* close = add_button(this, QStringLiteral("CloseBtn"), QStringLiteral("Close"));
    row->addWidget(close);
    row->addStretch(1);
    outer->addLayout(row);
    connect(close, &QPushButton::clicked, this, [this] { emit go(preview_screens::HUB); });
}

SettingsMock::SettingsMock(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("SettingsMock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("SETTINGS"), 48));
    outer->addWidget(body(this, QStringLiteral("Interface look")));
    outer->addStretch(1);
    auto* swatches = new QHBoxLayout;
    swatches->addStretch(1);
    // These object names and theme names are listed again in refresh_swatches. A name changed in
    // one place only would leave a swatch without its label or its tick.
    const QList<std::pair<QString, QString>> rows = {{QStringLiteral("JunkyardSwatch"), QStringLiteral("junkyard")},
                                                     {QStringLiteral("TerminalSwatch"), QStringLiteral("terminal")},
                                                     {QStringLiteral("RuinGlassSwatch"), QStringLiteral("ruin_glass")}};
    for (const auto& [name, theme] : rows) {
        // The caption stays empty here; refresh_swatches fills it at the end of the constructor.
        QPushButton* swatch = add_button(this, name, QString());
        // Replaces the 220 by 44 minimum that add_button set.
        swatch->setMinimumSize(200, 120);
        swatches->addWidget(swatch);
        // The theme name is copied into the handler because the list ends with the constructor.
        // Capturing a structured binding like this needs C++20.
        connect(swatch, &QPushButton::clicked, this, [this, theme] { choose(theme); });
    }
    swatches->addStretch(1);
    outer->addLayout(swatches);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // std::pair deduces const char* for both members, so the two entries share one type although
    // their literals differ in length; the braced list needs that.
    for (const auto& [name, text] : {std::pair{"BackBtn", "Back"}, std::pair{"SaveBtn", "Save"}}) {
        QPushButton* b = add_button(this, QString::fromLatin1(name), QString::fromLatin1(text));
        buttons->addWidget(b);
        // The choice is stored the moment it is made; Save only leaves.
        connect(b, &QPushButton::clicked, this, [this] { emit go(preview_screens::HUB); });
    }
    QPushButton* quit = add_button(this, QStringLiteral("QuitBtn"), QStringLiteral("Quit"));
    buttons->addWidget(quit);
    // One signal is connected straight to the other; the handler from register_all then calls the
    // quit function.
    connect(quit, &QPushButton::clicked, this, &PreviewScreen::quit_requested);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // Must come after the swatches exist, since it finds them by object name among the children.
    refresh_swatches();
}

// Without a ThemeManager the choice is dropped and only the labels are redrawn.
void SettingsMock::choose(const QString& theme)
{
    if (ThemeManager* themes = theme_manager())
        themes->set_theme(theme);
    // The labels are read back from the manager, so the tick shows the theme it now holds and not
    // merely the one asked for. This counts on set_theme having updated current_theme by the time
    // it returns.
    refresh_swatches();
}

void SettingsMock::refresh_swatches()
{
    ThemeManager* themes = theme_manager();
    // With no manager the default theme is treated as the current one.
    const QString current = themes ? themes->current_theme : ThemeManager::DEFAULT_THEME;
    const QList<std::tuple<QString, QString, QString>> rows = {
        {QStringLiteral("JunkyardSwatch"), QStringLiteral("junkyard"), QStringLiteral("JUNKYARD")},
        {QStringLiteral("TerminalSwatch"), QStringLiteral("terminal"), QStringLiteral("TERMINAL")},
        {QStringLiteral("RuinGlassSwatch"), QStringLiteral("ruin_glass"), QStringLiteral("RUIN GLASS")}};
    // Each label is rewritten in full, which also removes an old tick. With terminal current, its
    // swatch reads "TERMINAL  ✓" and the other two their bare labels; a current theme outside this
    // list leaves all three without a tick.
    for (const auto& [name, theme, label] : rows)
        if (auto* swatch = findChild<QPushButton*>(name))
            swatch->setText(theme == current ? QStringLiteral("%1  ✓").arg(label) : label);
}

VictoryMock::VictoryMock(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("VictoryMock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addStretch(1);
    auto* spotlight = new ColorRect(this);
    spotlight->setObjectName(QStringLiteral("Spotlight"));
    spotlight->set_color(QColor(255, 214, 140, 60));
    // Half of the 360 pixel side, which makes the square a circle. The radius has to follow if the
    // size changes.
    spotlight->set_corner_radius(180);
    spotlight->setFixedSize(360, 360);
    // The layout sits on the spotlight and the labels are its children, so the opacity pulse below
    // fades the text together with the circle.
    auto* centre = new QVBoxLayout(spotlight);
    centre->addStretch(1);
    centre->addWidget(heading(spotlight, QStringLiteral("VICTORY"), 72, QColor("#f0ce6d")));
    centre->addWidget(body(spotlight, QStringLiteral("Last one standing in the junkyard.")));
    centre->addStretch(1);
    outer->addWidget(spotlight, 0, Qt::AlignCenter);
    outer->addStretch(1);
    pulse_opacity(spotlight);
    add_hub_row(outer, {{"ContinueBtn", "Continue"}}, true);
}

MatchResultsMock::MatchResultsMock(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("MatchResultsMock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("ROUND 7 RESULTS"), 48));
    outer->addStretch(1);
    // Fixed sample rows. The runs of spaces between the fields survive because body() shows plain
    // text; rich text would collapse them to one.
    const QStringList rows = {QStringLiteral("1   Madame Ledger      24 HP   ▲"),
                              QStringLiteral("2   You                19 HP   —"),
                              QStringLiteral("3   Jinx               12 HP   ▼"),
                              QStringLiteral("4   Fernwood            0 HP · OUT")};
    for (const QString& r : rows)
        outer->addWidget(body(this, r));
    outer->addStretch(1);
    add_hub_row(outer, {{"ContinueBtn", "Continue"}}, true);
}

RunSummaryMock::RunSummaryMock(QWidget* parent) : PreviewScreen(preview_screens::HUB, parent)
{
    setObjectName(QStringLiteral("RunSummaryMock"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 36, 48, 36);
    outer->addWidget(heading(this, QStringLiteral("RUN SUMMARY"), 48));
    outer->addStretch(1);
    outer->addWidget(heading(this, QStringLiteral("3RD PLACE"), 64, QColor("#cd7f32")));
    outer->addWidget(body(this, QStringLiteral("Rounds survived 11  ·  Units bought 34  ·  Damage dealt 58")));
    outer->addStretch(1);
    // Both buttons lead to the hub through add_hub_row, whatever their captions say. Without the
    // primary argument they take the secondary style.
    add_hub_row(outer, {{"NewRunBtn", "New Run"}, {"MenuBtn", "Main Menu"}});
}

// ---- Registration ----------------------------------------------------------------------------

namespace preview_screens {

// The changer must not be null here, as the registrations below use it directly; the guarded
// pointer only covers requests made later. An empty quit function is allowed and makes Quit do
// nothing.
void register_all(SceneTransition* transition, std::function<void()> quit)
{
    const QPointer<SceneTransition> guarded(transition);
    // Connects a new screen's two signals and returns the same screen, so it can wrap the
    // construction in each factory. The screen is the context of both connections, which therefore
    // end with it.
    const auto wire = [guarded, quit](PreviewScreen* screen) {
        // Screens change directly, without the fade; the old one is freed
        // after the press that asked for the change has finished.
        QObject::connect(screen, &PreviewScreen::go, screen, [guarded](const QString& name) {
            if (guarded)
                guarded->switch_to(name);
        });
        QObject::connect(screen, &PreviewScreen::quit_requested, screen, [quit] {
            // Calling an empty std::function would throw, hence the test.
            if (quit)
                quit();
        });
        return screen;
    };
    // Each factory holds its own copy of wire, with the guarded pointer and the quit function, so
    // it stays usable after this function returns. A new preview screen needs a name constant, a
    // factory here and a hub button that emits the same name.
    transition->register_screen(HUB, [wire](QWidget* p) { return wire(new PreviewHub(p)); });
    transition->register_screen(COMPONENTS, [wire](QWidget* p) { return wire(new ComponentsPreview(p)); });
    transition->register_screen(CARDS, [wire](QWidget* p) { return wire(new CardsPreview(p)); });
    transition->register_screen(SETTINGS, [wire](QWidget* p) { return wire(new SettingsMock(p)); });
    transition->register_screen(MATCH_RESULTS, [wire](QWidget* p) { return wire(new MatchResultsMock(p)); });
    transition->register_screen(VICTORY, [wire](QWidget* p) { return wire(new VictoryMock(p)); });
    transition->register_screen(RUN_SUMMARY, [wire](QWidget* p) { return wire(new RunSummaryMock(p)); });
    transition->register_screen(CARD_DETAIL, [wire](QWidget* p) { return wire(new CardDetailMock(p)); });
}

} // namespace preview_screens
