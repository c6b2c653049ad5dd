/*
 * Lays a dark veil with one centred column over the match, showing either the running standings or
 * the final result. The same widgets serve both views: show_spectating() and show_final() hide
 * some and show others, and other methods tell the view from what is hidden, by _final for the
 * text and the fade, by _skip for the veil's darkness. show_final() leaves the overlay fully
 * transparent with its lower buttons off until fade_in() runs, either at once or by a later call.
 * Button presses are passed on as signals for the owner to act on.
 */
#include "ui/screens/standings_overlay.h"

#include "ui/ui_theme.h"
#include "ui/region_paint.h"
#include "ui/widgets/kept_label.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QPointer>
#include <QVBoxLayout>

StandingsOverlay::StandingsOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SimOverlay"));
    // The veil takes all pointer input.
    setAttribute(Qt::WA_NoMousePropagation);
    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignCenter);
    auto* column = new QWidget(this);
    column->setFixedSize(560, 480);
    auto* col = new QVBoxLayout(column);
    col->setSpacing(16);
    _title = new KeptLabel(QStringLiteral("SPECTATING"), column);
    _title->setObjectName(QStringLiteral("SpectatingTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setMinimumHeight(60);
    _title->setStyleSheet(QStringLiteral("color: #E6CC99; font-size: 32px; font-weight: bold;"));
    _placed = new KeptLabel(column);
    _placed->setTextFormat(Qt::PlainText);
    _placed->setAlignment(Qt::AlignCenter);
    _placed->setStyleSheet(QStringLiteral("color: #B2A680; font-size: 16px;"));
    _text = new QTextEdit(column);
    _text->setObjectName(QStringLiteral("StandingsText"));
    _text->setReadOnly(true);
    _text->setMinimumSize(500, 280);
    _text->setStyleSheet(QStringLiteral("background: transparent; border: none; color: #E6CC99;"));
    _skip = new QPushButton(QStringLiteral("Skip to Results"), column);
    _skip->setObjectName(QStringLiteral("SkipButton"));
    _skip->setMinimumSize(200, 40);
    _skip->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgba(38,33,26,230); border: 2px solid rgba(153,102,38,178); border-radius: 6px;"
        " padding: 6px 12px; color: #E6CC99; }"
        "QPushButton:hover { background: rgba(51,46,36,242); border-color: rgba(204,128,51,230); }"));
    connect(_skip, &QPushButton::clicked, this, &StandingsOverlay::skip_pressed);
    _return = new QPushButton(QStringLiteral("Main Menu"), column);
    _return->setObjectName(QStringLiteral("ReturnButton"));
    _return->setMinimumSize(200, 40);
    UITheme::style_button_primary(_return);
    // Appends to the sheet that style_button_primary() has just set, so the two calls must keep
    // this order. The disabled look is needed because show_final() turns the button off until the
    // fade starts.
    _return->setStyleSheet(_return->styleSheet() + UITheme::disabled_button_css());
    UITheme::apply_button_hover_scale(_return);
    _return->hide();
    connect(_return, &QPushButton::clicked, this, &StandingsOverlay::return_pressed);
    _replays = new QPushButton(QStringLiteral("View Replays"), column);
    _replays->setObjectName(QStringLiteral("ViewReplaysButton"));
    _replays->setMinimumSize(200, 40);
    UITheme::style_button_secondary(_replays);
    _replays->hide();
    connect(_replays, &QPushButton::clicked, this, &StandingsOverlay::replays_pressed);
    // The final text: centred under the headline, in the running-text face.
    _final = new KeptLabel(column);
    _final->setObjectName(QStringLiteral("GameOverStats"));
    _final->setTextFormat(Qt::PlainText);
    _final->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _final->setWordWrap(true);
    _final->setFont(UITheme::font(UITheme::font_body, 16));
    _final->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(UITheme::css_color(UITheme::TEXT_SECONDARY)));
    _final->hide();
    // Spectating fills the column with the standings; the final standings
    // stand together in its middle.
    col->addStretch(0);
    col->addWidget(_title);
    col->addWidget(_placed);
    // The one item with a stretch factor, so it takes the spare height while shown. Once it is
    // hidden, the zero stretches at both ends share that height and the final view moves to the
    // middle.
    col->addWidget(_text, 1);
    col->addWidget(_final);
    col->addWidget(_skip, 0, Qt::AlignHCenter);
    col->addWidget(_return, 0, Qt::AlignHCenter);
    col->addWidget(_replays, 0, Qt::AlignHCenter);
    col->addStretch(0);
    outer->addWidget(column);
}

// Builds the rich text for set_standings(). The heading, names and tails are escaped, so markup
// characters in them show as typed. The colours go in unescaped, so color_hex must be a plain
// colour value.
QString StandingsOverlay::standings_html(const QString& heading, const QList<MatchPresenter::StandingsLine>& lines)
{
    QString html = QStringLiteral("<p style=\"color:#D4A843\"><b>") + heading.toHtmlEscaped() + QStringLiteral("</b></p><p></p>");
    for (const MatchPresenter::StandingsLine& l : lines) {
        // The .arg() call works on the literal before the text is joined on, so a name holding
        // "%1" stays as it is.
        html += QStringLiteral("<div><span style=\"color:%1\">").arg(l.color_hex) + l.text.toHtmlEscaped()
                + QStringLiteral("</span>");
        if (l.is_you)
            html += QStringLiteral(" <span style=\"color:#D4A843\">(YOU)</span>");
        // Rich text folds runs of spaces into one, so the tail's spaces become no-break ones and
        // its padding survives. Escaping must come first: done afterwards, it would turn the
        // ampersand of each no-break entity into visible text.
        if (!l.tail.isEmpty())
            html += QStringLiteral("<span style=\"color:%1\">").arg(l.color_hex)
                    + l.tail.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))
                    + QStringLiteral("</span>");
        html += QStringLiteral("</div>");
    }
    return html;
}

