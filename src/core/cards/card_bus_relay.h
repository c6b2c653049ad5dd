#pragma once
// Delivers the bus events that unit cards react to. Every unit card
// registers here when it is made and leaves when it is freed; the relay
// hears each event once and calls the cards in creation order, which is
// the order in which their own connections would have run. One connection
// per event instead of eight per card keeps making and freeing cards cheap
// (a fight makes and frees a whole board of them).

#include <QObject>
#include <QVariantMap>
#include <vector>

class MinionCard;
class SignalBus;

class CardBusRelay : public QObject
{
    Q_OBJECT
public:
    explicit CardBusRelay(SignalBus* bus, QObject* parent = nullptr);

    void add(MinionCard* card);
    void remove(MinionCard* card);
    qsizetype size() const;

private:
    // Calls `fn` for every card registered when the event began; cards freed
    // meanwhile are skipped, cards made meanwhile hear the next event.
    template <typename Fn>
    void each(Fn fn);

    std::vector<MinionCard*> _cards;
    int _depth = 0;
    bool _holes = false;
};
