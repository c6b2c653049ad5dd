/*
 * Builds the screen that honours the champion over the match and keeps a light and a splash
 * picture placed behind its texts. The constructor makes labels, plate and buttons from the
 * default values; configure replaces those values and writes the labels again. Three layers share
 * the widget: the splash at the bottom, the spotlight above it and the laid-out content on top.
 * The first two stand outside the layout, so the resize handler and an event filter on the plate
 * place them by hand. An endless animation drives the light, and the splash comes from CardArt, at
 * once or on the database's signal.
 */
#include "ui/screens/victory_screen.h"

#include "core/cards/database.h"
#include "core/world.h"
#include "services/card_art.h"
#include "ui/ui_theme.h"
#include "ui/region_paint.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

const QString SPLASH_GROUP = QStringLiteral("splash_art");
const QString SPLASH_ID = QStringLiteral("cinematic_victory");

// A soft golden light. Its opacity moves in hundredths, so the pulse
// repaints about seventeen times a second rather than every frame.
class Spotlight : public QWidget
{
public:
    explicit Spotlight(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Spotlight"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double opacity = Victory::SPOTLIGHT_LOW;
    // Rounds to hundredths and repaints only when the step changes: 0.8234 and 0.8241 both give
    // 0.82, so the second costs nothing. The exact comparison works because both sides are
    // hundredths made the same way.
    void set_opacity(double o)
    {
        const double stepped = std::round(o * 100.0) / 100.0;
        if (stepped == opacity)
            return;
        opacity = stepped;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(opacity);
        // An oval light: a round gradient stretched over the whole widget.
        p.translate(QRectF(rect()).center());
        // After the move to the centre one unit is half the widget each way, so the circle of
        // radius 1 touches the four edges, and its clear outer stop leaves no visible rim.
        p.scale(width() / 2.0, height() / 2.0);
        QRadialGradient g(QPointF(0, 0), 1.0);
        g.setColorAt(0.0, QColor(0xFF, 0xD3, 0x4A, 110));
        g.setColorAt(0.45, QColor(0xD4, 0xA5, 0x4A, 55));
        g.setColorAt(1.0, QColor(0xD4, 0xA5, 0x4A, 0));
        p.fillRect(QRectF(-1, -1, 2, 2), g);
    }
};

// The splash picture, scaled to cover the screen keeping its proportions.
class SplashPicture : public QWidget
{
public:
    explicit SplashPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("VictorySplashOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QImage image;
    // The picture already cut to the widget's size, kept so that repaints under the pulsing light
    // need no new smooth scaling. Null means it must be made again.
    QPixmap scaled;

protected:
    void resizeEvent(QResizeEvent*) override { scaled = QPixmap(); }
    void paintEvent(QPaintEvent*) override
    {
        if (image.isNull())
            return;
        if (scaled.isNull() || scaled.size() != size()) {
            // Expanding covers the whole widget and the overhang is cut evenly: a 1600x900 picture
            // in a 1000x1000 widget grows to about 1778x1000 and loses 389 pixels on each side.
            const QImage cover = image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            scaled = QPixmap::fromImage(cover.copy((cover.width() - width()) / 2, (cover.height() - height()) / 2,
                                                   width(), height()));
        }
        QPainter p(this);
        p.setOpacity(Victory::SPLASH_OPACITY);
        p.drawPixmap(0, 0, scaled);
    }
};

QLabel* text_label(const QString& name, const QString& css, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // names come from players
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(css);
    return l;
}

// Reads the display font's name, so ensure_fonts must have run; the constructor calls it before
// the first label. When that font is missing the family is left out and the label keeps the
// inherited one.
QString display_css(const QString& color, int px)
{
    QString css = QStringLiteral("color:%1; font-size:%2px; background:transparent;").arg(color).arg(px);
    if (!UITheme::font_display.isEmpty())
        css += QStringLiteral(" font-family:\"%1\";").arg(UITheme::font_display);
    return css;
}

} // namespace

Victory::Victory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Victory"));
    UITheme::ensure_fonts();
    _spotlight = new Spotlight(this);

    auto* col = new QVBoxLayout(this);
    col->setSpacing(16);
    col->addStretch(1);

    _run = text_label(QStringLiteral("RunMeta"), display_css(QStringLiteral("#B2A680"), 18), this);
    auto* title = text_label(QStringLiteral("Title"), display_css(QStringLiteral("#FFD94C"), 72), this);
    title->setText(QStringLiteral("CHAMPION"));

