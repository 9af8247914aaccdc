#pragma once

// A sunken frame for controls to lie on.

#include <QWidget>

// A sunken rectangular frame drawn beneath the controls that lie on it.
class TBevel : public QWidget
{
    Q_OBJECT

public:
    explicit TBevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
