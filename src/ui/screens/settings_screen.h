#pragma once
// The settings screen: every player setting, each change stored at once
// in the save file and applied where it can be. It opens as a whole screen
// or as an overlay over a running match (`is_overlay`), which only decides
// what Back does: the overlay frees itself, the whole screen goes back to
// the main menu.

#include <QWidget>
#include <functional>

class MatchTheme;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class World;

class SettingsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsScreen(World* world, QWidget* parent = nullptr);

    bool is_overlay = false;

    // The click played when a drag of the effects slider ends.
    static inline const QString CLICK_SOUND = QStringLiteral("assets/audio/sfx/ui_click.wav");

    // How the screen reaches what lies outside it; each may stay empty.
    std::function<void()> apply_volume_settings;       // the sound service
    std::function<void(bool)> set_crt_overlay;         // the match screen's scanlines
    std::function<void(bool)> set_fullscreen;          // the window mode
    std::function<void()> go_to_main_menu;             // the screen changer

    // Shown values, as the rows write them.
    static QString volume_text(int slider_value) { return QString::number(slider_value); }
    static QString scale_text(double scale);
    static QString speed_text(double speed);
    // The match theme list: "Random", "Junkyard (no tint)", then the nine
    // factions; the item a stored preference shows, and the preference an
    // item stores.
    static QStringList theme_items();
    static int theme_index(const QString& preference);
    static QString theme_preference(int index);

signals:
    // The overlay is leaving the match.
    void closed();

private:
    void fill();
    void connect_handlers();
    void on_back();

    World* _world;
    QSlider* _master = nullptr;
    QSlider* _music = nullptr;
    QSlider* _sfx = nullptr;
    QLabel* _master_value = nullptr;
    QLabel* _music_value = nullptr;
    QLabel* _sfx_value = nullptr;
    QCheckBox* _shake = nullptr;
    QCheckBox* _fullscreen = nullptr;
    QSlider* _ui_scale = nullptr;   // in hundredths
    QLabel* _ui_scale_value = nullptr;
    QSlider* _speed = nullptr;      // in tenths
    QLabel* _speed_value = nullptr;
    QCheckBox* _crt = nullptr;
    QComboBox* _theme = nullptr;
    MatchTheme* match_theme() const;
};