    _plate = new QFrame(this);
    _plate->setObjectName(QStringLiteral("ChampionPlate"));
    _plate->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector confines background and border to the plate; bare declarations would reach
    // the label inside as well.
    _plate->setStyleSheet(QStringLiteral("#ChampionPlate { background: rgba(26,22,18,235); border: 2px solid #d4a54a;"
                                         " border-radius: 6px; }"));
    auto* plate_layout = new QVBoxLayout(_plate);
    plate_layout->setContentsMargins(36, 10, 36, 10);
    auto* inner = new QWidget(_plate);
    inner->setObjectName(QStringLiteral("Inner"));
    auto* inner_layout = new QVBoxLayout(inner);
    inner_layout->setContentsMargins(0, 0, 0, 0);
    _champion = text_label(QStringLiteral("PlayerName"), display_css(QStringLiteral("#E8DDC9"), 48), inner);
    inner_layout->addWidget(_champion);
    plate_layout->addWidget(inner);

    _defeated = text_label(QStringLiteral("DefeatedList"), QStringLiteral("color:#B2A680; font-size:15px; background:transparent;"), this);
    _defeated->setWordWrap(true);
    // The fixed width makes a long list wrap into more lines instead of stretching the column.
    _defeated->setFixedWidth(860);

    col->addWidget(_run, 0, Qt::AlignHCenter);
    col->addWidget(title, 0, Qt::AlignHCenter);
    col->addWidget(_plate, 0, Qt::AlignHCenter);
    col->addWidget(_defeated, 0, Qt::AlignHCenter);

    auto* row_widget = new QWidget(this);
    row_widget->setObjectName(QStringLiteral("ButtonRow"));
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(14);
    // Each row pairs a button with the signal it raises. The click is connected signal to signal,
    // so the screen itself takes no action; a further choice needs a row here and a signal in the
    // class.
    const struct
    {
        const char* name;
        const char* text;
        void (Victory::*signal)();
        bool primary;
    } buttons[] = {{"ViewBoardButton", "VIEW BOARD", &Victory::view_board_pressed, true},
                   {"NewRunButton", "NEW RUN", &Victory::new_run_pressed, false},
                   {"ShareButton", "SHARE", &Victory::share_pressed, false}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), row_widget);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumSize(170, 46);
        button->setCursor(Qt::PointingHandCursor);
        if (b.primary)
            UITheme::style_button_primary(button);
        else
            UITheme::style_button_secondary(button);
        connect(button, &QPushButton::clicked, this, b.signal);
        row->addWidget(button);
    }
    col->addWidget(row_widget, 0, Qt::AlignHCenter);
    col->addStretch(1);

    write_texts();
    // A longer champion's name resizes the plate without resizing the screen, so the plate's own
    // events must be watched for the light to follow it.
    _plate->installEventFilter(this);

    // The spotlight pulses for as long as the screen lives: 0.7 to 1.0 and
    // back, 1.75 s each way, sine in and out.
    _pulse = new QVariantAnimation(this);
    _pulse->setStartValue(SPOTLIGHT_LOW);
    _pulse->setEndValue(SPOTLIGHT_HIGH);
    _pulse->setDuration(int(SPOTLIGHT_HALF_PERIOD * 1000));
    // With the sine easing the light lingers at both ends: 0.85 is reached halfway, at 875 ms, but
    // a quarter of the way in it is still at about 0.74.
    _pulse->setEasingCurve(QEasingCurve::InOutSine);
    connect(_pulse, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { static_cast<Spotlight*>(_spotlight)->set_opacity(v.toDouble()); });
    // Each finished run turns round and starts again from the end it reached. Looping forwards
    // instead would drop the light from 1.0 to 0.7 at each repeat.
    connect(_pulse, &QVariantAnimation::finished, this, [this] {
        _pulse->setDirection(_pulse->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                               : QAbstractAnimation::Forward);
        _pulse->start();
    });
    _pulse->start();

    World* w = World::current();
    // Asks at once in case the picture is already there. A null image is ignored by apply_splash,
    // and the signal connected below gives another chance.
    if (auto* art = w ? qobject_cast<CardArt*>(w->find(QStringLiteral("CardArt"))) : nullptr)
        apply_splash(art->get_decorative_texture(SPLASH_GROUP, SPLASH_ID));
    if (w && w->database)
        connect(w->database, &Database::decorative_art_ready, this, &Victory::on_art_ready);
}

