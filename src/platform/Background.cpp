// The one background fill of a form, a label and the chart.
#include "platform/Background.h"

#include <QPalette>
#include <QWidget>

void SetBackgroundColor(QWidget &widget, const QColor &color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}
