#pragma once
// The shared dark metal-plate look ("junkyard"): the palette, the fonts, the
// screen skin, the three button ranks, the accent-tinted action button, the
// plate panel and the hover bounce. Static operations only.

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;
class QWidget;

class UITheme
{
public:
    static const QColor RUST_ORANGE;
    static const QColor OXIDIZED_TEAL; // a dark brown, despite the name
    static const QColor BONE_WHITE;
    static const QColor WARM_CHARCOAL;
    static const QColor TOXIC_GREEN;
    static const QColor WARNING_AMBER;
    static const QColor BLOOD_RED;
    static const QColor FROST_CYAN;
    static const QColor TEXT_PRIMARY;
    static const QColor TEXT_SECONDARY;
    static const QColor TEXT_DISABLED;
    static const QColor BORDER_DEFAULT;
    static const QColor BORDER_ACCENT;
    static const QColor PANEL_BG;

    // Font families, empty until `ensure_fonts` ran (and when a file is missing).
    static QString font_display; // Teko Bold: headings, buttons, numbers
    static QString font_body;    // Inter Regular: running text
    static QString font_card;    // Barlow SemiBold: card faces

    // Loads the three fonts on the first call only; a missing font is warned
    // about once and stays empty.
    static void ensure_fonts();
    // A font of the family at a pixel size; the application font when empty.
    static QFont font(const QString& family, int pixel_size);

    // The shared skin: the skin file when it loads, else a skin built from
    // the fonts, else nothing changes.
    static void apply_to(QWidget* root);

    // A flat box: background, border of `border_width` on every side, the
    // corner radius, inner margins 9 px left/right and 5 px top/bottom.
    struct BoxStyle
    {
        QColor background;
        QColor border;
        int border_width = 2;
        int radius = 6;
        int margin_h = 9;
        int margin_v = 5;
        QString css() const; // the declarations, without a selector
    };
    static BoxStyle make_button_style(const QColor& background, const QColor& border, int border_width = 2,
                                      int radius = 6);

    // The plate panel: one fixed look whatever the arguments.
    struct PanelStyle
    {
        QColor background;
        QColor border;
        int border_width = 1;
        int radius = 2;
        QColor shadow;
        int shadow_size = 12;
        int shadow_offset_y = 4;
        int expand = 0;
    };
    static PanelStyle make_panel_style(const QColor& background = {}, const QColor& border = {},
                                       double inner_offset = 0.15, int radius = 6);
    // Gives a widget the panel look (box and drop shadow).
    static void apply_panel_style(QWidget* panel, const PanelStyle& style = make_panel_style());

    static void style_button_primary(QAbstractButton* button);
    static void style_button_secondary(QAbstractButton* button);
    static void style_button_tertiary(QAbstractButton* button);
    static void style_action_button(QAbstractButton* button, const QColor& accent);

    // The hover bounce: grows to 1.04 on hover, 0.96 while held down.
    static void apply_button_hover_scale(QAbstractButton* button);
    // The disabled look the match screen's styled buttons share, as style-sheet text.
    static QString disabled_button_css();

    // The skin's box styles by name ("btn_primary_flat", ...).
    static BoxStyle skin_box(const QString& name);

    static QString css_color(const QColor& c); // rgba(...) text for style sheets
};
