/*
 * Shows the stored player settings as sliders, toggles and a list, and passes on each change as it
 * is made. The constructor lays out one row per setting, fills the controls from the save manager
 * and the theme service, and connects the handlers last. From then on a handler updates the number
 * beside its slider, stores the value and, where something has to react at once, calls an outside
 * hook or service. Sliders hold whole numbers, so fractions are scaled: hundredths for volumes and
 * UI scale, tenths for battle speed. The hooks may be empty, and each is tested before its call.
 */
#include "ui/screens/settings_screen.h"

#include "core/base/paths.h"
#include "core/base/save_manager.h"
#include "core/world.h"
#include "services/audio_manager.h"
#include "services/match_theme.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {
QSlider* make_slider(const QString& name, int lo, int hi, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setMinimumWidth(260);
    // A rust-orange fill on a dark groove, with a bone-white handle.
    s->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{height:6px; background:#2a2420; border:1px solid #4a4038; border-radius:3px;}"
        "QSlider::sub-page:horizontal{background:#c8743a; border:1px solid #8a4f28; border-radius:3px;}"
        "QSlider::handle:horizontal{background:#e8dcc8; border:2px solid #8a4f28; width:14px; margin:-6px 0;"
        " border-radius:8px;}"
        "QSlider::handle:horizontal:hover{background:#ffffff; border-color:#d08a4a;}"));
    return s;
}

QLabel* make_value(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    // A fixed least width keeps the slider from shifting when the number grows from one digit to
    // three.
    l->setMinimumWidth(56);
    l->setStyleSheet(QStringLiteral("color:#e8dcc8; font-size:14px;"));
    return l;
}

QCheckBox* make_toggle(const QString& name, QWidget* parent)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setStyleSheet(QStringLiteral(
        "QCheckBox{color:#e8dcc8;}"
        "QCheckBox::indicator{width:20px; height:20px; background:#2a2420; border:2px solid #6a5a48; border-radius:4px;}"
        "QCheckBox::indicator:hover{border-color:#d08a4a;}"
        "QCheckBox::indicator:checked{background:#c8743a; border-color:#e8a060;}"));
    return c;
}
} // namespace

QStringList SettingsScreen::theme_items()
{
    // The positions matter: theme_index() and theme_preference() treat 0 and 1 as the two fixed
    // items and look up factions from 2 on. Another fixed item would need a change in both.
    return QStringList{QStringLiteral("Random"), QStringLiteral("Junkyard (no tint)")} + MatchTheme::get_faction_options();
}

int SettingsScreen::theme_index(const QString& preference)
{
    if (preference == MatchTheme::PREF_JUNKYARD)
        return 1;
    // indexOf() gives -1 for an unknown name and 2 for the first faction. Demanding more than 1
    // sends unknown names to item 0, and also a stored text that merely equals one of the two
    // fixed captions.
    const int i = int(theme_items().indexOf(preference));
    return i > 1 ? i : 0; // "random", "Neutral" and anything unknown show "Random"
}

QString SettingsScreen::theme_preference(int index)
{
    // Covers -1 as well, the index a combo box reports when nothing is selected.
    if (index <= 0)
        return MatchTheme::PREF_RANDOM;
    if (index == 1)
        return MatchTheme::PREF_JUNKYARD;
    // For a faction the caption itself is the stored preference. An index past the end falls back
    // to random.
    return theme_items().value(index, MatchTheme::PREF_RANDOM);
}

MatchTheme* SettingsScreen::match_theme() const
{
    // The world's theme pointer is cast across to QObject first, then to the concrete class. The
    // result is null when there is no theme or it is of another class, so callers have to test it.
    return qobject_cast<MatchTheme*>(dynamic_cast<QObject*>(_world->theme));
}

QString SettingsScreen::scale_text(double scale)
{
    // The tiny addition makes up for binary rounding before the cut. A scale of 1.15 times 100
    // comes to 114.99999999999999, which would show as 114%; with it the text is 115%.
    return QString::number(int(std::trunc(scale * 100.0 + 1e-9))) + QStringLiteral("%");
}

QString SettingsScreen::speed_text(double speed)
{
    // The 'g' format drops trailing zeros, so 1.5 gives "1.5" but 2.0 gives "2". The next step
    // adds ".0" to whole numbers, and the label reads "2.0x".
    QString t = QString::number(speed, 'g', 6);
    if (!t.contains(QLatin1Char('.')))
        t += QStringLiteral(".0");
    return t + QStringLiteral("x");
}

