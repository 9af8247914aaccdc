#pragma once

// A text label of the size of its caption.

#include <QColor>
#include <QLabel>

// A text label that keeps the size of its caption, trailing blanks included.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TLabel(QWidget *parent = nullptr);

    void SetCaption(const QString &caption);
    QString Caption() const { return text(); }
    // Paints this colour behind the text instead of letting the parent's show through.
    void SetColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void FitToCaption();
};
