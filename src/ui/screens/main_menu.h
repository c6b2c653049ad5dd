#pragma once
// The main menu, the hub screen the program opens on: the backdrop with its
// embers and twinkles, the play buttons, the statistics and version lines,
// the online row with Friends and Messages, the friends panel, the invite
// pop-up, the sign-in form (with "Play offline" when the server cannot be
// reached), the update dialog and the update overlay. What it decides lives
// in MainMenuModel and UpdateFlow; this widget shows them and forwards
// presses. Controls carry their names as object names.

#include <QPointer>
#include <QWidget>
#include <functional>

class EmberParticles;
class MainMenuModel;
class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QVariantAnimation;
class TwinkleLayer;
class UpdateFlow;
class World;

class MainMenu : public QWidget
{
    Q_OBJECT
public:
    explicit MainMenu(World* world, QWidget* parent = nullptr);
    ~MainMenu() override;

    MainMenuModel* model() const { return _model; }
    UpdateFlow* updates() const { return _updates; }

    // The button column's place for a phone's safe area (both are computed
    // by the layout and exposed for tests).
    QRect button_column_rect() const;
    QRect online_row_rect() const;

    // Advances the ambient effects and the model by one frame.
    void advance(double delta);

signals:
    void scene_requested(const QString& name);
    void quit_requested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void build_login();
    void build_friends_panel();
    void layout_children();
    void refresh();
    void refresh_friends();
    void refresh_invite();
    void refresh_login();
    void show_update_dialog(const QString& version);
    void close_update_dialog();
    void show_update_overlay();
    void hide_update_overlay();
    void toggle_messages();
    void submit_login();
    void start_intro();
    void apply_scale();
    int px(int base) const; // a size of the 1280x720 hub at this window's scale

    World* _world;
    MainMenuModel* _model = nullptr;
    UpdateFlow* _updates = nullptr;

    QWidget* _logo = nullptr;
    EmberParticles* _embers = nullptr;
    TwinkleLayer* _twinkles = nullptr;
    QLabel* _stats = nullptr;
    QLabel* _auth = nullptr;
    QLabel* _version = nullptr;
    QWidget* _buttons = nullptr;
    QVBoxLayout* _buttons_layout = nullptr;
    QLabel* _sync_line = nullptr;
    QPushButton* _rumble = nullptr;
    QPushButton* _duel = nullptr;
    QPushButton* _find_match = nullptr;
    QPushButton* _creative = nullptr;
    QPushButton* _settings = nullptr;
    QPushButton* _quit = nullptr;
    QWidget* _online = nullptr;
    QLabel* _online_status = nullptr;
    QPushButton* _friends_button = nullptr;
    QPushButton* _messages_button = nullptr;
    QFrame* _friends_panel = nullptr;
    QVBoxLayout* _friend_list = nullptr;
    QWidget* _sandbox_banner = nullptr;
    QWidget* _invite = nullptr;
    QLabel* _invite_text = nullptr;
    QWidget* _login = nullptr;
    QLineEdit* _login_username = nullptr;
    QLineEdit* _login_password = nullptr;
    QLabel* _login_status = nullptr;
    QPushButton* _login_btn = nullptr;
    QPushButton* _offline_btn = nullptr;
    QWidget* _update_dialog = nullptr;
    QWidget* _update_overlay = nullptr;
    QLabel* _update_progress = nullptr;
    QPointer<QWidget> _messages_panel; // the direct-message overlay, made on the first press
    QVariantAnimation* _intro = nullptr;
    int _shown_friends = -1;
    double _scale = 1.0;
    bool _scale_applied = false;
};
