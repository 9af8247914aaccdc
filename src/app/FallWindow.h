#pragma once

// The window «Падение во времени»: the fall's conditions, its graphs against time and its events.

#include "app/FallPlot.h"
#include "app/ModelTexts.h"
#include "core/Extended.h"
#include "model/RealFall.h"
#include "platform/TButton.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/chart/TChart.h"
#include "platform/chart/TLineSeries.h"
#include "platform/chart/TPointSeries.h"

#include <QTableWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// The ladder a fall is run for: the main window's last read-in.
struct FallLadder
{
    Extended length = 0;
    Extended startTilt = 0; // degrees from the vertical
    Extended stepDistance = 0;
    int32_t stepCount = 0;  // N
    int32_t stepNumber = 0; // k, where the person stands
};

// What the window's own fields set: the friction at the two contacts (kinetic, and static unless
// it is the kinetic), the gravity and the masses.
struct FallConditions
{
    Extended wallFriction = 0;
    Extended floorFriction = 0;
    Extended gravity = 9.81L;
    std::optional<Extended> wallStaticFriction;
    std::optional<Extended> floorStaticFriction;
    Extended ladderMass = 10;
    Extended personMass = 0;
};

// The window «Падение во времени»: the real fall of the main window's ladder against time —
// the tilt, the top's height and the foot's place, their speeds, the contact forces and the
// energy, each event marked on every graph and listed in a table — under the friction and the
// gravity of its fields.
class TFallWindow : public TForm
{
    Q_OBJECT

public:
    // The parameters of the fall shown last, if any.
    const std::optional<FallParameters> &ShownParameters() const { return shownFor_; }
    explicit TFallWindow(QWidget *parent = nullptr);

    // The friction's columns, static and kinetic, and its rows, the wall and the floor; an empty
    // static field means the kinetic coefficient.
    TLabel *StaticFrictionLabel;
    TLabel *KineticFrictionLabel;
    TLabel *WallFrictionLabel;
    TEdit *WallStaticFrictionEdit;
    TEdit *WallFrictionEdit;
    TLabel *FloorFrictionLabel;
    TEdit *FloorStaticFrictionEdit;
    TEdit *FloorFrictionEdit;
    TLabel *GravityLabel;
    TEdit *GravityEdit;
    TLabel *LadderMassLabel;
    TEdit *LadderMassEdit;
    TLabel *PersonMassLabel;
    TEdit *PersonMassEdit;
    TButton *CalculateButton;
    // The ladder and the conditions the graphs show.
    TLabel *FallLabel;
    // How the fall ends, in words.
    TLabel *EndLabel;
    // How high the person can climb before the ladder slips, in words, and the floor's static
    // friction needed against the person's place along the ladder, the floor's own across it.
    TLabel *ClimbLabel;
    TChart *ClimbChart;
    QTableWidget *EventTable;

    TChart *TiltChart;
    TChart *HeightChart; // the top's height and the foot's x
    TChart *SpeedChart;  // of the top and of the foot
    TChart *ForceChart;  // of the wall and of the floor
    TChart *EnergyChart; // and the work done against friction

    // Gives the ladder each run is made for.
    std::function<FallLadder()> OnLadder;
    // Hears every run that succeeds, after the window shows it.
    std::function<void(const FallResult &fall, const std::vector<FallSample> &rows)> OnFall;
    // Hears every run again whose fall the model refuses, after the window says why.
    std::function<void(const QString &reason)> OnRefused;

    // Runs the fall under the conditions the fields hold. A text that is not a number, or a
    // condition the model refuses, throws and leaves the window and the last good conditions
    // as they were; a fall the model refuses for the ladder or its bounds throws nothing: the
    // conditions become the last good ones and the window says why it shows no fall.
    void CalculateButtonClick(QObject *Sender);
    // Runs the fall again under the last good conditions, for the ladder as it is now. A fall
    // the model refuses throws nothing: the window shows no fall and says why.
    void Rerun();
    // The same, unless the window shows the fall of the ladder as it is now under those
    // conditions already: opening the window changes nothing that is up to date.
    void RerunIfStale();

    const FallConditions &Conditions() const { return conditions_; }
    // The statics of the person's climb for the shown conditions, if the model gave them.
    const std::optional<Climb> &ClimbShown() const { return climb_; }
    // The fall the window shows, null before the first run, and its rows.
    const FallResult *Fall() const { return fall_ ? &*fall_ : nullptr; }
    const std::vector<FallSample> &Rows() const { return rows_; }
    // Why the window shows no fall since the last run again; empty while it shows one.
    const QString &Refusal() const { return refusal_; }

private:
    void BuildLayout();
    FallConditions ReadConditions() const;
    FallParameters Parameters(const FallConditions &conditions) const;
    void Run(const FallConditions &conditions);
    void Show(const FallParameters &parameters);
    void Refuse(const ERefused &refused);
    void ShowRefusal(const FallParameters &parameters, const QString &reason);
    void ShowLadder(const FallParameters &parameters);
    void ShowEvents(const FallResult &fall, Extended length);
    void BuildClimbChart(QWidget *panel, int width, int margin);
    void ShowClimb(const FallParameters &parameters);

    struct Curve
    {
        TLineSeries *series;
        FallColumn column;
    };
    struct Graph
    {
        TChart *chart;
        std::vector<Curve> curves;
        TPointSeries *events;
    };
    // A graph against time of these columns, its left axis measuring in `unit`.
    Graph MakeGraph(const char *name, const QString &title, const QString &unit,
                    std::initializer_list<FallColumn> columns);

    std::vector<Graph> graphs_;
    FallConditions conditions_;
    std::optional<FallResult> fall_;
    std::vector<FallSample> rows_;
    std::optional<Climb> climb_;
    TLineSeries *climbNeeded_;
    TPointSeries *climbSteps_;
    TLineSeries *climbLimit_;
    // What the window shows a fall or a refusal of.
    std::optional<FallParameters> shownFor_;
    QString refusal_;
};

// The time between two samples the window runs with: a millisecond, or the nearest that gives
// between 100 and 10,000 samples in the time √(L/g) the fall takes a few of.
Extended WindowSampleInterval(Extended length, Extended gravity);
