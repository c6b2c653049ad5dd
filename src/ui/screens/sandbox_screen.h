#pragma once
// The designer sandbox screen: the filterable catalogue on the left, the
// two boards, the result line and the buttons. What it shows comes from
// `SandboxModel`; presses go there.

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SandboxModel;
class World;

class SandboxScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SandboxScreen(World* world, QWidget* parent = nullptr);

    SandboxModel* model() const { return _model; }
    // Shows the catalogue entries that pass the filters (the entries are
    // made once; a rebuild only shows and hides them).
    void _populate_catalog();
    // The catalogue entries, in candidate order.
    const QList<QPushButton*>& entries() const { return _entries; }

signals:
    void scene_requested(const QString& name);

private:
    void build_entries();
    void refresh_boards();
    void refresh_result();

    SandboxModel* _model;
    QLineEdit* _search = nullptr;
    QComboBox* _type = nullptr;
    QComboBox* _faction = nullptr;
    QComboBox* _tier = nullptr;
    QWidget* _list = nullptr;
    QList<QPushButton*> _entries;
    QHBoxLayout* _player_row = nullptr;
    QHBoxLayout* _opponent_row = nullptr;
    QLabel* _player_label = nullptr;
    QLabel* _opponent_label = nullptr;
    QLabel* _result = nullptr;
    QPushButton* _toggle = nullptr;
    QPushButton* _fight = nullptr;
};
