#pragma once

// The background a widget is filled with where its children do not paint.

class QColor;
class QWidget;

// Fills the widget's background with the colour wherever its children do not paint.
void SetBackgroundColor(QWidget &widget, const QColor &color);
