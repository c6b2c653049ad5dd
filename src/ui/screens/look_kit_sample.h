#pragma once
// A sample screen of the look kit: the three button ranks and an action
// button, a plate panel, the palette swatches and three cards' painted art.
// Used by the preview tool to check the look by eye.

#include <QWidget>

class LookKitSample : public QWidget
{
    Q_OBJECT
public:
    explicit LookKitSample(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
