#pragma once
// The opening screen until the main menu is built: the title, the player's
// lifetime line and the catalogue's size, so a start shows the services came up.

#include <QWidget>

class QLabel;
class World;

class PlaceholderScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderScreen(World* world, QWidget* parent = nullptr);
    void refresh();
    // Starts an offline run on the match screen.
    void open_new_run();

private:
    World* _world;
    QLabel* _stats = nullptr;
    QLabel* _catalogue = nullptr;
};
