#pragma once
// Qt's animation clock stepped by hand: installed for the life of the
// object, it advances every running animation in 10 ms frames.

#include <QAnimationDriver>
#include <QCoreApplication>
#include <functional>
#include <utility>

class ManualAnimationDriver : public QAnimationDriver
{
public:
    // Its time counts from its own start.
    ManualAnimationDriver()
    {
        connect(this, &QAnimationDriver::started, this, [this] { now = 0; });
    }
    qint64 elapsed() const override { return now; }
    qint64 now = 0;
};

struct ManualAnimationClock
{
    ManualAnimationClock() { driver.install(); }
    ~ManualAnimationClock() { driver.uninstall(); }
    // Lets newly started animations join the clock, then steps it up to
    // `until` ms after this clock was made, running each event on its frame.
    void run_to(qint64 until)
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        while (elapsed < until) {
            elapsed += 10;
            driver.now += 10;
            driver.advance();
            // Animations start and stop through queued calls, as they
            // would between two frames of the program.
            QCoreApplication::processEvents();
            for (const auto& [at, fn] : std::as_const(events))
                if (at == elapsed)
                    fn();
        }
    }
    ManualAnimationDriver driver;
    qint64 elapsed = 0;
    QList<std::pair<qint64, std::function<void()>>> events;
};
