/*
 * Mirrors the artifact inventory as a strip of icon widgets and keeps a masked overlay around them
 * on the match screen. Inventory signals reach the view, which updates its icons, lays them out in
 * place() and emits icons_placed; the layer answers by renewing its mask and visibility. In the
 * other direction, a screen resize makes the layer anchor itself and size the view, whose own
 * resize lays the icons out again. The ordered list and the id hash point at the same widgets, so
 * they must change together.
 */
#include "ui/match/artifact_inventory_view.h"

#include "core/online/artifact_inventory.h"
#include "ui/match/artifact_icon.h"

#include <QEvent>

ArtifactInventoryView::ArtifactInventoryView(ArtifactInventory* inventory, QWidget* parent)
    : QWidget(parent), _inventory(inventory)
{
    setObjectName(QStringLiteral("ArtifactInventory"));
    if (inventory) {
        connect(inventory, &ArtifactInventory::rebuilt, this, &ArtifactInventoryView::rebuild);
        connect(inventory, &ArtifactInventory::icon_added, this, &ArtifactInventoryView::add_icon);
        connect(inventory, &ArtifactInventory::icon_changed, this, &ArtifactInventoryView::refresh_icon);
        connect(inventory, &ArtifactInventory::flashed, this, [this](const QString& id) {
            if (ArtifactIcon* i = icon(id))
                i->flash();
        });
    }
    rebuild();
}

void ArtifactInventoryView::rebuild()
{
    qDeleteAll(_order);
    _order.clear();
    _by_id.clear();
    if (_inventory)
        for (const ArtifactEntry& e : _inventory->icons()) {
            auto* i = new ArtifactIcon(this);
            i->setup(e.to_map(), e.count);
            i->show();
            _order.append(i);
            _by_id.insert(e.id, i);
        }
    place();
}

void ArtifactInventoryView::add_icon(const QString& id)
{
    // An id already shown only has its icon updated; a second widget would take another slot, and
    // the hash would lose track of the first.
    if (_by_id.contains(id)) {
        refresh_icon(id);
        return;
    }
    const ArtifactEntry* e = _inventory ? _inventory->icon(id) : nullptr;
    if (!e)
        return;
    auto* i = new ArtifactIcon(this);
    i->setup(e->to_map(), e->count);
    i->show();
    _order.append(i);
    _by_id.insert(id, i);
    place();
}

void ArtifactInventoryView::refresh_icon(const QString& id)
{
    ArtifactIcon* i = icon(id);
    const ArtifactEntry* e = _inventory ? _inventory->icon(id) : nullptr;
    if (i && e)
        i->setup(e->to_map(), e->count);
}

void ArtifactInventoryView::place()
{
    // A row ends at the right edge, under the corner it is anchored to; a
    // column starts at the top.
    const bool column = _inventory && _inventory->vertical();
    const int step = ArtifactIcon::ICON_SIZE.width() + ArtifactInventory::ICON_GAP;
    const int n = int(_order.size());
    // The last icon has no gap after it, so one gap is taken off the total. A row longer than the
    // view gives a negative start, and its first icons run off the left side.
    const int row_start = width() - (n * step - ArtifactInventory::ICON_GAP);
    for (int k = 0; k < n; ++k) {
        ArtifactIcon* i = _order.at(k);
        if (column)
            i->move((width() - i->width()) / 2, k * step);
        else
            i->move(row_start + k * step, (height() - i->height()) / 2);
    }
    emit icons_placed();
}

QRegion ArtifactInventoryView::icon_region() const
{
    QRegion r;
    for (const ArtifactIcon* i : _order)
        r += i->geometry();
    return r & rect();
}

void ArtifactInventoryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// ---- The layer ---------------------------------------------------------------

ArtifactInventoryLayer::ArtifactInventoryLayer(ArtifactInventory* inventory, QWidget* screen) : QWidget(screen)
{
    setObjectName(QStringLiteral("ArtifactInventoryLayer"));
    _view = new ArtifactInventoryView(inventory, this);
    connect(_view, &ArtifactInventoryView::icons_placed, this, &ArtifactInventoryLayer::follow_icons);
    // Connected after the view's own slot for this signal: Qt calls slots in connection order, so
    // the icons are already rebuilt when anchor() runs.
    if (inventory)
        connect(inventory, &ArtifactInventory::rebuilt, this, &ArtifactInventoryLayer::anchor);
    if (screen)
        screen->installEventFilter(this);
    // The view placed its icons before icons_placed was connected, so the first mask comes from
    // this call.
    anchor();
}

void ArtifactInventoryLayer::set_place(Place place)
{
    _place = std::move(place);
    anchor();
}

void ArtifactInventoryLayer::anchor()
{
    QWidget* screen = parentWidget();
    if (!screen)
        return;
    const bool column = _view->inventory() && _view->inventory()->vertical();
    const QSize s = column ? ROW_SIZE.transposed() : ROW_SIZE;
    const std::optional<QRect> given = _place ? _place(screen->size()) : std::nullopt;
    // By default, a row on a screen 1920 wide starts at 1920 - 8 - 292 = 1620.
    setGeometry(given ? *given : QRect(screen->width() - EDGE - s.width(), EDGE, s.width(), s.height()));
    _view->setGeometry(rect());
    // A view whose size stays the same gets no resize event and reports nothing, so the mask is
    // renewed here directly.
    follow_icons();
}

void ArtifactInventoryLayer::follow_icons()
{
    // Only the icons take the pointer; with none the layer stays out of the way.
    const QRegion icons = _view->icon_region().translated(_view->pos());
    if (icons.isEmpty()) {
        hide();
        return;
    }
    setMask(icons);
    show();
}

bool ArtifactInventoryLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        anchor();
    return QWidget::eventFilter(watched, event);
}
