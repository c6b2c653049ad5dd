#pragma once
// A small drawn gem that marks a card's tier by its ring and inner colours
// and its highlight: a soft highlight for the "matte" grade, a white glint
// for every finer grade.

#include <QColor>
#include <QWidget>

class TierDot : public QWidget
{
    Q_OBJECT
public:
    explicit TierDot(QWidget* parent = nullptr);

    void set_tier_data(const QString& grade, const QColor& ring, const QColor& inner);
    QString grade() const { return _grade; }
    QColor ring() const { return _ring; }
    QColor inner() const { return _inner; }

    // The highlight's colour for a grade and inner colour.
    static QColor highlight_color(const QString& grade, const QColor& inner);
    // Draws the gem into `rect`; nothing when it is empty.
    static void paint_gem(QPainter& p, const QRectF& rect, const QString& grade, const QColor& ring,
                          const QColor& inner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _grade = QStringLiteral("matte");
    QColor _ring = QColor::fromRgbF(0.227f, 0.196f, 0.165f);
    QColor _inner = QColor::fromRgbF(0.353f, 0.306f, 0.243f);
};
