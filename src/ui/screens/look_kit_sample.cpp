/*
 * Lays out a fixed showcase of the theme's buttons, panel, colours and card pictures. The
 * constructor builds it once from top to bottom, using small helpers that each return a finished
 * widget owned by the parent they are given. Nothing is kept in members and no press is connected,
 * so the screen changes only with its size and the buttons' hover effect. paintEvent() lays a
 * gradient behind the children.
 */
#include "ui/screens/look_kit_sample.h"

#include "services/card_art.h"
#include "services/colors.h"
#include "ui/ui_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Labels take their font from a style sheet: the screen skin's sheet would
// override a font set on the widget.
QString text_css(const QString& family, int px, const QColor& color)
{
    // An empty family is left out, and the label then keeps the font it inherits.
    QString css = QStringLiteral("color: %1; font-size: %2px;").arg(UITheme::css_color(color)).arg(px);
    if (!family.isEmpty())
        css += QStringLiteral(" font-family: \"%1\";").arg(family);
    // Bold goes with the display font only. The emptiness test matters when no display font is
    // loaded: two empty names would compare equal and turn the text bold.
    if (!family.isEmpty() && family == UITheme::font_display)
        css += QStringLiteral(" font-weight: bold;");
    return css;
}

QLabel* heading(const QString& text, int px, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(text_css(UITheme::font_display, px, color));
    return l;
}

// A colour chip with its name below. The chip is outlined in the palette's "edge" colour, so one
// close to the background can still be made out.
QWidget* swatch(const QString& name, const QColor& color, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* chip = new QLabel(box);
    chip->setFixedSize(64, 30);
    chip->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 2px;")
                            .arg(UITheme::css_color(color), UITheme::css_color(Colors::named(QStringLiteral("edge")))));
    auto* label = new QLabel(name, box);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(text_css(UITheme::font_body, 11, UITheme::TEXT_SECONDARY));
    v->addWidget(chip);
    v->addWidget(label);
    return box;
}

// The picture is painted at 180 px and its label fixed to the same size, so it is shown unscaled.
// Change the three numbers together.
QWidget* card_art(const QString& id, const QString& faction, int tier, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* pic = new QLabel(box);
    pic->setPixmap(QPixmap::fromImage(CardArt::paint_builtin_art(id, faction, tier, 180)));
    pic->setFixedSize(180, 180);
    // Gives "feral_003 · The Pack · T1" for the first card below. The two texts are filled in
    // together and the tier takes the marker that is left.
    auto* label = new QLabel(QStringLiteral("%1 · %2 · T%3").arg(id, faction).arg(tier), box);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(text_css(UITheme::font_card, 14, UITheme::BONE_WHITE));
    v->addWidget(pic);
    v->addWidget(label);
    return box;
}

} // namespace

// The skin goes on the whole screen first; the labels then carry sheets of their own, which win
// over it.
LookKitSample::LookKitSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LookKitSample"));
    UITheme::apply_to(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 22, 28, 22);
    root->setSpacing(16);
    root->addWidget(heading(QStringLiteral("OSTREVANE · LOOK KIT"), 44, UITheme::BONE_WHITE, this));

    auto* top = new QHBoxLayout;
    top->setSpacing(24);
    // Buttons, one per rank, and the accent-tinted action buttons.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    auto* primary = new QPushButton(QStringLiteral("START RUN"), this);
    UITheme::style_button_primary(primary);
    auto* secondary = new QPushButton(QStringLiteral("SETTINGS"), this);
    UITheme::style_button_secondary(secondary);
    auto* tertiary = new QPushButton(QStringLiteral("BACK"), this);
    UITheme::style_button_tertiary(tertiary);
    auto* actions = new QHBoxLayout;
    // Each pair is a caption and the accent its button is tinted with.
    for (const auto& [text, accent] : {std::pair{QStringLiteral("ROLL"), UITheme::FROST_CYAN},
                                       std::pair{QStringLiteral("FREEZE"), UITheme::FROST_CYAN},
                                       std::pair{QStringLiteral("UPGRADE"), UITheme::TOXIC_GREEN}}) {
        auto* b = new QPushButton(text, this);
        UITheme::style_action_button(b, accent);
        actions->addWidget(b);
    }
    // Styled like the other action buttons and only then disabled, to show that style's disabled
    // look.
    auto* disabled = new QPushButton(QStringLiteral("SOLD OUT"), this);
    UITheme::style_action_button(disabled, UITheme::WARNING_AMBER);
    disabled->setEnabled(false);
    actions->addWidget(disabled);
    // Only the three ranks get the hover growth; the action buttons are shown without it.
    for (QPushButton* b : {primary, secondary, tertiary}) {
        UITheme::apply_button_hover_scale(b);
        buttons->addWidget(b);
    }
    buttons->addLayout(actions);
    // Takes up the spare height, so the buttons stay together at the top when the panel beside
    // them is taller.
    buttons->addStretch(1);
    top->addLayout(buttons, 1);

    // A plate panel with running text.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SamplePanel"));
    UITheme::apply_panel_style(panel);
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(18, 14, 18, 14);
    pv->addWidget(heading(QStringLiteral("THE SALVAGE YARD"), 30, UITheme::WARNING_AMBER, panel));
    auto* body = new QLabel(QStringLiteral("Buy, sell and bolt units to your board in the shop phase; "
                                           "then the boards fight on their own. Last rig standing wins."),
                            panel);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setStyleSheet(text_css(UITheme::font_body, 15, UITheme::TEXT_PRIMARY));
    pv->addWidget(body);
    auto* hp = new QHBoxLayout;
    // Three points on the health colour scale out of 30: full, 60 percent and about 23 percent.
    for (int h : {30, 18, 7}) {
        auto* l = heading(QStringLiteral("HP %1").arg(h), 26, Colors::health_color(h, 30), panel);
        hp->addWidget(l);
    }
    hp->addStretch(1);
    pv->addLayout(hp);
    pv->addStretch(1);
    panel->setMinimumWidth(420);
    // Aligned to the top, the panel keeps its own height instead of being stretched to that of the
    // button column.
    top->addWidget(panel, 1, Qt::AlignTop);
    root->addLayout(top);

    // The palette.
    auto* swatches = new QGridLayout;
    swatches->setHorizontalSpacing(10);
    swatches->setVerticalSpacing(8);
    const QStringList names = Colors::names();
    // Nine swatches to a row in the order of the names: index 10 lands in row 1, column 1, both
    // counted from 0.
    for (int i = 0; i < names.size(); ++i)
        swatches->addWidget(swatch(names.at(i), Colors::named(names.at(i)), this), i / 9, i % 9);
    root->addLayout(swatches);

    // Three cards' painted art.
    auto* cards = new QHBoxLayout;
    cards->setSpacing(22);
    cards->addWidget(card_art(QStringLiteral("feral_003"), QStringLiteral("The Pack"), 1, this));
    cards->addWidget(card_art(QStringLiteral("amp_014"), QStringLiteral("The Parish"), 4, this));
    cards->addWidget(card_art(QStringLiteral("swarm_021"), QStringLiteral("The Hive"), 6, this));
    cards->addStretch(1);
    root->addLayout(cards);
    root->addStretch(1);
}

// The gradient is built for the current height on each paint, so it spans the screen after a
// resize. The children are painted over it.
void LookKitSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, Colors::named(QStringLiteral("plate_hi")));
    g.setColorAt(1.0, Colors::named(QStringLiteral("bg_void")));
    p.fillRect(rect(), g);
}
