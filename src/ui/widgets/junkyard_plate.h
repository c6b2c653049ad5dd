#pragma once
// A panel of the junkyard look whose rivet decoration can be switched on
// and off: `show_rivets` shows or hides its child `Decor/Rivets`, when the
// plate has one; without it the setting changes nothing.

#include <QFrame>

class JunkyardPlate : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool show_rivets READ show_rivets WRITE set_show_rivets)
public:
    explicit JunkyardPlate(QWidget* parent = nullptr);

    bool show_rivets() const { return _show_rivets; }
    void set_show_rivets(bool on);

    // The rivets: `Decor/Rivets`, or null.
    QWidget* rivets() const;

protected:
    void childEvent(QChildEvent* event) override;

private:
    void apply_rivets();
    bool _show_rivets = false;
};
