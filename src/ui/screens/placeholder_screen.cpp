/*
 * Shows a simple main menu: a title, a line of run statistics, a line of catalogue sizes and three
 * buttons that change the scene. The constructor builds the layout, and refresh() fills the two
 * lines from the save manager and the database. It runs once at the end of construction and again
 * whenever the database reports a changed catalogue. The buttons look up the application window at
 * the moment of the click and do nothing if there is none.
 */
#include "ui/screens/placeholder_screen.h"

#include "core/cards/database.h"
#include "core/base/save_manager.h"
#include "core/world.h"
#include "ui/app_window.h"
#include "ui/scene_transition.h"

#include <QPushButton>

#include <QLabel>
#include <QVBoxLayout>

PlaceholderScreen::PlaceholderScreen(World* world, QWidget* parent) : QWidget(parent), _world(world)
{
    setObjectName(QStringLiteral("MainMenu"));
    // A plain child widget does not fill its background by default, so without this the Window
    // colour below would not show. The WindowText colour passes down to the child labels, and the
    // statistics line, which has no style sheet of its own, relies on it.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(QStringLiteral("#14100d")));
    pal.setColor(QPalette::WindowText, QColor(QStringLiteral("#e8dcc8")));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    // Spare height is shared 2:3 with the stretch at the bottom, which places the content a little
    // above the middle: 500 spare pixels become 200 above and 300 below.
    layout->addStretch(2);
    auto* title = new QLabel(QStringLiteral("OSTREVANE"), this);
    title->setObjectName(QStringLiteral("Title"));
    title->setAlignment(Qt::AlignCenter);
    // font() gives the current font to copy, so the changes take effect only through setFont()
    // below.
    QFont f = title->font();
    f.setPointSize(64);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #d08a4a;"));
    layout->addWidget(title);

    _stats = new QLabel(this);
    _stats->setAlignment(Qt::AlignCenter);
    _stats->setTextFormat(Qt::PlainText);
    layout->addWidget(_stats);
    _catalogue = new QLabel(this);
    _catalogue->setAlignment(Qt::AlignCenter);
    _catalogue->setTextFormat(Qt::PlainText);
    _catalogue->setStyleSheet(QStringLiteral("color: #9a8a74;"));
    layout->addWidget(_catalogue);
    layout->addSpacing(24);

    auto* new_run = new QPushButton(QStringLiteral("NEW RUN"), this);
    new_run->setObjectName(QStringLiteral("NewRunButton"));
    new_run->setFixedWidth(260);
    new_run->setStyleSheet(QStringLiteral(
        "QPushButton{background:rgba(26,51,26,0.9); color:#B2FFA6; border:2px solid rgba(76,178,64,0.8);"
        " border-radius:6px; padding:10px 16px; font-size:22px; font-weight:bold;}"
        "QPushButton:hover{background:rgba(38,76,31,0.95); border-color:#66D94C;}"));
    layout->addWidget(new_run, 0, Qt::AlignHCenter);
    connect(new_run, &QPushButton::clicked, this, &PlaceholderScreen::open_new_run);
    auto* creative = new QPushButton(QStringLiteral("CREATIVE"), this);
    creative->setObjectName(QStringLiteral("CreativeButton"));
    creative->setFixedWidth(260);
    // Copies the sheet of the first button, which must therefore be set before this line. A change
    // to that sheet restyles all three buttons.
    creative->setStyleSheet(new_run->styleSheet());
    layout->addWidget(creative, 0, Qt::AlignHCenter);
    // `this` is the context object, so Qt drops the connection when the screen is destroyed.
    connect(creative, &QPushButton::clicked, this, [] {
        if (AppWindow* win = AppWindow::instance())
            win->transition()->change_scene(QStringLiteral("creative_menu"));
    });
    auto* settings = new QPushButton(QStringLiteral("SETTINGS"), this);
    settings->setObjectName(QStringLiteral("SettingsButton"));
    settings->setFixedWidth(260);
    settings->setStyleSheet(new_run->styleSheet());
    layout->addWidget(settings, 0, Qt::AlignHCenter);
    connect(settings, &QPushButton::clicked, this, [] {
        if (AppWindow* win = AppWindow::instance())
            win->transition()->change_scene(QStringLiteral("settings_menu"));
    });
    layout->addStretch(3);

    // `world` and its database must exist by now. The connection ends with this widget, so a later
    // catalogue change cannot call a deleted screen.
    connect(world->database, &Database::catalogue_changed, this, &PlaceholderScreen::refresh);
    refresh();
}

// Rewrites both lines in full, so it can run any number of times. No signal of the save manager is
// connected here, so new run statistics appear at the next catalogue change or when the screen is
// built again.
void PlaceholderScreen::refresh()
{
    const SaveManager* s = _world->save;
    _stats->setText(QStringLiteral("Runs: %1 | Wins: %2 | Best Round: %3")
                        .arg(s->stat(QStringLiteral("total_runs")))
                        .arg(s->stat(QStringLiteral("total_wins")))
                        .arg(s->stat(QStringLiteral("highest_round"))));
    const Database* db = _world->database;
    // Each arg() fills the lowest placeholder left, so the order of the calls matters: sizes 120,
    // 30 and 8 give "120 units · 30 spells · 8 tokens".
    _catalogue->setText(QStringLiteral("%1 units · %2 spells · %3 tokens")
                            .arg(db->all_cards.size())
                            .arg(db->all_spells.size())
                            .arg(db->all_tokens.size()));
}

// Goes straight to the board scene, with no screen for choices in between.
void PlaceholderScreen::open_new_run()
{
    if (AppWindow* win = AppWindow::instance())
        win->transition()->change_scene(QStringLiteral("main_board"));
}
