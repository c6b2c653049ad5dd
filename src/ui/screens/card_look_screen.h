#pragma once
// A screen for people checking the card face: one row of units in every
// status (plain, plated, frostbitten, poisoned, camouflaged, guarded,
// buffed, damaged, aura-buffed, Aura carrier, dead, plated and frostbitten,
// and the server's sick, burning, cursed and marked) and one row of every tier
// finish 1 to 6, each with a caption. It holds its own display zone, so the
// cards behave as on any screen without a match.

#include <QWidget>

class MinionCard;
class MinionCardView;
class Zone;

class CardLookScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CardLookScreen(QWidget* parent = nullptr);
    ~CardLookScreen() override;

    const QList<MinionCardView*>& views() const { return _views; }

private:
    MinionCard* add_card(class QGridLayout* grid, int row, int col, const QVariantMap& record,
                         const QString& caption);

    Zone* _zone = nullptr;
    QList<MinionCardView*> _views;
};
