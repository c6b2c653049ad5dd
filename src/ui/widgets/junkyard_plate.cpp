/*
 * Finds the rivets by object name at each use and sets their visibility from the stored flag, both
 * when the flag changes and when a child is polished, so no pointer to them can go stale.
 */
#include "ui/widgets/junkyard_plate.h"

#include <QChildEvent>

JunkyardPlate::JunkyardPlate(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("JunkyardPlate"));
    apply_rivets();
}

QWidget* JunkyardPlate::rivets() const
{
    // Both searches look one level down only, so a widget named "Rivets" elsewhere below the plate
    // is not taken.
    auto* decor = findChild<QWidget*>(QStringLiteral("Decor"), Qt::FindDirectChildrenOnly);
    return decor ? decor->findChild<QWidget*>(QStringLiteral("Rivets"), Qt::FindDirectChildrenOnly) : nullptr;
}

void JunkyardPlate::set_show_rivets(bool on)
{
    _show_rivets = on;
    apply_rivets();
}

void JunkyardPlate::apply_rivets()
{
    if (QWidget* r = rivets())
        r->setVisible(_show_rivets);
}

void JunkyardPlate::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    // A layout that adds its decoration after the plate was made gets the
    // plate's current setting.
    if (event->type() == QEvent::ChildPolished)
        apply_rivets();
}
