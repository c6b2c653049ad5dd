#pragma once
// A round 28 x 28 badge for one card keyword: the keyword's downloaded
// picture when there is one, otherwise a dark rim, a disc in the keyword's
// colour and a small white glyph of its own. It takes no input. Once on a
// screen it listens for late pictures and redraws when its own arrives.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

class QPainter;

class KeywordIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr double ICON_SIZE = 28.0;
    static constexpr double HALF = 14.0;

    // The glyphs a badge can draw.
    enum class Glyph { Crest, Bars, Snowflake, Droplet, SlashedEye, Rings, Slashes, Bolt, Charge, Skull, Die, Flask, Dot };
    struct Look
    {
        QColor disc;
        Glyph glyph = Glyph::Dot;
    };
    // Keyword (exact capitals, as card records spell it) to disc and glyph.
    static const QHash<QString, Look> KW_COLORS;
    // A keyword outside the table: a grey disc with a dot.
    static Look look_for(const QString& keyword);

    explicit KeywordIcon(const QString& keyword = {}, QWidget* parent = nullptr);
    ~KeywordIcon() override;

    QString keyword() const { return _keyword; }
    // The downloaded picture of the keyword now (null when there is none).
    QImage picture() const;

    // Draws a badge into a 28 x 28 box at the painter's origin.
    static void paint_badge(QPainter& p, const QString& keyword, const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void on_art_ready(const QString& key);

    QString _keyword;
    QMetaObject::Connection _art_link;
};
