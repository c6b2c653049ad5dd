#pragma once
// Small pieces the end screens share: plain-text labels in the display font
// or the small technical caption style, the dark veil they lay over the
// match, and emptying a layout of what an earlier drawing left in it.

#include <QColor>
#include <QString>

class QLabel;
class QLayout;
class QWidget;

namespace end_screen {

// A label that shows its text as plain text (names come from players).
QLabel* label(const QString& name, QWidget* parent);
// The display font at a pixel size, in a colour.
void set_display(QLabel* l, int px, const QColor& color);
// The small technical caption: small letter-spaced text in taupe.
void set_tech(QLabel* l);
// The card-name label style: bold body text in a colour.
void set_card_name(QLabel* l, const QColor& color);
// Removes and frees everything a layout holds (widgets and inner layouts).
void clear_layout(QLayout* layout);
// A named colour of the shared palette.
QColor color(const char* name);

} // namespace end_screen
