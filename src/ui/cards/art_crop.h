#pragma once
// The art crop of a card record (`art_offset_x`, `art_offset_y`, `art_zoom`):
// where its picture sits in the face's art window and how large. The unit
// face and the spell face both place their art through it; the values come
// from the card database's own record of the id, not from the card passed.

#include <QRectF>
#include <QString>
#include <QTransform>

struct ArtCrop
{
    double offset_x = 0.0;
    double offset_y = 0.0;
    double zoom = 1.0;

    // The crop of the catalogue's record with that id; none (the identity)
    // when no record has it or no match world is running.
    static ArtCrop for_card(const QString& card_id);
    // A crop that changes nothing is not applied at all.
    bool is_identity() const { return offset_x == 0.0 && offset_y == 0.0 && zoom == 1.0; }
    // The art scaled by the zoom about the window's centre and moved by the
    // offsets, in the face's native pixels.
    QTransform transform_for(const QRectF& art_window) const;
    bool operator==(const ArtCrop&) const = default;
};
