#pragma once
// The discover overlay: a dark layer over the whole match screen that takes
// every pointer event, the title "DISCOVER", the subtitle and one spell card
// per option. A click on a card reports its index.

#include "core/cards/card_record.h"

#include <QWidget>

class SpellCard;

class DiscoverOverlay : public QWidget
{
    Q_OBJECT
public:
    DiscoverOverlay(const QList<CardRecord>& options, QWidget* parent);
    ~DiscoverOverlay() override;
    int option_count() const { return int(_cards.size()); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void relayout();
    QList<SpellCard*> _cards;
    QList<QWidget*> _views;
};
