#pragma once
// A stand-alone screen for judging the unit card faces side by side: ten
// live cards, one per faction and "Neutral", five in `CardRow` and five in
// `CardRow2`, with ids "test_0" to "test_9". Escape raises `cancelled`
// (the program that shows it quits on it). It holds its own display zone.

#include <QWidget>

class MinionCard;
class MinionCardView;
class Zone;

class CardVisualTest : public QWidget
{
    Q_OBJECT
public:
    explicit CardVisualTest(QWidget* parent = nullptr);
    ~CardVisualTest() override;

    const QList<MinionCardView*>& views() const { return _views; }

signals:
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Zone* _zone = nullptr;
    QList<MinionCardView*> _views;
};
