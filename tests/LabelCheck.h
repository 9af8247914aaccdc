#pragma once

// What makes a chart's axis labels readable, checked from what it draws: none cut short, none
// alike, each read back with its axis' offset and power within half a tick of its tick.

#include "core/NumberText.h"
#include "platform/chart/ChartInspector.h"

#include <QFontMetricsF>
#include <QString>

#include <cmath>

// Empty when every label of the chart is whole, distinct from its neighbours, has its room
// between the ticks and reads back to its tick; else what is wrong.
inline QString LabelProblem(const TChart &chart, QChar separator = DecimalSeparator())
{
    const ChartInspector inspect(chart);
    for (const QString &text : inspect.DrawnTexts()) {
        if (text.endsWith(QStringLiteral("...")) || text.endsWith(u'…'))
            return QStringLiteral("cut short: ") + text;
    }
    const PlotBounds bounds = inspect.Bounds();
    const QRectF plot = inspect.PlotInView();
    const QFontMetricsF metrics(inspect.AxisX()->labelsFont());
    for (const bool horizontal : {true, false}) {
        const AxisLabels &labels =
            horizontal ? inspect.Ranges().LabelsX() : inspect.Ranges().LabelsY();
        const std::vector<AxisTick> &ticks = labels.ticks;
        const Extended span = horizontal ? bounds.SpanX() : bounds.SpanY();
        const double pixels = horizontal ? plot.width() : plot.height();
        Extended offset = 0;
        try {
            if (!labels.offset.isEmpty())
                offset = StrToFloat(labels.offset, separator);
        } catch (const EError &) {
            return QStringLiteral("an offset that is no number: ") + labels.offset;
        }
        const Extended unit = std::pow(10.0L, labels.power);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            Extended value = 0;
            try {
                value = StrToFloat(ticks[i].label, separator);
            } catch (const EError &) {
                return QStringLiteral("a label that is no number: ") + ticks[i].label;
            }
            if (i == 0)
                continue;
            if (ticks[i].label == ticks[i - 1].label)
                return QStringLiteral("two ticks read ") + ticks[i].label;
            const Extended step = Extended(ticks[i].value) - ticks[i - 1].value;
            if (!(std::fabs(value * unit + offset - ticks[i].value) <= step / 2))
                return QStringLiteral("%1 (%2) is not its tick %3")
                    .arg(ticks[i].label, labels.offset)
                    .arg(ticks[i].value, 0, 'g', 17);
            const double room = double(pixels * step / span);
            const double needed = horizontal
                                      ? std::max(metrics.horizontalAdvance(ticks[i].label),
                                                 metrics.horizontalAdvance(ticks[i - 1].label))
                                      : metrics.height();
            if (needed >= room)
                return QStringLiteral("no room for ") + ticks[i].label;
        }
    }
    return {};
}
