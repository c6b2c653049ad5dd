#pragma once
// The end-of-match veils of the match screen: spectating (the title, the
// "You placed ..." line, the standings and "Skip to Results") and the final
// standings (a headline and its text). The rows come from the rules; this
// only draws them and reports the Skip button.

#include "core/match_screen/match_presenter.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

class StandingsOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit StandingsOverlay(QWidget* parent = nullptr);

    void show_spectating(const QString& placed_line, const QString& heading,
                         const QList<MatchPresenter::StandingsLine>& lines);
    void set_standings(const QString& heading, const QList<MatchPresenter::StandingsLine>& lines);
    // The final standings: the veil fades in over 0.5 s while the headline
    // grows from half to full size over 0.4 s.
    void show_final(const QString& headline, const QString& color_hex, const QString& text);

    // The standings as rich text: each line's parts in their colours, every
    // text escaped (player names come from elsewhere).
    static QString standings_html(const QString& heading, const QList<MatchPresenter::StandingsLine>& lines);
    QString standings_plain_text() const;

signals:
    void skip_pressed();
    // The return button of the final standings (back to the main menu).
    void return_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _title = nullptr;
    QLabel* _placed = nullptr;
    QTextEdit* _text = nullptr;
    QPushButton* _skip = nullptr;
    QPushButton* _return = nullptr;
};
