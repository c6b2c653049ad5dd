/*
 * Turns the palette, the fonts and a few named boxes into style sheets and puts them on widgets.
 * ensure_fonts fills the three shared family names once, and the button stylers and apply_to call
 * it before they read a name; an empty name means the font is missing, and the CSS then leaves the
 * family out. Colours go into a BoxStyle, which css writes as declarations, and the button stylers
 * join these into one rule per state. The hover bounce is separate: a HoverScaler owned by the
 * button watches its events and keeps the current scale in the "hover_scale" property.
 */
#include "ui/ui_theme.h"

#include "core/base/paths.h"
#include "core/world.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

const QColor UITheme::RUST_ORANGE = QColor(0xB0, 0x6A, 0x3A);
const QColor UITheme::OXIDIZED_TEAL = QColor(0x6B, 0x3A, 0x1A);
const QColor UITheme::BONE_WHITE = QColor(0xE8, 0xDD, 0xC9);
const QColor UITheme::WARM_CHARCOAL = QColor(0x1A, 0x16, 0x12);
const QColor UITheme::TOXIC_GREEN = QColor(0x6F, 0xA8, 0x4A);
const QColor UITheme::WARNING_AMBER = QColor(0xD4, 0xA5, 0x4A);
const QColor UITheme::BLOOD_RED = QColor(0xC0, 0x30, 0x2A);
const QColor UITheme::FROST_CYAN = QColor(0x8C, 0xD9, 0xFF);
// Copies a constant defined above. Within one source file these are initialised from top to
// bottom, so this line must stay below BONE_WHITE.
const QColor UITheme::TEXT_PRIMARY = UITheme::BONE_WHITE;
const QColor UITheme::TEXT_SECONDARY = QColor(0xA6, 0x99, 0x85);
const QColor UITheme::TEXT_DISABLED = QColor(0x66, 0x61, 0x57);
const QColor UITheme::BORDER_DEFAULT = QColor(0x4D, 0x47, 0x3D);
const QColor UITheme::BORDER_ACCENT = QColor(0x99, 0x73, 0x26);
const QColor UITheme::PANEL_BG = QColor(0x1F, 0x1C, 0x17, 0xEB);

// Empty until ensure_fonts has run, and still empty afterwards for a font that failed to load.
QString UITheme::font_display;
QString UITheme::font_body;
QString UITheme::font_card;

namespace {

// Records the attempt, not its success.
bool g_fonts_tried = false;

// Without a world there is no game log to write to, so the message goes to Qt's own.
void warn(const QString& text)
{
    if (World* w = World::current())
        w->log.warn(text);
    else
        qWarning("%s", qPrintable(text));
}

// Registers the file with Qt and returns the family name the font itself declares, which need not
// match the file name. An unresolved path, a refused file and a file without families end alike: a
// warning and an empty name.
QString load_font(const QString& file)
{
    const QString rel = QStringLiteral("assets/fonts/") + file;
    const QString path = Paths::resolve(rel);
    const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        warn(QStringLiteral("[UITheme] Font not found: ") + rel);
        return {};
    }
    return families.first();
}

// Multiplies each channel by `k`, capped at full, and sets `alpha` in place of the colour's own: a
// red of 0.8 with k 0.7 gives 0.56.
QColor scaled(const QColor& c, double k, double alpha = 1.0)
{
    return QColor::fromRgbF(float(std::min(1.0, c.redF() * k)), float(std::min(1.0, c.greenF() * k)),
                            float(std::min(1.0, c.blueF() * k)), float(alpha));
}

QColor lifted(const QColor& c, double k, double add)
{
    return QColor::fromRgbF(float(std::min(1.0, c.redF() * k + add)), float(std::min(1.0, c.greenF() * k + add)),
                            float(std::min(1.0, c.blueF() * k + add)));
}

QString font_css(const QString& family, int px, bool bold)
{
    QString css = QStringLiteral("font-size: %1px;").arg(px);
    if (!family.isEmpty())
        css += QStringLiteral(" font-family: \"%1\";").arg(family);
    if (bold)
        css += QStringLiteral(" font-weight: bold;");
    return css;
}

// The look of one rank of button: box names for skin_box and text colours, each in the order
// normal, hover, pressed, then the text size in pixels. The stylers fill it by position, so the
// order of the fields must not change alone.
struct Rank
{
    QString normal, hover, pressed;
    QColor text, text_hover, text_pressed;
    int size;
};

