/*
 * Signals of the bus are turned into a `Title` by the static builders and passed to `show`, which
 * puts it on the one card. With a host the card is the host's child and follows its size through
 * an event filter; without one the destructor deletes it. Host and card are held by guarded
 * pointers, as the host may be destroyed before this object and take the card along.
 */
#include "ui/effects/phase_overlay.h"

#include "core/base/signal_bus.h"
#include "core/match/player_state.h"
#include "core/world.h"
#include "ui/effects/junkyard_phase_title.h"

#include <QEvent>
#include <QWidget>

// Index 0 is a filler so that a placement is its own index: 1 gives "1ST".
const QStringList PhaseOverlay::ORDINALS = {QString(),           QStringLiteral("1ST"), QStringLiteral("2ND"),
                                            QStringLiteral("3RD"), QStringLiteral("4TH"), QStringLiteral("5TH"),
                                            QStringLiteral("6TH"), QStringLiteral("7TH"), QStringLiteral("8TH")};

PhaseOverlay::PhaseOverlay(World* world, QWidget* host, QObject* parent) : QObject(parent), _host(host)
{
    setObjectName(QStringLiteral("PhaseOverlay"));
    _card = new JunkyardPhaseTitle(host);
    _own_card = host == nullptr;
    if (host) {
        _card->setGeometry(host->rect());
        host->installEventFilter(this);
    } else {
        _card->resize(1280, 720);
    }
    // Registered before the bus is checked, so a world without a bus still offers the card and
    // `show_battle`.
    if (world)
        world->register_service(this);
    SignalBus* bus = world ? world->bus : nullptr;
    if (!bus)
        return;
    connect(bus, &SignalBus::surge_phase, this,
            [this] { show({QStringLiteral("SURGE"), QStringLiteral("Power floods the wires.")}); });
    connect(bus, &SignalBus::combat_ended, this, [this](const QString& result) { show(for_combat_result(result)); });
    connect(bus, &SignalBus::round_started, this, [this](int round) { show(for_round(round)); });
    connect(bus, &SignalBus::player_eliminated, this, [this](PlayerState* p) { show(for_elimination(p)); });
    connect(bus, &SignalBus::game_won, this, [this](int placement) { show(for_game_won(placement)); });
    connect(bus, &SignalBus::wager_won, this,
            [this] { show({QStringLiteral("WAGER"), QStringLiteral("Coin landed your way.")}); });
}

PhaseOverlay::~PhaseOverlay()
{
    // Null once the host has been destroyed, in which case there is no filter left to remove.
    if (_host)
        _host->removeEventFilter(this);
    if (_own_card)
        delete _card.data();
}

PhaseOverlay::Title PhaseOverlay::for_combat_result(const QString& result)
{
    if (result == QStringLiteral("win"))
        return {QStringLiteral("VICTORY"), {}};
    if (result == QStringLiteral("loss"))
        return {QStringLiteral("DEFEAT"), {}};
    // A result other than "win" and "loss", an empty one included, reads as a draw.
    return {QStringLiteral("DRAW"), {}};
}

PhaseOverlay::Title PhaseOverlay::for_round(int round_number)
{
    return {QStringLiteral("ROUND %1").arg(round_number), {}};
}

PhaseOverlay::Title PhaseOverlay::for_elimination(const PlayerState* player)
{
    return {QStringLiteral("ELIMINATED"), player ? player->player_name : QString()};
}

QString PhaseOverlay::place_word(int placement)
{
    // Placement 3 comes from the table as "3RD"; 9 is past its end and becomes "9TH".
    if (placement >= 0 && placement < ORDINALS.size())
        return ORDINALS.at(placement);
    return QString::number(placement) + QStringLiteral("TH");
}

PhaseOverlay::Title PhaseOverlay::for_game_won(int placement)
{
    if (placement == 1)
        return {QStringLiteral("CHAMPION"), QStringLiteral("First among eight.")};
    return {QStringLiteral("RUN OVER"), QStringLiteral("%1 place").arg(place_word(placement))};
}

void PhaseOverlay::after_title(World* world, QObject* context, std::function<void()> fn)
{
    auto* service = world ? qobject_cast<PhaseOverlay*>(world->find(QStringLiteral("PhaseOverlay"))) : nullptr;
    JunkyardPhaseTitle* card = service ? service->card() : nullptr;
    if (!card || card->isHidden()) {
        // Here `fn` runs inside the call, otherwise later from the card's signal, so a caller must
        // be ready for both. The connection is single-shot: of several endings only the first runs
        // it.
        fn();
        return;
    }
    // Any timeline's end hides the card; a newer one still running then
    // runs over a hidden card.
    connect(card, &JunkyardPhaseTitle::phase_finished, context, std::move(fn), Qt::SingleShotConnection);
}

void PhaseOverlay::show_battle(const QString& opp_name)
{
    show({QStringLiteral("BATTLE"), opp_name.isEmpty() ? QString() : QStringLiteral("vs ") + opp_name});
}

void PhaseOverlay::show(const Title& t)
{
    // The card is gone once its host has been destroyed.
    if (!_card)
        return;
    // Over the screen stack's pages, which are made after the card.
    if (_card->parentWidget())
        _card->raise();
    _card->show_phase(t.title, t.subtitle);
}

bool PhaseOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the event goes on to the host, which still handles its own resize.
    if (watched == _host && event->type() == QEvent::Resize && _card)
        _card->setGeometry(_host->rect());
    return QObject::eventFilter(watched, event);
}