SettingsScreen::SettingsScreen(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("SettingsMenu"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#SettingsMenu{background:rgba(10,7,6,0.88);}"));

    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SettingsPanel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral(
        "#SettingsPanel{background:rgba(26,22,18,0.95); border:1px solid #3a2e22; border-radius:6px;}"
        "QLabel{color:#e8dcc8; font-size:14px;}"));
    panel->setMaximumWidth(620);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    auto* title = new QLabel(QStringLiteral("SETTINGS"), panel);
    title->setStyleSheet(QStringLiteral("color:#d08a4a; font-size:26px; font-weight:bold;"));
    grid->addWidget(title, 0, 0, 1, 3);

    // Row 0 holds the title; add_row captures this counter by reference and moves it on, so the
    // order of the calls below is the order on screen.
    int row = 1;
    // Each row is a widget of its own ("MasterRow", ...) holding its label,
    // its control and its number, laid on the panel's grid.
    auto add_row = [&](const QString& row_name, const QString& label, QWidget* control, QLabel* value) {
        auto* line = new QWidget(panel);
        line->setObjectName(row_name);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        auto* l = new QLabel(label, line);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(150);
        h->addWidget(l, 1);
        control->setParent(line);
        h->addWidget(control);
        if (value) {
            value->setParent(line);
            h->addWidget(value);
        } else {
            // Stands in for the missing number: 56 for its least width plus 16 for the spacing
            // before it, so that controls line up across rows.
            h->addSpacing(72);
        }
        grid->addWidget(line, row, 0, 1, 3);
        ++row;
    };
    _master = make_slider(QStringLiteral("MasterSlider"), 0, 100, panel);
    _master_value = make_value(QStringLiteral("MasterValueLabel"), panel);
    add_row(QStringLiteral("MasterRow"), QStringLiteral("Master Volume"), _master, _master_value);
    _music = make_slider(QStringLiteral("MusicSlider"), 0, 100, panel);
    _music_value = make_value(QStringLiteral("MusicValueLabel"), panel);
    add_row(QStringLiteral("MusicRow"), QStringLiteral("Music Volume"), _music, _music_value);
    _sfx = make_slider(QStringLiteral("SFXSlider"), 0, 100, panel);
    _sfx_value = make_value(QStringLiteral("SFXValueLabel"), panel);
    add_row(QStringLiteral("SFXRow"), QStringLiteral("Effects Volume"), _sfx, _sfx_value);
    _shake = make_toggle(QStringLiteral("ShakeToggle"), panel);
    add_row(QStringLiteral("ShakeRow"), QStringLiteral("Screen Shake"), _shake, nullptr);
    _fullscreen = make_toggle(QStringLiteral("FullscreenToggle"), panel);
    add_row(QStringLiteral("FullscreenRow"), QStringLiteral("Full Screen"), _fullscreen, nullptr);
    _ui_scale = make_slider(QStringLiteral("UIScaleSlider"), 50, 200, panel);
    // Arrow keys move by 5%, but a drag can still stop at any whole percent.
    _ui_scale->setSingleStep(5);
    _ui_scale_value = make_value(QStringLiteral("UIScaleValueLabel"), panel);
    add_row(QStringLiteral("UIScaleRow"), QStringLiteral("UI Scale"), _ui_scale, _ui_scale_value);
    // In tenths, so the range runs from 0.5x to 3.0x.
    _speed = make_slider(QStringLiteral("BattleSpeedSlider"), 5, 30, panel);
    _speed_value = make_value(QStringLiteral("BattleSpeedValueLabel"), panel);
    add_row(QStringLiteral("BattleSpeedRow"), QStringLiteral("Battle Speed"), _speed, _speed_value);
    _crt = make_toggle(QStringLiteral("CRTToggle"), panel);
    add_row(QStringLiteral("CRTRow"), QStringLiteral("CRT Scanlines"), _crt, nullptr);
    _theme = new QComboBox(panel);
    _theme->setObjectName(QStringLiteral("MatchThemeDropdown"));
    _theme->setMinimumWidth(260);
    _theme->setStyleSheet(QStringLiteral(
        "QComboBox{background:#2a2420; color:#e8dcc8; border:1px solid #6a5a48; border-radius:4px; padding:4px 8px;"
        " font-size:14px;}"
        "QComboBox QAbstractItemView{background:#1e1814; color:#e8dcc8; selection-background-color:#c8743a;}"));
    _theme->addItems(theme_items());
    add_row(QStringLiteral("MatchThemeRow"), QStringLiteral("Match Theme"), _theme, nullptr);

    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    UITheme::style_button_secondary(back);
    connect(back, &QPushButton::clicked, this, &SettingsScreen::on_back);

    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(panel, 2);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addSpacing(16);
    outer->addWidget(back, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    fill();
    connect_handlers();
}

void SettingsScreen::fill()
{
    const SaveManager* s = _world->save;
    // A key without a value keeps the control's own start value.
    auto set_volume = [&](QSlider* slider, QLabel* value, const QString& key) {
        // A new slider stands at its minimum, so a volume with no stored value is put at full here
        // rather than shown as silent.
        slider->setValue(100);
        const QVariant v = s->get_setting(key);
        // Rounds instead of cutting: 0.29 times 100 comes to 28.999999999999996, which a plain
        // cast would turn into 28. The label is written from the slider's value, after the slider
        // has clamped it to 0 to 100, and by hand because no handler is connected yet.
        if (v.isValid())
            slider->setValue(int(std::lround(s->volume(key) * 100.0)));
        value->setText(volume_text(slider->value()));
    };
    set_volume(_master, _master_value, QStringLiteral("master_volume"));
    set_volume(_music, _music_value, QStringLiteral("music_volume"));
    set_volume(_sfx, _sfx_value, QStringLiteral("sfx_volume"));
    _shake->setChecked(s->flag(QStringLiteral("screen_shake"), true));
    _fullscreen->setChecked(s->flag(QStringLiteral("fullscreen"), false));
    // Read back from the slider, so the label agrees with the handle even for a stored value out
    // of range: 2.5 becomes 250, is clamped to 200 and shows as 200%.
    _ui_scale->setValue(int(std::lround(s->ui_scale() * 100.0)));
    _ui_scale_value->setText(scale_text(_ui_scale->value() / 100.0));
    // A speed finer than a tenth is rounded for display, 1.25 to 13 and so "1.3x". The stored
    // value stays as it is until the slider is moved.
    _speed->setValue(int(std::lround(s->battle_speed() * 10.0)));
    _speed_value->setText(speed_text(_speed->value() / 10.0));
    // Accepts a real boolean true and nothing else. A stored number 1 or the text "true" would
    // also convert to true, but the type check leaves the box clear for them.
    _crt->setChecked(s->get_setting(QStringLiteral("crt_scanlines")).toBool()
                     && s->get_setting(QStringLiteral("crt_scanlines")).typeId() == QMetaType::Bool);
    // Without a theme service the list stays on its first item. A preference the list does not
    // know shows as "Random", yet is not overwritten until the player picks another item.
    if (MatchTheme* theme = match_theme())
        _theme->setCurrentIndex(theme_index(theme->get_preference()));
}

void SettingsScreen::connect_handlers()
{
    // Connected after filling, so filling stores and applies nothing.
    SaveManager* s = _world->save;
    // Wires one volume row. The inner handler copies the label pointer and the key, since this
    // helper's arguments are gone when the slider moves. The slider's 75 is stored as 0.75, and
    // stored first, because the hook takes no argument and so cannot be told the new level.
    auto volume = [this, s](QSlider* slider, QLabel* value, const QString& key) {
        connect(slider, &QSlider::valueChanged, this, [this, s, value, key](int v) {
            value->setText(volume_text(v));
            s->set_setting(key, v / 100.0);
            if (apply_volume_settings)
                apply_volume_settings();
        });
    };
    volume(_master, _master_value, QStringLiteral("master_volume"));
    volume(_music, _music_value, QStringLiteral("music_volume"));
    volume(_sfx, _sfx_value, QStringLiteral("sfx_volume"));
    // The end of a drag of the effects slider lets the new level be heard,
    // when the program's data holds the click; without it nothing sounds
    // and nothing is reported.
    connect(_sfx, &QSlider::sliderReleased, this, [this] {
        auto* sound = dynamic_cast<AudioManager*>(_world->sound);
        if (sound && !Paths::resolve(CLICK_SOUND).isEmpty())
            sound->play_sfx(CLICK_SOUND);
    });
    connect(_shake, &QCheckBox::toggled, this, [s](bool on) { s->set_setting(QStringLiteral("screen_shake"), on); });
    // The choice is stored even when no hook is set to act on it.
    connect(_fullscreen, &QCheckBox::toggled, this, [this, s](bool on) {
        s->set_setting(QStringLiteral("fullscreen"), on);
        if (set_fullscreen)
            set_fullscreen(on);
    });
    connect(_ui_scale, &QSlider::valueChanged, this, [this, s](int v) {
        _ui_scale_value->setText(scale_text(v / 100.0));
        s->set_setting(QStringLiteral("ui_scale"), v / 100.0);
        // Takes no value, so the new scale has to be stored before it. Both steps run for each
        // value passed during a drag, as a slider reports its movement continuously by default.
        s->apply_ui_scale();
    });
    // Stores the speed and tells nobody; no hook is called for this setting.
    connect(_speed, &QSlider::valueChanged, this, [this, s](int v) {
        _speed_value->setText(speed_text(v / 10.0));
        s->set_setting(QStringLiteral("battle_speed"), v / 10.0);
    });
    connect(_crt, &QCheckBox::toggled, this, [this, s](bool on) {
        s->set_setting(QStringLiteral("crt_scanlines"), on);
        if (set_crt_overlay)
            set_crt_overlay(on);
    });
    // Unlike the other rows this one goes through the theme service and not straight to the save
    // manager. With no service a new choice has no effect.
    connect(_theme, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (MatchTheme* theme = match_theme())
            theme->set_preference(theme_preference(index));
    });
}

// Reads is_overlay at the time of the click, so the opener can set it after construction. The
// signal goes out while the overlay is still whole. Deletion is deferred because this runs inside
// the click of a button the overlay owns, and deleting at once would destroy that button in the
// middle of its own signal.
void SettingsScreen::on_back()
{
    if (is_overlay) {
        emit closed();
        deleteLater();
        return;
    }
    if (go_to_main_menu)
        go_to_main_menu();
}