void apply_rank(QAbstractButton* button, const Rank& r)
{
    if (!button)
        return;
    UITheme::ensure_fonts();
    const QString font = font_css(UITheme::font_display, r.size, !UITheme::font_display.isEmpty());
    // The pressed rule follows the hover rule because a pressed button usually has the pointer
    // over it too, and of equal matches the later one wins. Handing arg the strings together fills
    // them in one pass, so a percent sign inside one cannot be taken for a placeholder.
    const QString sheet =
        QStringLiteral("QAbstractButton { %1 color: %2; %3 }\n"
                       "QAbstractButton:hover { %4 color: %5; }\n"
                       "QAbstractButton:pressed { %6 color: %7; }\n"
                       "QAbstractButton:disabled { color: %8; }")
            .arg(UITheme::skin_box(r.normal).css(), UITheme::css_color(r.text), font,
                 UITheme::skin_box(r.hover).css(), UITheme::css_color(r.text_hover),
                 UITheme::skin_box(r.pressed).css(), UITheme::css_color(r.text_pressed),
                 UITheme::css_color(UITheme::TEXT_DISABLED));
    button->setStyleSheet(sheet);
    button->setFont(UITheme::font(UITheme::font_display, r.size));
}

// The hover bounce of one button. Widgets cannot be transformed, so the
// scale is shown by growing the button's rectangle about its centre; the
// centre is taken again on every enter and press since the size may change.
class HoverScaler : public QObject
{
public:
    // The button is the parent and so deletes the scaler. The property set here holds the scale
    // now shown and also marks the button as taken for apply_button_hover_scale.
    explicit HoverScaler(QAbstractButton* button) : QObject(button), _button(button)
    {
        // A member may have a parent here: it is destroyed before the QObject base, and so has
        // left the child list by the time that list is deleted.
        _anim.setParent(this);
        connect(&_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { show_scale(v.toDouble()); });
        button->installEventFilter(this);
        button->setProperty("hover_scale", 1.0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter returns false throughout, so the button still handles its own clicks and
        // hovering.
        if (watched != _button)
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            take_pivot();
            animate(1.04, 100, QEasingCurve::OutBack);
            break;
        case QEvent::Leave:
            animate(1.0, 80, QEasingCurve::OutQuad);
            break;
        case QEvent::MouseButtonPress:
            take_pivot();
            animate(0.96, 50, QEasingCurve::OutQuad);
            break;
        // Settles at the rest size even if the pointer is still over the button; the next enter
        // grows it again.
        case QEvent::MouseButtonRelease:
            animate(1.0, 80, QEasingCurve::OutBack);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Takes the geometry as the rest size only at scale 1, or when none is known yet. In
    // mid-bounce the rectangle is already scaled: a 200x50 button taken at 1.04 would get 208x52
    // as its base and could creep larger with further presses.
    void take_pivot()
    {
        const double s = _button->property("hover_scale").toDouble();
        if (qFuzzyCompare(s, 1.0) || !_base.isValid())
            _base = _button->geometry();
    }

    // Starts from the scale now shown, so a bounce cut short by another event goes on from there
    // without a jump.
    void animate(double to, int ms, QEasingCurve::Type curve)
    {
        _anim.stop();
        _anim.setStartValue(_button->property("hover_scale").toDouble());
        _anim.setEndValue(to);
        _anim.setDuration(ms);
        _anim.setEasingCurve(curve);
        _anim.start();
    }

    // Works from the rest rectangle, not the current one, so rounding does not add up. At 1.04 a
    // 200x50 button becomes 208x52: four pixels out on the left and right, one above and below.
    void show_scale(double s)
    {
        // No rest rectangle is known before the first enter or press, and then the button is left
        // as it is.
        if (!_button || !_base.isValid())
            return;
        _button->setProperty("hover_scale", s);
        const QSizeF size = QSizeF(_base.size()) * s;
        QRectF r(QPointF(0, 0), size);
        r.moveCenter(QRectF(_base).center());
        _button->setGeometry(r.toRect());
    }

    QPointer<QAbstractButton> _button;
    QVariantAnimation _anim;
    QRect _base;
};

} // namespace

void UITheme::ensure_fonts()
{
    if (g_fonts_tried)
        return;
    // Set before loading, so a missing font is reported once and not looked for again with each
    // styled button.
    g_fonts_tried = true;
    font_display = load_font(QStringLiteral("Teko-Bold.ttf"));
    font_body = load_font(QStringLiteral("Inter-Regular.ttf"));
    font_card = load_font(QStringLiteral("Barlow-SemiBold.ttf"));
    // Only the envelope of a friend request and the sandbox's skull: no
    // text font above has them, and a system may have no font with them at
    // all. Registered, Qt falls back on it for those characters whatever the
    // label's family.
    load_font(QStringLiteral("Symbola-Marks.ttf"));
}

// Loads nothing itself, so a caller that passes one of the shared family names needs ensure_fonts
// first. An empty family leaves the application's default font.
QFont UITheme::font(const QString& family, int pixel_size)
{
    QFont f;
    if (!family.isEmpty())
        f.setFamily(family);
    // QFont refuses a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(std::max(1, pixel_size));
    if (!family.isEmpty() && family == font_display)
        f.setBold(true);
    return f;
}

// Alpha is written from 0 to 255, as Qt style sheets take it, not from 0 to 1 as on the web:
// PANEL_BG gives "rgba(31, 28, 23, 235)".
QString UITheme::css_color(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Gives declarations without selector or braces, so they can go into any state's rule. Padding
// takes the vertical margin first, then the horizontal.
QString UITheme::BoxStyle::css() const
{
    return QStringLiteral("background-color: %1; border: %2px solid %3; border-radius: %4px; "
                          "padding: %5px %6px;")
        .arg(css_color(background))
        .arg(border_width)
        .arg(css_color(border))
        .arg(radius)
        .arg(margin_v)
        .arg(margin_h);
}

// A skin file that opens is used whole, and the built-in sheet is the fallback. That one needs
// both the display and the body font; if one is missing, the root keeps the look it had.
void UITheme::apply_to(QWidget* root)
{
    if (!root)
        return;
    ensure_fonts();
    const QString skin = Paths::resolve(QStringLiteral("themes/junkyard/theme.qss"));
    if (!skin.isEmpty()) {
        QFile f(skin);
        if (f.open(QIODevice::ReadOnly)) {
            root->setStyleSheet(QString::fromUtf8(f.readAll()));
            return;
        }
    }
    if (font_display.isEmpty() || font_body.isEmpty())
        return;
    root->setFont(font(font_body, 15));
    root->setStyleSheet(QStringLiteral("QWidget { %1 }\n"
                                       "QLabel { color: %2; }\n"
                                       "QAbstractButton { %3 color: %4; }\n"
                                       "QAbstractButton:hover { color: %5; }\n"
                                       "QAbstractButton:pressed { color: %6; }\n"
                                       "QToolTip { %7 }")
                            .arg(font_css(font_body, 15, false), css_color(TEXT_PRIMARY),
                                 font_css(font_display, 24, true), css_color(BONE_WHITE),
                                 css_color(QColor(0xFF, 0xF2, 0xD9)), css_color(Qt::white),
                                 font_css(font_body, 14, false)));
}

// Padding is not among the arguments and stays at BoxStyle's defaults.
UITheme::BoxStyle UITheme::make_button_style(const QColor& background, const QColor& border, int border_width,
                                             int radius)
{
    BoxStyle s;
    s.background = background;
    s.border = border;
    s.border_width = border_width;
    s.radius = radius;
    return s;
}

UITheme::PanelStyle UITheme::make_panel_style(const QColor&, const QColor&, double, int)
{
    PanelStyle s;
    s.background = WARM_CHARCOAL;
    s.border = QColor(0x3A, 0x2E, 0x22);
    s.shadow = QColor::fromRgbF(0, 0, 0, 0.6f);
    return s;
}

// The sheet is keyed to the object name, so the box stays on the panel and off its children; a
// nameless panel is named first. Calling again restyles it: the new sheet replaces the old one,
// and setGraphicsEffect deletes the previous shadow.
void UITheme::apply_panel_style(QWidget* panel, const PanelStyle& style)
{
    if (!panel)
        return;
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("Panel"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#%1 { background-color: %2; border: %3px solid %4; border-radius: %5px; }")
                             .arg(panel->objectName(), css_color(style.background))
                             .arg(style.border_width)
                             .arg(css_color(style.border))
                             .arg(style.radius));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setColor(style.shadow);
    shadow->setBlurRadius(style.shadow_size);
    shadow->setOffset(0, style.shadow_offset_y);
    panel->setGraphicsEffect(shadow);
}

// An unknown name is not reported. It gets the normal box, so a misspelt one shows as a plain dark
// button.
UITheme::BoxStyle UITheme::skin_box(const QString& name)
{
    // The skin's flat button boxes: copper plate for the primary rank, dark
    // plate with a rust edge for the others.
    if (name == QLatin1String("btn_primary_flat"))
        return make_button_style(QColor(0xC8, 0x7A, 0x42), QColor(0xE0, 0x90, 0x60));
    if (name == QLatin1String("btn_primary_hover_flat"))
        return make_button_style(QColor(0xDC, 0x8C, 0x50), QColor(0xF0, 0xB0, 0x80));
    if (name == QLatin1String("btn_pressed_flat"))
        return make_button_style(QColor(0x8A, 0x52, 0x2C), QColor(0x6B, 0x3A, 0x1A));
    if (name == QLatin1String("btn_hover_flat"))
        return make_button_style(QColor(0x2F, 0x28, 0x20), BORDER_ACCENT);
    // "btn_normal_flat" and anything unknown.
    return make_button_style(QColor(0x26, 0x20, 0x1A), BORDER_DEFAULT);
}

void UITheme::style_button_primary(QAbstractButton* button)
{
    apply_rank(button, {QStringLiteral("btn_primary_flat"), QStringLiteral("btn_primary_hover_flat"),
                        QStringLiteral("btn_pressed_flat"), QColor(0x1A, 0x0A, 0x04), QColor(0x1A, 0x0A, 0x04),
                        QColor(0x0D, 0x0D, 0x0D), 28});
}

void UITheme::style_button_secondary(QAbstractButton* button)
{
    apply_rank(button, {QStringLiteral("btn_normal_flat"), QStringLiteral("btn_hover_flat"),
                        QStringLiteral("btn_pressed_flat"), BONE_WHITE, QColor(0xFF, 0xF2, 0xD9), Qt::white, 16});
}

// Shares the secondary rank's boxes and differs in its text, which is dimmer until hovered and
// larger, 22 pixels against 16.
void UITheme::style_button_tertiary(QAbstractButton* button)
{
    apply_rank(button, {QStringLiteral("btn_normal_flat"), QStringLiteral("btn_hover_flat"),
                        QStringLiteral("btn_pressed_flat"), TEXT_SECONDARY, BONE_WHITE, Qt::white, 22});
}

// Derives the normal, hover and pressed looks from one accent by darkening it. A channel of 200
// gives 30 in the normal background and 140 in its border, then 50 and 180 on hover; pressed takes
// the full accent as its border.
void UITheme::style_action_button(QAbstractButton* button, const QColor& a)
{
    if (!button)
        return;
    ensure_fonts();
    const BoxStyle normal = make_button_style(scaled(a, 0.15, 0.9), scaled(a, 0.7, 0.7));
    const BoxStyle hover = make_button_style(scaled(a, 0.25, 0.95), scaled(a, 0.9, 0.9));
    const BoxStyle pressed = make_button_style(scaled(a, 0.3), QColor(a.red(), a.green(), a.blue()));
    // The disabled look ignores the accent, so it is the same grey for any action.
    const BoxStyle disabled =
        make_button_style(QColor::fromRgbF(0.1216f, 0.1216f, 0.1216f, 0.7f), QColor::fromRgbF(0.251f, 0.239f, 0.231f, 0.4f));
    const QString font_decl = font_css(font_display, 20, !font_display.isEmpty());
    // The pressed rule names no text colour, so the hover or normal one stays in force.
    button->setStyleSheet(QStringLiteral("QAbstractButton { %1 color: %2; %3 }\n"
                                         "QAbstractButton:hover { %4 color: %5; }\n"
                                         "QAbstractButton:pressed { %6 }\n"
                                         "QAbstractButton:disabled { %7 color: %8; }")
                              .arg(normal.css(), css_color(lifted(a, 0.9, 0.1)), font_decl, hover.css(),
                                   css_color(lifted(a, 0.7, 0.3)), pressed.css(), disabled.css(),
                                   css_color(QColor(0x66, 0x61, 0x59))));
    button->setFont(font(font_display, 20));
}

// Calling this twice is harmless: the property set by the first scaler keeps out a second one,
// which would resize the button against the first.
void UITheme::apply_button_hover_scale(QAbstractButton* button)
{
    if (!button || button->property("hover_scale").isValid())
        return; // already bouncing
    new HoverScaler(button);
}

// A fragment to append to a button's own sheet, hence the leading newline. Placed last, it wins
// over an equal disabled rule before it.
QString UITheme::disabled_button_css()
{
    const BoxStyle box = make_button_style(QColor::fromRgbF(0.102f, 0.102f, 0.102f, 0.5f),
                                           QColor::fromRgbF(0.251f, 0.22f, 0.2f, 0.4f));
    return QStringLiteral("\nQAbstractButton:disabled { %1 color: %2; }").arg(box.css(), css_color(TEXT_DISABLED));
}
