#pragma once
// The multiplayer lobby screen: create a room or join one by its code, wait
// for the second human, press Ready; beside it the room browser, the
// friends panel and the invite overlay. What it shows comes from
// `MultiplayerLobbyModel`; presses go there.

#include <QWidget>

class ElidedLabel;
class ToggleSwitch;
class FriendsPanelView;
class InviteOverlayView;
class MultiplayerLobbyModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class World;

class MultiplayerLobby : public QWidget
{
    Q_OBJECT
public:
    explicit MultiplayerLobby(World* world, QWidget* parent = nullptr);
    ~MultiplayerLobby() override;

    MultiplayerLobbyModel* model() const { return _model; }

signals:
    // The screen changer is asked for a screen.
    void scene_requested(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void render_browser();

    World* _world;
    MultiplayerLobbyModel* _model;
    QLabel* _status = nullptr;
    QPushButton* _create = nullptr;
    QLabel* _or = nullptr;
    QWidget* _join_row = nullptr;
    QLineEdit* _code = nullptr;
    QPushButton* _join = nullptr;
    QPushButton* _find = nullptr;
    ToggleSwitch* _public = nullptr;
    QLabel* _room_code = nullptr;
    QLabel* _players = nullptr;
    QLabel* _factions = nullptr;
    QVBoxLayout* _players_box = nullptr;
    QPushButton* _ready = nullptr;
    QLabel* _error = nullptr;
    QPushButton* _back = nullptr;
    QWidget* _browser = nullptr;
    QWidget* _match_list = nullptr;
    QVBoxLayout* _match_list_layout = nullptr;
    FriendsPanelView* _friends = nullptr;
    InviteOverlayView* _invite = nullptr;
    bool _rendering = false;
    int _shown_browser_version = -1;
};
