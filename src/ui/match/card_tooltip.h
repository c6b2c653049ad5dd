#pragma once
// The card tooltip panel: name, stats line, keyword lines and ability.
// The controller fills and times it; this panel only shows the content.

#include "core/cards/auras.h"

#include <QFrame>

class QLabel;

class CardTooltip : public QFrame
{
    Q_OBJECT
public:
    explicit CardTooltip(QWidget* parent = nullptr);
    void set_content(const tooltip::Content& c);
    QLabel* name_label() const { return _name; }
    QLabel* stats_label() const { return _stats; }
    QLabel* keywords_label() const { return _keywords; }
    QLabel* ability_label() const { return _ability; }

private:
    QLabel* _name;
    QLabel* _stats;
    QLabel* _keywords;
    QLabel* _ability;
};
