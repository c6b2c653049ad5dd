#pragma once
// Auras and the card tooltip's content. Auras are rebuilt from scratch on
// every run: the five aura fields of each unit belong to this recalculation
// alone, so running it twice leaves a board unchanged.

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class Card;
class Zone;

namespace auras {

// Recomputes the aura bonuses that the "Aura" units of one board give.
void recalculate(Zone* board);

} // namespace auras

namespace tooltip {

// Tooltip texts of the keywords (the rules live with the unit card).
extern const QMap<QString, QString> KEYWORD_DESCRIPTIONS;
inline const QString KW_AMBER_HEX = QStringLiteral("d4a54a");
inline const QString KW_BODY_HEX = QStringLiteral("c9bfae");

struct Content
{
    bool valid = false;
    QString name;
    QString stats;
    // One rich-text line per keyword (names and descriptions escaped).
    QStringList keyword_lines;
    bool show_keywords = false;
    QString ability;
};

// What the tooltip shows for a unit or spell card; invalid for anything else.
Content content_for(const Card* card);

// Where the tooltip's top-left corner goes for a card at `card_rect`
// (all in the view's coordinates), for a tooltip 284 px wide at most.
QPointF position_for(const QRectF& card_rect, double view_width, double tooltip_height);

} // namespace tooltip
