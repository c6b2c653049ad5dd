#pragma once
// The one seedable random source behind every random choice of the game.
// Tests seed it for a repeatable match, or script the next draws exactly.

#include <QList>
#include <QQueue>
#include <random>

class RandomSource
{
public:
    explicit RandomSource(quint64 seed = std::random_device{}()) : _engine(seed) {}

    void seed(quint64 s) { _engine.seed(s); _script.clear(); }

    // Uniform real in [0, 1). A 50 % chance is randf() < 0.5.
    double randf();
    // Uniform whole number in [lo, hi] (both included); lo when hi < lo.
    int randi_range(int lo, int hi);
    // Uniform index in [0, n); 0 when n <= 0.
    int index(int n) { return n <= 0 ? 0 : randi_range(0, n - 1); }

    template <typename T>
    void shuffle(QList<T>& list)
    {
        // Fisher-Yates on our own draws so scripted values steer it too.
        for (qsizetype i = list.size() - 1; i > 0; --i) {
            const int j = randi_range(0, int(i));
            list.swapItemsAt(i, j);
        }
    }

    template <typename T>
    const T& pick(const QList<T>& list) { return list.at(index(int(list.size()))); }

    // Scripted draws: the next randf() calls return these values in order
    // (clamped into [0, 1)); randi_range maps a scripted value onto its range.
    void script(const QList<double>& values) { for (double v : values) _script.enqueue(v); }
    qsizetype scripted_left() const { return _script.size(); }

private:
    std::mt19937_64 _engine;
    QQueue<double> _script;
};
