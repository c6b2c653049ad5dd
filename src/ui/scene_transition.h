#pragma once
// The screen changer: a black layer over the window's screen stack fades in,
// the screen is switched, and it fades out again, with input blocked all the
// while. Screens are registered by name with a factory and made afresh on
// each change; the old screen is freed.
//
// A second change while one runs is refused: two overlapping fades would
// leave the window black or switch twice.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QStackedWidget;
class QWidget;
class World;

class SceneTransition : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    static constexpr double DEFAULT_DURATION = 0.3;

    SceneTransition(World* world, QStackedWidget* stack, QObject* parent = nullptr);
    ~SceneTransition() override;

    void register_screen(const QString& name, Factory factory);
    bool has_screen(const QString& name) const { return _factories.contains(name); }

    // Fades to black, switches to the named screen, waits one frame, fades
    // back. False (with a warning) for an unknown screen or while a change
    // is already running.
    bool change_scene(const QString& name, double duration = DEFAULT_DURATION);
    // Switches at once, without the fade (the match screen's own return to
    // the main menu). Refused like `change_scene`.
    bool switch_to(const QString& name);

    bool is_transitioning() const { return _running; }
    QString current_name() const { return _current_name; }
    QWidget* current_screen() const;
    QWidget* overlay() const;
    double overlay_opacity() const;

signals:
    void scene_changed(const QString& name);
    void transition_finished(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct SceneTransitionRun;
    void replace_screen(const QString& name);
    void set_blocking(bool on);
    void set_opacity(double opacity);

    World* _world;
    QPointer<QStackedWidget> _stack;
    QPointer<QWidget> _overlay;
    QHash<QString, Factory> _factories;
    QString _current_name;
    bool _running = false;
};
