#pragma once
// One-shot waits of a screen's model, counted down on the frame tick: in the
// program the tick runs about sixty times a second, in tests it is driven by
// hand, so a test moves a screen's five-second wait on with one tick. The
// tick is heard only while a wait is pending, so a model at rest costs
// nothing per frame. Waits die with their owner (the model), so a wait that
// comes due after its screen has closed does nothing.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

class FrameTick;

class FrameDelays : public QObject
{
    Q_OBJECT
public:
    explicit FrameDelays(FrameTick* frames, QObject* parent = nullptr);

    // Runs `fn` once `seconds` of frames have passed (at the first frame
    // whose time reaches it). Waits that fall due in one frame run in the
    // order they were asked for.
    void after(double seconds, std::function<void()> fn);
    // Drops every pending wait.
    void clear();
    int pending() const { return int(_waits.size()); }

private:
    void on_frame(double delta);
    void listen(bool on);

    struct Wait
    {
        double remaining;
        std::function<void()> fn;
    };
    FrameTick* _frames;
    QList<Wait> _waits;
    QMetaObject::Connection _connection;
    quint64 _generation = 0; // raised by clear(), so waits already due stop too
};
