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
    // The final standings (also an online game over): the headline, its
    // text centred under it, the return button and, when asked, the replays
    // button. With `fade_now` the veil fades in over 0.5 s at once while the
    // headline grows from half to full size over 0.4 s; without it the
    // overlay stays clear, its buttons off, until `fade_in`.
    void show_final(const QString& headline, const QString& color_hex, const QString& text, bool fade_now = true);
    void fade_in();
    void set_replays_visible(bool visible);

    // The standings as rich text: each line's parts in their colours, every
    // text escaped (player names come from elsewhere).
    static QString standings_html(const QString& heading, const QList<MatchPresenter::StandingsLine>& lines);
    QString standings_plain_text() const;

signals:
    void skip_pressed();
    // The return button of the final standings (back to the main menu).
    void return_pressed();
    // The replays button of an online game over.
    void replays_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _title = nullptr;
    QLabel* _placed = nullptr;
    QTextEdit* _text = nullptr;
    QLabel* _final = nullptr;
    QPushButton* _skip = nullptr;
    QPushButton* _return = nullptr;
    QPushButton* _replays = nullptr;
    QString _headline_color;
};
