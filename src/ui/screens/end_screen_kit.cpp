/*
 * Gives end screens shared label styles and a way to empty a layout; the set_ functions restyle an
 * existing label, replacing its font and style sheet.
 */
#include "ui/screens/end_screen_kit.h"

#include "services/colors.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QLayout>

namespace end_screen {

QLabel* label(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void set_display(QLabel* l, int px, const QColor& c)
{
    UITheme::ensure_fonts();
    l->setFont(UITheme::font(UITheme::font_display, px));
    // name() alone drops the alpha, so a translucent colour is written as #AARRGGBB: alpha 128
    // starts with #80.
    l->setStyleSheet(QStringLiteral("color:%1; background:transparent;")
                         .arg(c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb)));
}

void set_tech(QLabel* l)
{
    UITheme::ensure_fonts();
    QFont f = UITheme::font(UITheme::font_body, 11);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:%1; background:transparent;").arg(color("taupe").name()));
}

void set_card_name(QLabel* l, const QColor& c)
{
    UITheme::ensure_fonts();
    // Falls back to the body font when no card font is set.
    QFont f = UITheme::font(UITheme::font_card.isEmpty() ? UITheme::font_body : UITheme::font_card, 16);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color:%1; background:transparent;").arg(c.name()));
}

// Deletes widgets at once, so it must not run from a signal of a widget inside. An inner layout is
// emptied first, then deleted as the item itself.
void clear_layout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* inner = item->layout())
            clear_layout(inner);
        delete item;
    }
}

QColor color(const char* name) { return Colors::named(QString::fromLatin1(name)); }

} // namespace end_screen
