#pragma once
// The creative side and the settings for ui_snapshots: the creative menu,
// the custom run set-up showing its warning, the sandbox with two boards
// and a fight's result, the settings screen with its theme list open, and
// the settings over a running match.

#include "core/base/paths.h"
#include "core/cards/database.h"
#include "core/world.h"
#include "scenes/full_match_scene.h"
#include "ui/match/main_board.h"
#include "ui/screens/creative_screens.h"
#include "ui/screens/custom_run_model.h"
#include "ui/screens/sandbox_model.h"
#include "ui/screens/sandbox_screen.h"
#include "ui/screens/settings_screen.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace creative_snapshots {

inline QWidget* sized(QWidget* w)
{
    w->setFixedSize(1600, 900);
    return w;
}

inline QWidget* creative_menu() { return sized(new CreativeMenu(World::current())); }

inline QWidget* custom_run_warning()
{
    auto* screen = new CustomRunScreen(World::current());
    for (QCheckBox* box : screen->findChildren<QCheckBox*>())
        box->setChecked(box->text() == QStringLiteral("Rigs") || box->text() == QStringLiteral("The Thaw"));
    screen->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
    return sized(screen);
}

inline QWidget* sandbox_with_result()
{
    World* world = World::current();
    world->database->load_builtin(Paths::resolve(QStringLiteral("data/card_database.json")));
    auto* screen = new SandboxScreen(world);
    SandboxModel* m = screen->model();
    const CardList units = m->all_cards();
    for (int i = 0; i < 4 && i < units.size(); ++i)
        m->add_card(units.at(i * 7 % units.size()));
    m->set_target_opponent(true);
    for (int i = 0; i < 3 && i < units.size(); ++i)
        m->add_card(units.at((i * 11 + 40) % units.size()));
    m->on_combat_response(200, R"({"winner":"a","damage":6,"survivors_a":[{},{}]})");
    return sized(screen);
}

// The same at the smallest window the game supports.
inline QWidget* sandbox_small()
{
    QWidget* w = sandbox_with_result();
    w->setFixedSize(1280, 720);
    return w;
}

inline QWidget* settings_theme_open()
{
    auto* screen = new SettingsScreen(World::current());
    sized(screen);
    return screen;
}

// The open list is a window of its own, which a grab of the screen leaves
// out: it is opened, pictured, and its picture laid where it stood.
inline void open_theme_list(QWidget* w)
{
    auto* combo = w->findChild<QComboBox*>(QStringLiteral("MatchThemeDropdown"));
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    const QPixmap picture = popup->grab();
    const QPoint at = w->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
    combo->hidePopup();
    auto* label = new QLabel(w);
    label->setPixmap(picture);
    label->setGeometry(QRect(at, picture.size()));
    label->show();
    label->raise();
}

inline QWidget* settings_over_match()
{
    MainBoard* board = make_full_match_screen(World::current(), QSize(1600, 900));
    board->setFixedSize(1600, 900);
    board->open_settings_overlay();
    return board;
}

} // namespace creative_snapshots
