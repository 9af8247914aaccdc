// The fall window's statics of the climb: how high the person can climb, in words and as a graph
// of the floor friction needed against the person's place.
#include "app/FallWindow.h"

#include "app/ModelTexts.h"
#include "core/NumberText.h"
#include "platform/Colors.h"
#include "platform/FontFamilies.h"
#include "views/FallColors.h"

// Turns the statics of the person's climb into a chart and a sentence. BuildClimbChart makes the
// chart and its three series, so it has to run before ShowClimb, which empties and refills them: a
// curve of the friction needed, a point for each step and a level line for the friction the floor
// has. ShowClimb takes the step count from OnLadder and all else from the parameters, so both must
// describe the same ladder. It keeps the statics in climb_ for ClimbShown.
void TFallWindow::BuildClimbChart(QWidget *panel, int width, int margin)
{
    ClimbChart = new TChart(panel);
    ClimbChart->setObjectName(QStringLiteral("ClimbChart"));
    ClimbChart->setFixedSize(width, 180);
    ClimbChart->SetColor(clSkyBlue);
    ClimbChart->SavedName = tr("подъём");
    ClimbChart->SetTitle(tr("Нужное μ покоя о пол"), Bold(PixelFont(QStringLiteral("Arial"), 11)),
                         Qt::black);
    ClimbChart->SetAxisTitles(tr("s, м"), QStringLiteral("μ"));
    ClimbChart->SetMargins(margin);
    climbNeeded_ = new TLineSeries();
    climbNeeded_->SetSeriesColor(RealFallColor);
    climbLimit_ = new TLineSeries();
    climbLimit_->SetSeriesColor(SecondFallCurveColor);
    climbSteps_ = new TPointSeries();
    climbSteps_->SetSeriesColor(FallEventColor);
    // The cast gives the braced list one element type; without it the loop would not compile.
    for (TLineSeries *series : {climbNeeded_, climbLimit_, static_cast<TLineSeries *>(climbSteps_)})
        ClimbChart->AddSeries(series);
}

void TFallWindow::ShowClimb(const FallParameters &parameters)
{
    const FallLadder ladder = OnLadder ? OnLadder() : FallLadder{};
    // Emptied before the model is called, so that a refusal cannot leave the last ladder's climb
    // on show.
    climb_.reset();
    for (TLineSeries *series : {climbNeeded_, climbLimit_, static_cast<TLineSeries *>(climbSteps_)})
        series->Clear();
    try {
        climb_ = ClimbStatics(parameters, ladder.stepCount);
        // The need between the steps too: the same statics on a fine division of the ladder.
        constexpr int Division = 200;
        for (const ClimbStep &step : ClimbStatics(parameters, Division).steps)
            climbNeeded_->AddXY(double(step.position), double(step.needed));
    } catch (const model::Refused &refused) {
        ClimbLabel->setText(
            tr("Высота подъёма не рассчитана: %1.").arg(ModelTexts::Refusal(refused.Reason())));
        return;
    }
    const Climb &climb = *climb_;
    for (const ClimbStep &step : climb.steps)
        climbSteps_->AddXY(double(step.position), double(step.needed));
    // Two points, at 0 and at the full length, make the level line. A refusal returns above, so it
    // leaves no line.
    const double limit = double(FloorStaticFriction(parameters));
    climbLimit_->AddXY(0, limit);
    climbLimit_->AddXY(double(parameters.length), limit);
    const auto metres = [](Extended value) { return FloatToStrDigits(value, 3); };
    const int count = ladder.stepCount;
    // The list is indexed by step number, 0 being the foot. With 10 steps, a highest of 10 is the
    // top; 6 names step 6 and the friction steps[7] needs, so the list must reach index 10; a
    // negative one means that even the foot fails, and the first entry says what it needs.
    if (climb.highest == count) {
        ClimbLabel->setText(tr("Можно подняться до верха, ступеньки %1 из %1 (%2 м)")
                                .arg(count)
                                .arg(metres(parameters.length)));
    } else if (climb.highest >= 0) {
        const ClimbStep &step = climb.steps[climb.highest];
        ClimbLabel->setText(
            tr("Можно подняться до ступеньки %1 из %2 (%3 м); выше нужно μ "
               "покоя о пол %4")
                .arg(step.step)
                .arg(count)
                .arg(metres(step.position), metres(climb.steps[climb.highest + 1].needed)));
    } else {
        ClimbLabel->setText(tr("Подняться нельзя: лестница скользит и с человеком у самого "
                               "низа (нужно μ покоя о пол %1, а есть %2)")
                                .arg(metres(climb.steps.front().needed),
                                     FloatToStr(FloorStaticFriction(parameters))));
    }
}
