#pragma once
// The direct-message overlay: a window over the screen it belongs to, on
// the top layer, with the friend list (online marks and unread badges) on
// the left and the conversation with the selected friend on the right.
// A press outside the window, its "X" or Escape closes it. What it shows
// comes from `MessageOverlayModel`.
//
// Another screen opens it with one call: `MessageOverlay::toggle_on(screen, world)`.

#include <QWidget>

class MessageOverlayModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class World;

class MessageOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int LAYER = 100;

    // Builds the overlay over `screen` the first time, then shows it when
    // hidden and hides it when shown. It stays, hidden or shown, until the
    // screen is freed.
    static MessageOverlay* toggle_on(QWidget* screen, World* world);

    MessageOverlay(World* world, QWidget* screen);

    MessageOverlayModel* model() const { return _model; }
    QWidget* panel() const { return _panel; }
    QLineEdit* input() const { return _input; }
    void toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void render();
    void render_friends();
    void render_items();
    void fit();
    void send();
    void scroll_to_bottom();

    World* _world;
    MessageOverlayModel* _model;
    QWidget* _panel = nullptr;
    QWidget* _friend_list = nullptr;
    QVBoxLayout* _friend_layout = nullptr;
    QLabel* _header = nullptr;
    QScrollArea* _message_scroll = nullptr;
    QWidget* _message_list = nullptr;
    QVBoxLayout* _message_layout = nullptr;
    QLineEdit* _input = nullptr;
};
