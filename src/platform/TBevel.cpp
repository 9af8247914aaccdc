// The sunken frame painted beneath the controls that lie on it.
#include "platform/TBevel.h"

#include "platform/Bevels.h"

#include <QPainter>

TBevel::TBevel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawEtchedFrame(painter, rect(), palette());
}
