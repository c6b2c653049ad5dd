#pragma once
// The card tooltip panel: name, stats line, keyword lines and ability.
// The controller fills and times it; this panel only shows the content.

#include "core/cards/auras.h"

#include <QFrame>
#include <QPointer>

class QLabel;
class QVariantAnimation;

class CardTooltip : public QFrame
{
    Q_OBJECT
public:
    explicit CardTooltip(QWidget* parent = nullptr);
    void set_content(const tooltip::Content& c);
    // Shows the panel where it stands: it grows from no height to its full
    // height about its centre while fading in, both in 0.1 s (exponential
    // ease-out). A picture of it does the growing; the panel itself shows
    // when the growth is over.
    void show_growing();
    // Hides the panel at once, and a growth under way with it.
    void hide_now();
    // The growth's progress 0..1 while it runs, else -1.
    double growth() const;
    QLabel* name_label() const { return _name; }
    QLabel* stats_label() const { return _stats; }
    QLabel* keywords_label() const { return _keywords; }
    QLabel* ability_label() const { return _ability; }

private:
    QLabel* _name;
    QLabel* _stats;
    QLabel* _keywords;
    QLabel* _ability;
    QPointer<QWidget> _ghost;
    QPointer<QVariantAnimation> _grow;
};
