#pragma once
// A number that pops, rises and fades: it grows from 0.6 to 1.3 while it
// rises 20 px and appears (0.12 s), settles to 1.0 rising to 40 px (0.28 s),
// then shrinks to 0.9, rises to 70 px and fades (0.5 s), and frees itself.

#include <QColor>
#include <QWidget>

class QSequentialAnimationGroup;

class JunkyardDamageNumber : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double number_opacity READ number_opacity WRITE set_number_opacity)
    Q_PROPERTY(double number_scale READ number_scale WRITE set_number_scale)
    Q_PROPERTY(double rise READ rise WRITE set_rise)
public:
    static inline const QColor DEFAULT_COLOR = QColor::fromRgbF(1.0f, 0.25098f, 0.25098f, 1.0f);
    static constexpr int DEFAULT_FONT_SIZE = 46;

    explicit JunkyardDamageNumber(QWidget* parent = nullptr);

    // Makes a number in `parent` with its top-left corner at `position`
    // (in the parent's coordinates), shows `value` and plays it.
    static JunkyardDamageNumber* spawn(QWidget* parent, QPointF position, int value,
                                       const QColor& color = DEFAULT_COLOR, int font_size = DEFAULT_FONT_SIZE);

    void set_value(int value, const QColor& color = DEFAULT_COLOR, int font_size = DEFAULT_FONT_SIZE);
    void play();
    QString text() const { return _text; }
    QColor color() const { return _color; }
    int font_size() const { return _font_size; }
    QSequentialAnimationGroup* animation() const { return _anim; }

    double number_opacity() const { return _opacity; }
    void set_number_opacity(double o);
    double number_scale() const { return _scale; }
    void set_number_scale(double s);
    // How far above its starting height the number stands now.
    double rise() const { return _rise; }
    void set_rise(double r);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QColor _color = DEFAULT_COLOR;
    int _font_size = DEFAULT_FONT_SIZE;
    double _opacity = 1.0;
    double _scale = 1.0;
    double _rise = 0.0;
    int _y0 = 0;
    QSequentialAnimationGroup* _anim = nullptr;
};
