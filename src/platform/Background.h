#pragma once

class QColor;
class QWidget;

// Fills the widget's background with the colour wherever its children do not paint.
void SetBackgroundColor(QWidget &widget, const QColor &color);
