#pragma once
// The online menu screen: the connection status, the player's duel
// statistics and the two online modes, Duel and Rumble, which open the
// multiplayer lobby. What it shows comes from `OnlineMenuModel`.

#include <QWidget>

class OnlineMenuModel;
class QLabel;
class QPushButton;
class World;

class OnlineMenu : public QWidget
{
    Q_OBJECT
public:
    explicit OnlineMenu(World* world, QWidget* parent = nullptr);
    ~OnlineMenu() override;

    OnlineMenuModel* model() const { return _model; }

signals:
    void scene_requested(const QString& name);

private:
    void render();

    OnlineMenuModel* _model;
    QLabel* _status = nullptr;
    QLabel* _stats = nullptr;
    QPushButton* _duel = nullptr;
    QPushButton* _rumble = nullptr;
};
