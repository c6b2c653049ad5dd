#pragma once
// The creative side: the creative menu (the door to the sandbox and the
// custom run) and the custom run set-up. Each asks for the next screen by
// name through `scene_requested`.

#include <QWidget>

class CustomRunModel;
class QCheckBox;
class QLabel;
class QSlider;
class World;

class CreativeMenu : public QWidget
{
    Q_OBJECT
public:
    explicit CreativeMenu(World* world, QWidget* parent = nullptr);

signals:
    void scene_requested(const QString& name);
};

class CustomRunScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CustomRunScreen(World* world, QWidget* parent = nullptr);
    ~CustomRunScreen() override;

    CustomRunModel* model() const { return _model; }

signals:
    void scene_requested(const QString& name);

private:
    void refresh_header();

    CustomRunModel* _model;
    QLabel* _header = nullptr;
};
