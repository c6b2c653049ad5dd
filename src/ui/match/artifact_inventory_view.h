#pragma once
// The row of owned artifacts on the match screen: one ArtifactIcon per
// entry of the controller's ArtifactInventory, 6 px apart, in a row that
// ends at its right edge or a column from its top, following every change
// of the inventory and flashing the icon it names. It stands on its own
// layer of the match screen, anchored to the top right corner, where the
// right bar of an online match leaves it room; the layer lets the pointer
// through everywhere but on the icons, so the screen under it stays usable.

#include "core/online/artifact_inventory.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class ArtifactIcon;

class ArtifactInventoryView : public QWidget
{
    Q_OBJECT
public:
    ArtifactInventoryView(ArtifactInventory* inventory, QWidget* parent = nullptr);

    ArtifactInventory* inventory() const { return _inventory; }
    // The icons in row order, and the one of an id (or null).
    QList<ArtifactIcon*> icons() const { return _order; }
    ArtifactIcon* icon(const QString& id) const { return _by_id.value(id, nullptr); }
    // Where the icons stand, in this widget's coordinates.
    QRegion icon_region() const;

signals:
    // The icons moved, came or went.
    void icons_placed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void add_icon(const QString& id);
    void refresh_icon(const QString& id);
    void place();

    QPointer<ArtifactInventory> _inventory;
    QList<ArtifactIcon*> _order;
    QHash<QString, ArtifactIcon*> _by_id;
};

// The match screen's layer "ArtifactInventoryLayer": 292 x 40 pixels (a
// column: 40 x 292), 8 pixels from the top and the right edge of the
// screen, holding the inventory's row; or where a place given to it says
// (the phone layout's column).
class ArtifactInventoryLayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize ROW_SIZE{292, 40};
    static constexpr int EDGE = 8;

    ArtifactInventoryLayer(ArtifactInventory* inventory, QWidget* screen);
    ArtifactInventoryView* view() const { return _view; }
    // Where the layer stands on a screen of a size; none: the top right corner.
    using Place = std::function<std::optional<QRect>(QSize screen)>;
    void set_place(Place place);
    // Takes its place on the screen.
    void anchor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_icons();
    ArtifactInventoryView* _view;
    Place _place;
};
