/*
 * Builds the tooltip panel hidden, fills its four labels, and brings it on screen by growing a
 * snapshot in place of the panel itself. set_content sizes the panel to its text and show_growing
 * takes the snapshot at that size, so the content has to be set first. The snapshot is a widget
 * under the same parent, driven by one short animation; when that ends, the snapshot is deleted
 * and the real panel appears where it was. hide_now ends either state, and show_growing calls it
 * first, so at most one growth runs.
 */
#include "ui/match/card_tooltip.h"

#include "ui/text_fit.h"
#include "ui/ui_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

// A picture of the panel, drawn squashed toward its centre line and faded.
class TooltipGhost : public QWidget
{
public:
    TooltipGhost(QWidget* parent, const QPixmap& picture) : QWidget(parent), _picture(picture)
    {
        setObjectName(QStringLiteral("CardTooltipGrowth"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void set_progress(double t)
    {
        _t = t;
        update();
    }
    double progress() const { return _t; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_t <= 0.0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(_t);
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        // Width stays as it is and height follows _t: at 0.5 a picture 100 px tall covers the band
        // from 25 to 75, at half opacity.
        p.scale(1.0, _t);
        p.translate(-c);
        p.drawPixmap(0, 0, _picture);
    }

private:
    QPixmap _picture;
    double _t = 0.0;
};

} // namespace

CardTooltip::CardTooltip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CardTooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(280);
    setStyleSheet(QStringLiteral("#CardTooltip{background:rgba(20,16,13,240); border:1px solid #6b3a1a; border-radius:6px;}"
                                 "QLabel{background:transparent; border:none;}"));
    auto* margin = new QVBoxLayout(this);
    margin->setObjectName(QStringLiteral("TooltipMargin"));
    margin->setContentsMargins(12, 10, 12, 10);
    margin->setSpacing(4);
    auto make = [this, margin](const QString& name, const QString& css, Qt::TextFormat fmt) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextFormat(fmt);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter);
        l->setStyleSheet(css);
        margin->addWidget(l);
        return l;
    };
    // Card texts are shown as plain text; the keyword lines are rich text
    // whose names and descriptions the core has escaped.
    _name = make(QStringLiteral("TooltipName"), QStringLiteral("color:#e8dcc8; font-size:22px; font-weight:bold;"), Qt::PlainText);
    _stats = make(QStringLiteral("TooltipStats"), QStringLiteral("color:#d4a54a; font-size:13px;"), Qt::PlainText);
    _keywords = make(QStringLiteral("TooltipKeywords"), QStringLiteral("font-size:12px;"), Qt::RichText);
    _ability = make(QStringLiteral("TooltipAbility"), QStringLiteral("color:#c9bfae; font-size:12px;"), Qt::PlainText);
    hide();
}

void CardTooltip::show_growing()
{
    hide_now();
    if (!parentWidget())
        return show();
    // The panel is still hidden here, so its style and size are settled by hand before grab()
    // takes the picture.
    ensurePolished();
    adjustSize();
    auto* ghost = new TooltipGhost(parentWidget(), grab());
    ghost->setGeometry(geometry());
    ghost->show();
    ghost->raise();
    _ghost = ghost;
    auto* grow = new QVariantAnimation(this);
    grow->setObjectName(QStringLiteral("TooltipGrowth"));
    grow->setStartValue(0.0);
    grow->setEndValue(1.0);
    grow->setDuration(100);
    grow->setEasingCurve(QEasingCurve::OutExpo);
    QPointer<TooltipGhost> g(ghost);
    // The ghost belongs to the parent widget, not to this panel, so each step checks that it still
    // exists.
    connect(grow, &QVariantAnimation::valueChanged, this, [g](const QVariant& v) {
        if (g)
            g->set_progress(v.toDouble());
    });
    connect(grow, &QVariantAnimation::finished, this, [this] {
        delete _ghost.data();
        show();
        raise();
    });
    _grow = grow;
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void CardTooltip::hide_now()
{
    if (_grow) {
        // Stopping does not report the end: the panel stays hidden.
        _grow->disconnect(this);
        _grow->stop();
    }
    // Deleting a null pointer does nothing, so this holds with or without a growth under way.
    delete _ghost.data();
    hide();
}

double CardTooltip::growth() const
{
    // show_growing is the one place that sets _ghost, with a TooltipGhost, so the static cast
    // holds. The value is the eased progress, not the share of time gone by.
    const auto* g = static_cast<const TooltipGhost*>(_ghost.data());
    return g ? g->progress() : -1.0;
}

void CardTooltip::set_content(const tooltip::Content& c)
{
    // A name from the server fits in two lines of the tooltip at most, a
    // word too long for a line broken inside it.
    _name->ensurePolished(); // the style sheet's font
    // 24 is the two side margins of 12 px, which leaves 280 - 24 = 256 px for a line.
    _name->setText(text_fit::elided_lines(c.name, _name->font(), width() - 24, 2));
    _stats->setText(c.stats);
    _keywords->setText(c.keyword_lines.join(QStringLiteral("<br>")));
    _keywords->setVisible(c.show_keywords);
    _ability->setText(text_fit::capped(c.ability, text_fit::CARD_TEXT_CHARS));
    adjustSize();
}
