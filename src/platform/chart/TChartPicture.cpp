// TChart's picture mode: the chart as a picture for another device, and back to the screen.
#include "platform/chart/TChart.h"

#include "platform/chart/AxisRanges.h"
#include "platform/chart/ChartIconStrip.h"
#include "platform/chart/ChartView.h"

#include <QTransform>

void TChart::BeginPicture(const QTransform &chartToDevice)
{
    HideReadout();
    inPicture_ = true;
    if (strip_)
        strip_->hide();
    const QRectF plot = PlotInView().translated(view_->pos());
    HandOver({ranges_->Current(), chartToDevice.mapRect(plot)});
}

void TChart::EndPicture()
{
    inPicture_ = false;
    Reduce();
    if (underMouse())
        ShowIconStrip();
}
