#pragma once
// The program's window: a stack of screens behind the screen changer. Every
// screen is registered here by name ("main_menu", "main_board", ...) and
// made afresh each time it is entered.

#include <QMainWindow>

class PhaseOverlay;
class QStackedWidget;
class SceneTransition;
class World;

class AppWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AppWindow(World* world, QWidget* parent = nullptr);

    SceneTransition* transition() const { return _transition; }
    QStackedWidget* stack() const { return _stack; }

    // The size the window opens at: 1600x900, or as much of it as the
    // screen's free area (`available`, empty when unknown) holds, so that
    // the whole window is on a smaller screen.
    static QSize opening_size(const QSize& available);
    // Gives the window its opening size on the screen it opens on.
    void resize_for_screen();

    // Shows the first screen without a fade.
    void open_first_screen();
    // Shows the window full screen or as a window, as the settings hold it.
    void show_in_stored_mode();
    bool stored_fullscreen() const;
    void apply_window_mode(bool fullscreen);

    static AppWindow* instance();
    PhaseOverlay* phase_overlay() const { return _phase_overlay; }

private:
    // The main menu and the screens it opens that belong to no lobby.
    void register_menu_screens();
    // The multiplayer lobby, the online menu and the rumble lobby.
    void register_lobby_screens();
    // The creative menu, the custom run set-up, the sandbox and the
    // settings screen.
    void register_creative_screens();

    World* _world;
    QStackedWidget* _stack = nullptr;
    SceneTransition* _transition = nullptr;
    PhaseOverlay* _phase_overlay = nullptr;
    void make_phase_overlay();
};
