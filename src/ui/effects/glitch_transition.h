#pragma once
// The short burst of screen noise that marks a settings overlay opening or
// closing over a match: twelve coloured horizontal bands that jump sideways
// twice and a scatter of faint dots, over the whole parent, ignoring input.
// After 0.15 s it fades out in 0.08 s and frees itself.

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QRectF>
#include <QWidget>

class QRandomGenerator;

class GlitchTransition : public QWidget
{
    Q_OBJECT
public:
    struct Band
    {
        QRectF rect;     // where it starts
        QColor color;    // with its opacity
        double jump1 = 0, jump2 = 0; // the two sideways jumps, in px
    };

    static constexpr int BAND_COUNT = 12;
    static constexpr int DOT_COUNT = 60;

    // Builds the bands and dots for the parent's size and starts at once.
    explicit GlitchTransition(QWidget* parent, QRandomGenerator* random = nullptr);

    const QList<Band>& bands() const { return _bands; }
    const QList<QRectF>& dots() const { return _dots; }
    // The sideways offset of every band at `seconds` after the start.
    double band_offset(const Band& band, double seconds) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Band> _bands;
    QList<QRectF> _dots;
    QList<double> _dot_alpha;
    QElapsedTimer _clock;
    double _elapsed = 0.0;
    double _opacity = 1.0;
};
