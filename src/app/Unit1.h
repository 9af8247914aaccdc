#pragma once

// The ladder window: its form, its handlers and the model's fields they read in.

#include "app/RealFallController.h"
#include "app/SweepController.h"
#include "core/Extended.h"
#include "model/Ladder.h"
#include "platform/BusyCursor.h"
#include "platform/TBevel.h"
#include "platform/TButton.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"
#include "views/FallView.h"

#include <QAction>
#include <QThread>

#include <cstdint>
#include <memory>

using model::MaxSweepPoints;

// The ladder window: the input fields (app/InputFields), the Simulate button, the trajectory
// chart, and the model's fields, which it hands to the kinematic ladder of model/Ladder.h. Its
// handlers keep the window's own names; the sweep and what the chart then shows are
// SweepController's, the real fall's wiring RealFallController's.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TEdit *Edit1;   // ladder length
    TEdit *Edit2;   // number of steps
    TEdit *Edit3;   // starting tilt, degrees
    TEdit *Edit4;   // tilt increment, degrees
    TEdit *Edit5;   // distance between steps, shown only
    TLabel *Label1; // caption of the ladder length
    TLabel *Label2; // caption of the number of steps
    TLabel *Label3; // caption of the starting tilt
    TLabel *Label4; // caption of the tilt increment
    TLabel *Label5; // caption of the distance between steps
    TLabel *Label6; // caption of the step number
    TEdit *Edit6;   // number of the tracked step
    TChart *Chart1;
    TButton *Button1;
    TLineSeries *Series1;
    TBevel *Bevel1;
    TLabel *Label7; // heading of the input panel
    TBevel *Bevel2;
    // The chart's view of the fall: animation, every step, envelope, equation, earlier curves.
    FallView *Fall;

    // The real fall of the last read-in beside the curve and in the window «Падение во времени».
    RealFallController &RealFall() const { return *realFall_; }
    // «Реальное падение» and «Падение во времени», the real fall's commands.
    QAction *RealFallAction;
    QAction *FallWindowAction;
    TFallWindow &FallWindow() { return realFall_->Window(); }

    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Edit6Change(QObject *Sender);
    void Edit4Change(QObject *Sender);
    void Edit3Change(QObject *Sender);
    void Edit2Change(QObject *Sender);
    void Edit1Change(QObject *Sender);

    // The model: lengths in the ladder's unit, angles in degrees from the vertical.
    Extended LadderLength = 0;
    int32_t StepCount = 0;
    Extended StartAngle = 0;
    Extended AngleStep = 0;
    Extended StepSpacing = 0;
    int32_t StepNumber = 0;
    Extended PointX = 0;
    Extended PointY = 0;

    // The cores a sweep may use; one for a small sweep whatever this says.
    int SweepCores = QThread::idealThreadCount();
    // The clock that times a long sweep for the wait cursor and for the clicks queued behind it.
    BusyCursor::Clock Clock = SteadyMilliseconds;

    // Reads the fields into the model, shows the step spacing and empties the chart.
    void ReadParameters();
    // Adds the tracked step's position for every tilt from StartAngle up to 90 degrees.
    void Simulate();
    // The tracked step's x and y at the tilt r in radians.
    Extended CalcX(Extended r);
    Extended CalcY(Extended r);

private:
    void BuildLayout();
    // The ladder of the model's fields; throws EOverflow when its step lies beyond the extended
    // range.
    model::Ladder TrackedLadder() const;

    std::unique_ptr<RealFallController> realFall_;
    std::unique_ptr<SweepController> sweep_;
};

extern TForm1 *Form1;

// Degrees to radians with the constant the trajectory has always been drawn with
// (model::DegToRad).
Extended DegToRad(Extended a);
