#pragma once
// The phase title service ("PhaseOverlay", registered in the world it is
// made for): one title card for the whole
// run of the program, raised by six events of the event bus (surge, the
// end of a fight, a round start, an elimination, the end of a run, a won
// wager), and `show_battle`, which the combat engine asks for by name before
// a fight. The program window makes it and holds its card above the screen
// stack, so a title that shows stays on screen across a change of screen.
// Callers look it up at run time and carry on without it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class JunkyardPhaseTitle;
class World;
struct PlayerState;

class PhaseOverlay : public QObject
{
    Q_OBJECT
public:
    // Place words by placement, 0 to 8.
    static const QStringList ORDINALS;

    // `host` is the widget the card covers (the window's screen stack);
    // without one the card is a window of its own, hidden until it shows.
    explicit PhaseOverlay(World* world, QWidget* host = nullptr, QObject* parent = nullptr);
    ~PhaseOverlay() override;

    JunkyardPhaseTitle* card() const { return _card; }

    struct Title
    {
        QString title;
        QString subtitle;
    };
    // The bus titles.
    static Title for_combat_result(const QString& result);
    static Title for_round(int round_number);
    static Title for_elimination(const PlayerState* player);
    static Title for_game_won(int placement);
    static QString place_word(int placement);

    // Runs `fn` once the title card of the world's service has gone, or at
    // once when none shows (or there is no service): what a screen lays out
    // beneath the card waits for it rather than showing under its veil. The
    // wait ends unrun with `context`.
    static void after_title(World* world, QObject* context, std::function<void()> fn);

public slots:
    // "BATTLE" over "vs " and the name (no subtitle for an empty name); the
    // fight waits for the card's `phase_finished`.
    void show_battle(const QString& opp_name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const Title& t);

    QPointer<JunkyardPhaseTitle> _card;
    QPointer<QWidget> _host;
    bool _own_card = false;
};
