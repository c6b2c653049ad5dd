#pragma once
// A world with every service whose server client talks to a loopback game
// server started before it. `open()` connects and waits for the server's
// auth_ok; waits are bounded and keep the world's frames ticking.

#include "core/base/frame_tick.h"
#include "services/network_manager.h"
#include "support/loopback_game_server.h"
#include "support/test_world.h"

#include <memory>

struct OnlineFixture
{
    // `prepare` runs before the services are made (to leave an auth.json).
    explicit OnlineFixture(const std::function<void(const QString& data_dir)>& prepare = {}, quint64 seed = 7)
    {
        started = server.start();
        t = std::make_unique<TestWorld>(seed, true, prepare);
        net = t->services->network;
    }
    ~OnlineFixture() { t.reset(); }

    World& w() { return t->w(); }
    ManualClock& clock() { return t->clock; }

    // Connects and waits until the server has signed the client in.
    bool open(int timeout_ms = 5000)
    {
        net->connect_to_server();
        return pump_until([this] { return net->is_authenticated; }, timeout_ms);
    }

    LoopbackGameServer server; // made first, gone last
    bool started = false;
    std::unique_ptr<TestWorld> t;
    NetworkManager* net = nullptr;
};

// Every member of the server client's state by name (hand-over records as
// maps, an empty one as an invalid variant), to compare before and after.
QVariantMap client_state(const NetworkLink* n);
