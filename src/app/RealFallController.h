#pragma once

// The real fall's wiring on the main window: «Реальное падение» and «Падение во времени», the
// ladder of the last read-in that succeeded, and what the chart, its animation and the fall's
// window show of it.

#include "app/FallWindow.h"
#include "core/Extended.h"
#include "model/RealFall.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <vector>

class FallView;
class QAction;
class QWidget;
class TChart;
class TLineSeries;
class TPointSeries;

// Both the chart and the fall's window show the fall of one read-in: a read-in that succeeds
// takes the real path of the last one off the chart, and the next run is of its ladder; one that
// fails leaves the ladder, the chart and the window as they were. A ladder the model refuses is
// said in the fall's window and in a line on the chart, never in an error box, which every
// «Моделировать» would bring up again.
class RealFallController
{
    Q_DECLARE_TR_FUNCTIONS(RealFallController)

public:
    RealFallController(QWidget &form, TChart &chart, FallView &view);

    // «Реальное падение», off at start-up: the tracked step's real path in blue beside the
    // curve, beneath it, and a black dot where the ladder leaves the wall.
    QAction *ShowAction;
    // «Падение во времени»: opens the fall's window.
    QAction *WindowAction;

    // Made when first needed: its graphs would cost the start-up a few charts more.
    TFallWindow &Window();
    TFallWindow *MadeWindow() const { return window_; }
    // Null until the real fall is first shown: two series more would cost the start-up a tenth
    // of the chart's own.
    TLineSeries *PathSeries() const { return path_; }
    TPointSeries *SeparationSeries() const { return separation_; }
    // The line on the chart that says why no real path is shown beside the curve; empty when
    // none is wanted or one is shown.
    const QString &Note() const { return note_; }
    // The conditions of the real path the chart shows, in words; empty while it shows none.
    QString ConditionsText() const;
    // The ladder the next run is of.
    const FallLadder &Ladder() const { return ladder_; }

    // A read-in succeeded: the fall is of its ladder from now on, and what the chart showed of
    // the last one goes with the last curve.
    void ReadIn(Extended length, Extended startTilt, Extended stepSpacing, int32_t stepCount,
                int32_t stepNumber);
    // The sweep of that read-in is done, whether it drew the curve or not: the fall of its
    // ladder where the fall is shown, beside the curve and in its window.
    void Follow();

private:
    bool Shown() const;
    void Toggled();
    void OpenWindow();
    void ShowFall(const FallResult &fall, const std::vector<FallSample> &rows);
    void ShowRefusal(const QString &reason);
    void MakeSeries();
    void Clear();

    QWidget &form_;
    TChart &chart_;
    FallView &view_;
    TFallWindow *window_ = nullptr;
    TLineSeries *path_ = nullptr;
    TPointSeries *separation_ = nullptr;
    FallLadder ladder_;
    QString note_;
};
