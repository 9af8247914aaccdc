#include "TBevel.h"

#include "Bevels.h"

#include <QPainter>

TBevel::TBevel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawBevel(painter, rect(), palette(), BevelStyle::Lowered);
    DrawBevel(painter, rect().adjusted(1, 1, -1, -1), palette(), BevelStyle::Raised);
}
