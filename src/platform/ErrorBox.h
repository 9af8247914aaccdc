#pragma once

// The modal box of the error path.

#include <QDialog>
#include <QString>

class QTextEdit;

// The error path's modal box: an error icon, the message and an OK button. The message breaks
// between words, or inside a word too long for a line, and scrolls where it is taller than the
// box may be, so that the box fits the screen and every character of the message can be read.
class ErrorBox : public QDialog
{
    Q_OBJECT

public:
    ErrorBox(const QString &caption, const QString &text, QWidget *parent);

    QString Text() const;

private:
    void FitScreen();

    QTextEdit *message_;
};
