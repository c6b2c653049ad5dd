#pragma once
// The design previews for the snapshot table: the hub, the two previews,
// the mock screens and the card look test screen, each at 1600x900.

#include "ui/cards/junkyard_card.h"
#include "ui/screens/card_visual_test.h"
#include "ui/screens/preview_hub.h"

#include <QPushButton>

namespace preview_shots {

template <class T>
QWidget* sized()
{
    auto* w = new T;
    w->setFixedSize(1600, 900);
    return w;
}

// The cards preview with its first card mid-attack and the sixth flashing.
inline void start_test_combat(QWidget* screen)
{
    if (auto* b = screen->findChild<QPushButton*>(QStringLiteral("TestCombatBtn")))
        b->click();
}

// The components preview's gauges, with a frosted and a poisoned card beside.
inline QWidget* components()
{
    QWidget* w = sized<ComponentsPreview>();
    auto* frosted = new JunkyardCard(w);
    frosted->set_card(QStringLiteral("Ice-Block Drone"), QStringLiteral("glacier"), 3, 8, 5, QPixmap(),
                      QStringLiteral("frost"));
    frosted->move(560, 520);
    frosted->apply_frost();
    auto* poisoned = new JunkyardCard(w);
    poisoned->set_card(QStringLiteral("Plaguebearer"), QStringLiteral("alch"), 4, 5, 6, QPixmap(),
                       QStringLiteral("poison"));
    poisoned->move(890, 520);
    poisoned->apply_poison();
    return w;
}

} // namespace preview_shots