void StandingsOverlay::show_spectating(const QString& placed_line, const QString& heading,
                                       const QList<MatchPresenter::StandingsLine>& lines)
{
    _title->setText(QStringLiteral("SPECTATING"));
    // Set again because show_final() gives the same label another colour and size.
    _title->setStyleSheet(QStringLiteral("color: #E6CC99; font-size: 32px; font-weight: bold;"));
    _placed->setText(placed_line);
    _placed->show();
    _text->show();
    _final->hide();
    _skip->show();
    _return->hide();
    _replays->hide();
    set_standings(heading, lines);
}

void StandingsOverlay::set_standings(const QString& heading, const QList<MatchPresenter::StandingsLine>& lines)
{
    // Replaces the whole text, so each call needs the full list of lines.
    _text->setHtml(standings_html(heading, lines));
}

namespace {

QString headline_css(const QString& color, int px)
{
    QString css = QStringLiteral("color: %1; font-size: %2px; font-weight: bold;").arg(color).arg(px);
    // With no display font set the family is left out, and the label keeps the font it would have
    // had.
    if (!UITheme::font_display.isEmpty())
        css += QStringLiteral(" font-family: \"%1\";").arg(UITheme::font_display);
    return css;
}

} // namespace

void StandingsOverlay::show_final(const QString& headline, const QString& color_hex, const QString& text, bool fade_now)
{
    // Kept because fade_in() may run much later and writes the headline's whole style sheet anew
    // at each step of its growth.
    _headline_color = color_hex;
    _title->setText(headline);
    _title->setStyleSheet(headline_css(color_hex, 42));
    _placed->hide();
    _skip->hide();
    _text->hide();
    _final->setText(text);
    _final->show();
    _return->show();

    // The widget takes ownership of the effect and deletes one set earlier. Zero opacity hides the
    // overlay's drawing but not its widgets, which would still take clicks; hence the disabled
    // buttons below.
    auto* veil = new QGraphicsOpacityEffect(this);
    veil->setOpacity(0.0);
    setGraphicsEffect(veil);
    // Nothing of a clear overlay takes a click.
    _return->setEnabled(false);
    _replays->setEnabled(false);
    if (fade_now)
        fade_in();
}

void StandingsOverlay::fade_in()
{
    auto* veil = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // Does nothing before show_final() has set the effect, or after a finished fade has removed
    // it. isHidden() asks whether the text itself was hidden, so the test also holds while a
    // parent is not on screen.
    if (!veil || _final->isHidden())
        return;
    _return->setEnabled(true);
    _replays->setEnabled(true);
    // No start value is given, so the fade begins at the current opacity, which show_final() set
    // to 0.
    auto* fade = new QPropertyAnimation(veil, "opacity", this);
    fade->setDuration(500);
    fade->setEndValue(1.0);
    QPointer<StandingsOverlay> self(this);
    // Dropping the effect at the end deletes it and lets the overlay paint directly again. It also
    // makes any later fade_in() return at its first check.
    connect(fade, &QPropertyAnimation::finished, this, [self] {
        if (self)
            self->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);

    auto* grow = new QVariantAnimation(this);
    grow->setStartValue(0.5);
    grow->setEndValue(1.0);
    grow->setDuration(400);
    // This curve overshoots before it settles. The headline grows from 21 px (half of 42) to about
    // 44 px and falls back to 42.
    grow->setEasingCurve(QEasingCurve::OutBack);
    const QString colour = _headline_color;
    QLabel* title = _title;
    // With the label as context the connection ends when the label is destroyed, so the captured
    // pointer is not used after that. The floor of 1 rules out a font size of zero.
    connect(grow, &QVariantAnimation::valueChanged, title, [title, colour](const QVariant& v) {
        title->setStyleSheet(headline_css(colour, std::max(1, int(42 * v.toDouble()))));
    });
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

// The one place that shows the replays button: show_final() enables or disables it but leaves it
// hidden, so the owner has to call this when there are replays to view.
void StandingsOverlay::set_replays_visible(bool visible) { _replays->setVisible(visible); }

// Gives the text of whichever view is up. The standings come back through the text box, so the
// result holds no markup.
QString StandingsOverlay::standings_plain_text() const
{
    return _final->isHidden() ? _text->toPlainText() : _final->text();
}

void StandingsOverlay::paintEvent(QPaintEvent* event)
{
    // The spectating veil lets the yard show faintly; the final standings
    // hide it, so no caption of the board runs through the table.
    QPainter p(this);
    // Black at 217 of 255, about 85%, while spectating, and at 240, about 94%, for the final view.
    // The skip button's hidden state tells the two apart, and a new overlay counts as spectating
    // because that button starts out not hidden.
    region_paint::fill(p, event->region(), QColor(0, 0, 0, !_skip->isHidden() ? 217 : 240));
}
