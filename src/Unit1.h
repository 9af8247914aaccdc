#pragma once

#include "core/Extended.h"
#include "platform/TBevel.h"
#include "platform/TButton.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"

#include <cstdint>

// The most points a sweep may add; a smaller angle step is refused before any point is drawn.
constexpr int MaxSweepPoints = 10'000'000;

// The ladder window: the input fields, the Simulate button, the trajectory chart, and the model
// of the falling ladder.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    TEdit *Edit1;
    TEdit *Edit2;
    TEdit *Edit3;
    TEdit *Edit4;
    TEdit *Edit5;
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TLabel *Label5;
    TLabel *Label6;
    TEdit *Edit6;
    TChart *Chart1;
    TButton *Button1;
    TLineSeries *Series1;
    TBevel *Bevel1;
    TLabel *Label7;
    TBevel *Bevel2;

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

    // Reads the fields into the model, shows the step spacing and empties the chart.
    void ReadParameters();
    // Adds the tracked step's position for every tilt from StartAngle up to 90 degrees.
    void Simulate();
    Extended CalcX(Extended r);
    Extended CalcY(Extended r);

private:
    void BuildLayout();
    // The tilt and the ladder the readout shows for a point of the curve on the chart.
    TChartReadout LadderAt(QPointF point) const;
    // How many tilts the sweep samples; throws when the step cannot bring it to an end in time.
    int SweepPointCount() const;
    static void CorrectRealSign(TEdit *edit);

    // The ladder the curve on the chart was drawn for: its length and the tracked step's
    // distance from its foot. A read-in that fails leaves that curve, so not the fields.
    Extended curveLength_ = 0;
    Extended curveStepDistance_ = 0;
};

extern TForm1 *Form1;

// Degrees to radians with the constant the trajectory has always been drawn with.
Extended DegToRad(Extended a);
