#pragma once
// Developer screens that show the junkyard look kit on its own: the preview
// hub, the components and cards previews and five mock screens (settings,
// match results, victory, run summary, card detail). They hold no game state
// and change nothing but the interface theme choice. They are registered
// with the screen changer by their layout names and move between each other
// directly, without the fade; Escape is every screen's way back but the
// hub's. The design preview button leads into the hub.

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QBoxLayout;

class JunkyardCard;
class JunkyardPhaseTitle;
class JunkyardTransitionLayer;
class SceneTransition;
class QGridLayout;

namespace preview_screens {
inline const QString HUB = QStringLiteral("themes/preview_hub");
inline const QString COMPONENTS = QStringLiteral("themes/junkyard/preview");
inline const QString CARDS = QStringLiteral("themes/junkyard/preview_cards");
inline const QString SETTINGS = QStringLiteral("themes/session_b/settings");
inline const QString MATCH_RESULTS = QStringLiteral("themes/session_b/match_results");
inline const QString VICTORY = QStringLiteral("themes/session_b/victory_junkyard");
inline const QString RUN_SUMMARY = QStringLiteral("themes/session_b/run_summary");
inline const QString CARD_DETAIL = QStringLiteral("themes/session_b/card_detail");
inline const QString MAIN_MENU = QStringLiteral("main_menu");

// Registers every preview screen with the screen changer; each screen's
// requests to move go to `switch_to`, and the settings mock's Quit to `quit`.
void register_all(SceneTransition* transition, std::function<void()> quit);
} // namespace preview_screens

// What every preview screen shares: a dark backdrop, a request to move to
// another screen by name, and Escape as the way back (when it has one).
class PreviewScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewScreen(const QString& back_to, QWidget* parent = nullptr);

signals:
    void go(const QString& name);
    void quit_requested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QPushButton* add_button(QWidget* parent, const QString& name, const QString& text, bool primary = false);
    // A centred row of buttons (object name, caption) at the end of `outer`,
    // each leading back to the hub.
    void add_hub_row(QBoxLayout* outer, std::initializer_list<std::pair<const char*, const char*>> buttons,
                     bool primary = false);

private:
    QString _back_to;
};

// The button that opens the hub; a screen that wants it carries it.
class DesignPreviewButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DesignPreviewButton(SceneTransition* transition, QWidget* parent = nullptr);
};

class PreviewHub : public PreviewScreen
{
    Q_OBJECT
public:
    explicit PreviewHub(QWidget* parent = nullptr);
    JunkyardPhaseTitle* title_card() const { return _title; }
    JunkyardTransitionLayer* transition_layer() const { return _wipe; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    JunkyardPhaseTitle* _title = nullptr;
    JunkyardTransitionLayer* _wipe = nullptr;
    QWidget* _damage_origin = nullptr;
};

class ComponentsPreview : public PreviewScreen
{
    Q_OBJECT
public:
    explicit ComponentsPreview(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    JunkyardPhaseTitle* _title = nullptr;
    QWidget* _damage_origin = nullptr;
};

class CardsPreview : public PreviewScreen
{
    Q_OBJECT
public:
    explicit CardsPreview(QWidget* parent = nullptr);
    QList<JunkyardCard*> cards() const;

    // The exchange between the first and the sixth card: attack, hit, death.
    void play_test_combat();

private:
    QGridLayout* _grid = nullptr;
    QPushButton* _test_button = nullptr;
    void finish_test_combat();
};

class CardDetailMock : public PreviewScreen
{
    Q_OBJECT
public:
    explicit CardDetailMock(QWidget* parent = nullptr);
};

class SettingsMock : public PreviewScreen
{
    Q_OBJECT
public:
    explicit SettingsMock(QWidget* parent = nullptr);
    // Relabels the swatches: the current theme's reads its label and "  ✓".
    void refresh_swatches();

private:
    void choose(const QString& theme);
};

class VictoryMock : public PreviewScreen
{
    Q_OBJECT
public:
    explicit VictoryMock(QWidget* parent = nullptr);
};

class MatchResultsMock : public PreviewScreen
{
    Q_OBJECT
public:
    explicit MatchResultsMock(QWidget* parent = nullptr);
};

class RunSummaryMock : public PreviewScreen
{
    Q_OBJECT
public:
    explicit RunSummaryMock(QWidget* parent = nullptr);
};
