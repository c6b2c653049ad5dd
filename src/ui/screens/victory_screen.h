#pragma once
// The victory screen over the match: the run line, the champion's name and
// the defeated, with the choices view board, new run and share. It is
// configured before it is shown and reports the choices by signals; the
// match controller decides where each leads.

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

class Victory : public QWidget
{
    Q_OBJECT
public:
    explicit Victory(QWidget* parent = nullptr);

    void configure(const QString& champion, const QStringList& defeated, int run_number, int rounds);

    // The texts the screen shows (also read by tests).
    static QString run_line(int run_number, int rounds);
    static QString defeated_line(const QStringList& defeated);
    QString champion_text() const;
    QString run_text() const;
    QString defeated_text() const;

signals:
    void view_board_pressed();
    void new_run_pressed();
    void share_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _run = nullptr;
    QLabel* _champion = nullptr;
    QLabel* _defeated = nullptr;
};
