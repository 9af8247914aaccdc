// The label's size, from its caption with the trailing blanks counted.
#include "platform/TLabel.h"

#include "platform/Background.h"

#include <QEvent>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    FitToCaption();
}

void TLabel::SetColor(const QColor &color)
{
    SetBackgroundColor(*this, color);
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToCaption();
}

void TLabel::FitToCaption()
{
    // horizontalAdvance counts trailing blanks, which sizeHint would not.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}