// Pads the run number with zeros to three digits: run 47 with 13 rounds reads "RUN 047 · 13
// ROUNDS", while run 1234 keeps its four digits.
QString Victory::run_line(int run_number, int rounds)
{
    return QStringLiteral("─── THE SALVAGE YARD · RUN %1 · %2 ROUNDS ───")
        .arg(run_number, 3, 10, QLatin1Char('0'))
        .arg(rounds);
}

// An empty list gives an empty text, so no bare heading is left over. "Ana" and "Bo" give
// "DEFEATED · ANA · BO".
QString Victory::defeated_line(const QStringList& defeated)
{
    if (defeated.isEmpty())
        return {};
    QStringList upper;
    for (const QString& n : defeated)
        upper.append(n.toUpper());
    return QStringLiteral("DEFEATED · ") + upper.join(QStringLiteral(" · "));
}

// The labels hold their own shown form of these values, so setting the public fields directly
// changes nothing on screen until write_texts runs.
void Victory::configure(const QString& p_name, const QStringList& p_defeated, int p_run, int p_rounds)
{
    player_name = p_name;
    defeated = p_defeated;
    run_id = p_run;
    total_rounds = p_rounds;
    write_texts();
}

void Victory::write_texts()
{
    _run->setText(run_line(run_id, total_rounds));
    _champion->setText(player_name.toUpper());
    _defeated->setText(defeated_line(defeated));
}

// These read the labels, so names come back in capitals, as shown, not as they were given to
// configure.
QString Victory::champion_text() const { return _champion->text(); }
QString Victory::run_text() const { return _run->text(); }
QString Victory::defeated_text() const { return _defeated->text(); }
// The light is held as a plain QWidget because its class is local to this file. The cast holds
// since the constructor alone sets the pointer, and sets it to a Spotlight.
double Victory::spotlight_opacity() const { return static_cast<Spotlight*>(_spotlight)->opacity; }

// Makes the layer for the first picture and reuses it for later ones. A null image leaves the
// present picture alone.
void Victory::apply_splash(const QImage& image)
{
    if (image.isNull())
        return;
    auto* splash = static_cast<SplashPicture*>(_splash);
    if (!splash) {
        splash = new SplashPicture(this);
        _splash = splash;
        splash->setGeometry(rect());
        // A child added to a parent already on screen stays hidden until it is shown, which
        // matters when the picture arrives late.
        splash->show();
    }
    splash->image = image;
    // The paint code checks the cached copy by size alone, so without this a replaced picture
    // would go on showing the old one.
    splash->scaled = QPixmap();
    splash->lower();
    splash->update();
}

QImage Victory::splash_image() const
{
    return _splash ? static_cast<SplashPicture*>(_splash)->image : QImage();
}

// The key is compared as group/id, here "splash_art/cinematic_victory", and any other is ignored.
// World and CardArt are looked up anew, so no pointer to them is held between calls.
void Victory::on_art_ready(const QString& key)
{
    if (key != SPLASH_GROUP + QLatin1Char('/') + SPLASH_ID)
        return;
    World* w = World::current();
    if (auto* art = w ? qobject_cast<CardArt*>(w->find(QStringLiteral("CardArt"))) : nullptr)
        apply_splash(art->get_decorative_texture(SPLASH_GROUP, SPLASH_ID));
}

void Victory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_splash)
        _splash->setGeometry(rect());
    place_spotlight();
}

bool Victory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _plate && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place_spotlight();
    return QWidget::eventFilter(watched, event);
}

void Victory::place_spotlight()
{
    // A wide oval of light centred on the champion's plate.
    const QRect plate = _plate->geometry();
    // At least twice the plate's width and five times its height, and never under half the screen:
    // a 500x80 plate on a 1600x900 screen gets a light of 1000x450.
    const int w = std::max(plate.width() * 2, width() / 2);
    const int h = std::max(plate.height() * 5, height() / 2);
    _spotlight->setGeometry(plate.center().x() - w / 2, plate.center().y() - h / 2, w, h);
    // The order matters: the light goes to the bottom first, then the splash beneath it. The other
    // way round the splash would be drawn over the light.
    _spotlight->lower();
    if (_splash)
        _splash->lower();
}

void Victory::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Passes on just the region asked for, since each step of the pulse repaints the part of the
    // screen behind the light too.
    region_paint::fill(p, event->region(), QColor(10, 7, 6, 230));
}
