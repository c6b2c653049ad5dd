#pragma once
// A clean world for one test: a temporary per-user data folder, an instant
// pacer, a seeded random source, a manual clock and a quiet log that still
// keeps every line for the test to read. Sign-in tokens in tests begin with
// "tok-": a world whose log holds one ends the test program.

#include "core/base/clock.h"
#include "core/world.h"
#include "services/app_services.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

struct TestWorld
{
    explicit TestWorld(quint64 seed = 1234, bool with_services = false);
    // `prepare` runs once the data folder is set and before any service is
    // made (to leave files there that a service reads as it starts).
    TestWorld(quint64 seed, bool with_services, const std::function<void(const QString& data_dir)>& prepare);
    ~TestWorld();

    World& w() { return *world; }

    QTemporaryDir data_dir;
    ManualClock clock;
    std::unique_ptr<AppServices> services; // when with_services
    std::unique_ptr<World> own_world;      // otherwise
    World* world = nullptr;
};

// A small card file: `units` records of tier 1..n with the given ids.
QVariantMap make_card_file(const QList<std::tuple<QString, QString, int>>& units,
                           const QStringList& spells = {}, const QStringList& tokens = {});

class MatchManager;
// The fights of a round whose human never plays: pairings, the AI fights,
// the human losing every fight it is in, then the eliminations.
void fight_round_with_passive_human(MatchManager& m);
