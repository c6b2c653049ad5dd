#pragma once
// The rumble lobby screen: eight contestant tiles, the scrolling band of
// this match's factions, the status line, Start, Back, Invite and (for a
// player with an identity) Find Match, the friends panel, the invite
// overlay and the lobby's background picture. What it shows comes from
// `RumbleLobbyModel`; presses go there.

#include <QImage>
#include <QWidget>

class FriendsPanelView;
class InviteOverlayView;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QGridLayout;
class RumbleLobbyModel;
class World;

// The faction band: a dark strip with hairlines whose coloured line of text
// slides in from the right and then loops at half its width.
class FactionsTicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BAND_HEIGHT = 78;
    static constexpr int TEXT_TOP = 16;
    static constexpr int TEXT_PX = 36;

    FactionsTicker(World* world, RumbleLobbyModel* model, QWidget* parent = nullptr);

    double text_x() const { return _x; }
    double loop_distance() const { return _loop; }
    void set_text_x(double x)
    {
        _x = x;
        _unmoved = false;
        update();
    }
    // Lays the text out anew from the model (and shows or hides the band).
    void refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void on_frame(double delta);
    void measure();

    World* _world;
    RumbleLobbyModel* _model;
    double _x = 0.0;
    double _loop = 0.0;
    bool _unmoved = true;
    QFont _font;
};

// The lobby's background picture, covering the screen at half opacity.
class LobbyBackground : public QWidget
{
public:
    explicit LobbyBackground(QWidget* parent);
    void set_image(const QImage& image);
    const QImage& image() const { return _image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage _image;
};

class RumbleLobby : public QWidget
{
    Q_OBJECT
public:
    explicit RumbleLobby(World* world, QWidget* parent = nullptr);
    ~RumbleLobby() override;

    RumbleLobbyModel* model() const { return _model; }
    FactionsTicker* ticker() const { return _ticker; }

signals:
    void scene_requested(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void render_slots();
    void apply_lobby_background();

    World* _world;
    RumbleLobbyModel* _model;
    QWidget* _slots = nullptr;
    QGridLayout* _slots_grid = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _invite_button = nullptr;
    QPushButton* _find = nullptr;
    FactionsTicker* _ticker = nullptr;
    FriendsPanelView* _friends = nullptr;
    InviteOverlayView* _invite = nullptr;
    LobbyBackground* _background = nullptr;
};
