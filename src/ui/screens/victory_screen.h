#pragma once
// The victory screen over the match: the run line, the champion's name on
// its plate with a pulsing spotlight behind it, the defeated, and the
// choices view board, new run and share. It shows its defaults until it is
// configured, reports the choices by signals (the match controller decides
// where each leads) and lays the victory splash picture behind itself once
// that picture is there, also when it arrives late.

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVariantAnimation;

class Victory : public QWidget
{
    Q_OBJECT
public:
    explicit Victory(QWidget* parent = nullptr);

    // What shows until `configure`.
    QString player_name = QStringLiteral("KESTRIN");
    QStringList defeated;
    int run_id = 47;
    int total_rounds = 13;

    // Stores the four and writes the texts again at once.
    void configure(const QString& p_name, const QStringList& p_defeated, int p_run, int p_rounds);

    // The texts the screen shows (also read by tests).
    static QString run_line(int run_number, int rounds);
    static QString defeated_line(const QStringList& defeated);
    QString champion_text() const;
    QString run_text() const;
    QString defeated_text() const;

    // The spotlight's opacity now (0.7 to 1.0).
    double spotlight_opacity() const;
    // Lays the splash behind the content, or replaces its picture.
    void apply_splash(const QImage& image);
    // The splash's picture now (null before one arrived).
    QImage splash_image() const;

    static constexpr double SPLASH_OPACITY = 0.35;
    static constexpr double SPOTLIGHT_LOW = 0.7;
    static constexpr double SPOTLIGHT_HIGH = 1.0;
    static constexpr double SPOTLIGHT_HALF_PERIOD = 1.75;

signals:
    void view_board_pressed();
    void new_run_pressed();
    void share_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void write_texts();
    void on_art_ready(const QString& key);
    void place_spotlight();

    QLabel* _run = nullptr;
    QLabel* _champion = nullptr;
    QLabel* _defeated = nullptr;
    QWidget* _plate = nullptr;
    QWidget* _spotlight = nullptr;
    QWidget* _splash = nullptr;
    QVariantAnimation* _pulse = nullptr;
};
