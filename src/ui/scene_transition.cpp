/*
 * Swaps the page shown in a stacked widget, either at once or behind a black layer that fades in
 * and out again. A faded change raises the layer, blocks input and hands over to a coroutine,
 * which replaces the page while the layer is fully black. The `_running` flag ties these together:
 * it refuses a second change, turns on the input filter and is cleared just before the end is
 * announced. Screens are built by name from registered factories, so a name has to be registered
 * before it is asked for.
 */
#include "ui/scene_transition.h"
#include "ui/region_paint.h"

#include "core/base/frame_tick.h"
#include "core/base/pacer.h"
#include "core/world.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

namespace {

// The black layer: paints itself at its opacity and swallows the pointer
// while shown.
class FadeLayer : public QWidget
{
public:
    explicit FadeLayer(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SceneTransitionOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setFocusPolicy(Qt::StrongFocus);
        hide();
    }
    double opacity = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        region_paint::fill(p, event->region(), QColor::fromRgbF(0, 0, 0, float(std::clamp(opacity, 0.0, 1.0))));
    }
};

bool is_input(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::Enter:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

constexpr double kFrame = 1.0 / 60.0;

} // namespace

// The fade sequence, as a coroutine on the pacer: real time in the program,
// instant (and recorded) in tests. It holds the changer by a guarded pointer
// and stops when the changer is gone.
struct SceneTransitionRun
{
    // The name is taken by value because the coroutine outlives the call that started it, and a
    // reference would dangle after the first wait. The pacer is a plain pointer and must outlive
    // the run.
    static QCoro::Task<> run(QPointer<SceneTransition> self, Pacer* pacer, QString name, double duration)
    {
        // Rounds the fade to whole frames: 0.3 s gives 18 steps of 1/60 s, so opacity climbs 1/18,
        // 2/18 up to 1. A zero duration still gives one step, which keeps the division below
        // valid.
        const int steps = std::max(1, int(std::lround(duration / kFrame)));
        const double step = duration / steps;
        for (int i = 1; i <= steps; ++i) {
            co_await pacer->wait(step, Pacer::Scale::Unscaled, QStringLiteral("scene_fade_out"));
            // The changer may have been destroyed during the wait, so the pointer is tested again
            // after each one.
            if (!self)
                co_return;
            self->set_opacity(double(i) / steps);
        }
        self->replace_screen(name);
        co_await pacer->wait(kFrame, Pacer::Scale::Unscaled, QStringLiteral("scene_frame"));
        if (!self)
            co_return;
        // Starts one step below full, since the layer is already at 1, and ends at exactly 0.
        for (int i = steps - 1; i >= 0; --i) {
            co_await pacer->wait(step, Pacer::Scale::Unscaled, QStringLiteral("scene_fade_in"));
            if (!self)
                co_return;
            self->set_opacity(double(i) / steps);
        }
        self->set_blocking(false);
        // Cleared before the signal, so that a slot connected to it can start the next change
        // without being refused.
        self->_running = false;
        emit self->transition_finished(name);
    }
};

SceneTransition::SceneTransition(World* world, QStackedWidget* stack, QObject* parent)
    : QObject(parent), _world(world), _stack(stack)
{
    setObjectName(QStringLiteral("SceneTransition"));
    if (_stack) {
        // A child of the stack but not one of its pages, so it never becomes the current widget.
        _overlay = new FadeLayer(_stack);
        _overlay->setGeometry(_stack->rect());
        _stack->installEventFilter(this);
    }
}

SceneTransition::~SceneTransition()
{
    if (_running)
        set_blocking(false);
}

void SceneTransition::register_screen(const QString& name, Factory factory)
{
    _factories.insert(name, std::move(factory));
}

QWidget* SceneTransition::current_screen() const
{
    return _stack ? _stack->currentWidget() : nullptr;
}

QWidget* SceneTransition::overlay() const { return _overlay; }

double SceneTransition::overlay_opacity() const
{
    return _overlay ? static_cast<FadeLayer*>(_overlay.data())->opacity : 0.0;
}

// True means the change was accepted, not that it is over; `transition_finished` tells that. The
// duration is that of each half, out and in, so the whole takes about twice as long.
bool SceneTransition::change_scene(const QString& name, double duration)
{
    if (_running) {
        if (_world)
            _world->log.warn(QStringLiteral("[SceneTransition] change to '%1' refused: a screen change is already running")
                                 .arg(name));
        return false;
    }
    if (!_factories.contains(name) || !_stack) {
        if (_world)
            _world->log.warn(QStringLiteral("[SceneTransition] Unknown screen: ") + name);
        return false;
    }
    _running = true;
    set_opacity(0.0);
    set_blocking(true);
    Pacer* pacer = _world ? _world->pacer : nullptr;
    // Without a pacer there is nothing to wait on: the page changes at once, with the same signals
    // in the same order.
    if (!pacer) {
        replace_screen(name);
        set_blocking(false);
        _running = false;
        emit transition_finished(name);
        return true;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    SceneTransitionRun::run(QPointer<SceneTransition>(this), pacer, name, std::max(0.0, duration));
    return true;
}

// Leaves the layer and `_running` alone and emits only `scene_changed`, not `transition_finished`.
bool SceneTransition::switch_to(const QString& name)
{
    if (_running) {
        if (_world)
            _world->log.warn(QStringLiteral("[SceneTransition] change to '%1' refused: a screen change is already running")
                                 .arg(name));
        return false;
    }
    if (!_factories.contains(name) || !_stack) {
        if (_world)
            _world->log.warn(QStringLiteral("[SceneTransition] Unknown screen: ") + name);
        return false;
    }
    replace_screen(name);
    return true;
}

void SceneTransition::replace_screen(const QString& name)
{
    if (!_stack)
        return;
    QWidget* old = _stack->currentWidget();
    QWidget* screen = _factories.value(name)(_stack);
    if (screen) {
        _stack->addWidget(screen);
        _stack->setCurrentWidget(screen);
    }
    // A factory may hand back the page already shown, which must then stay. Deletion is deferred
    // because the call may come from a handler of the old page itself.
    if (old && old != screen) {
        _stack->removeWidget(old);
        old->deleteLater();
    }
    _current_name = name;
    // The new page may be stacked above the layer, which would let it show through at full black.
    if (_overlay)
        _overlay->raise();
    emit scene_changed(name);
}

void SceneTransition::set_opacity(double opacity)
{
    if (!_overlay)
        return;
    static_cast<FadeLayer*>(_overlay.data())->opacity = opacity;
    _overlay->update();
}

void SceneTransition::set_blocking(bool on)
{
    if (!_overlay)
        return;
    _overlay->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    if (on) {
        _overlay->setGeometry(_stack->rect());
        _overlay->show();
        _overlay->raise();
        // Installed on the application, as a filter on the stack alone would not hear events sent
        // to the widgets inside it.
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        _overlay->hide();
    }
}

bool SceneTransition::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the filter also hears the events of objects
    // being destroyed, which must not be cast to the stack's type.
    if (event->type() == QEvent::Resize && watched == _stack && _overlay)
        _overlay->setGeometry(_stack->rect());
    if (_running && is_input(event->type()) && _stack) {
        // Input to anything on the screen stack is dropped while it changes.
        for (QObject* o = watched; o; o = o->parent())
            if (o == _stack.data())
                return true;
    }
    return QObject::eventFilter(watched, event);
}
