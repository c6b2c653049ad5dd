#pragma once
// A full-screen wipe for the three interface looks: "junkyard" (a steel
// shutter that rolls across and on, 0.6 s), "terminal" (a screen switching
// off to a bright line and back, 0.5 s) and "ruin_glass" (a sweep of
// embers, 0.6 s). The wipe covers the screen fully at its midpoint, where an
// optional action runs once (the screen change behind it). The layer is
// hidden except while a wipe runs.
//
// A second `play` while one runs replaces the look, the midpoint action and
// its fired flag at once and starts a second timeline beside the first;
// both drive the current look and the midpoint check, and the end of either
// ends the wipe.

#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class JunkyardTransitionLayer : public QWidget
{
    Q_OBJECT
public:
    // Wipe time by theme name; a name outside the table plays "junkyard".
    static double duration_for(const QString& theme);
    static QString effect_for(const QString& theme);

    explicit JunkyardTransitionLayer(QWidget* parent = nullptr);

    void play(const QString& theme, std::function<void()> midpoint = {});

    // The look now drawn (empty when none) and its progress, 0 to 1.
    QString current_effect() const { return _effect; }
    double progress() const { return _progress; }
    bool midpoint_fired() const { return _fired; }

signals:
    void transition_completed();

private:
    QWidget* _overlay = nullptr;
    QString _effect;
    double _progress = 0.0;
    std::function<void()> _midpoint;
    bool _fired = false;
    void step(double value);
    void finish();
    friend class TransitionOverlay;
};
