#include "app/Unit1.h"

#include "app/ModelTexts.h"
#include "core/NumberText.h"
#include "model/ParallelSweep.h"
#include "model/SweepOrder.h"
#include "platform/Colors.h"
#include "platform/FontFamilies.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartCommands.h"
#include "views/LadderDrawing.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

TForm1 *Form1 = nullptr;

namespace {
// The step count or step number a text holds. -2147483648 is refused like any integer out of
// range: its magnitude does not fit 32 bits, so no correction could make it a count.
int32_t StepInteger(const QString &text)
{
    const int32_t value = StrToInt(text);
    if (value == std::numeric_limits<int32_t>::min())
        throw InvalidInteger(text);
    return value;
}

// Ten significant digits, so that a tilt read back from a point shows as it was typed.
Extended TenDigits(Extended value)
{
    char text[64];
    const auto printed =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 9);
    Extended rounded = value;
    std::from_chars(text, printed.ptr, rounded, std::chars_format::scientific);
    return rounded;
}

template <class Control>
Control *Place(QWidget *form, const char *name, int left, int top, int width, int height)
{
    auto *control = new Control(form);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

TLabel *PlaceLabel(QWidget *form, const char *name, int left, int top, const QString &caption)
{
    auto *label = Place<TLabel>(form, name, left, top, 0, 0);
    label->SetCaption(caption);
    return label;
}

TLabel *FieldLabel(QWidget *form, const char *name, int top, const QString &caption)
{
    TLabel *label = PlaceLabel(form, name, 16, top, caption);
    label->SetColor(clYellow);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TEdit *PlaceEdit(QWidget *form, const char *name, int top, const QString &text)
{
    auto *edit = Place<TEdit>(form, name, 136, top, 57, 21);
    edit->setText(text);
    return edit;
}

// A screen reader names a field after the label beside it; the blanks that pad some captions
// are not part of the name.
void NameAfterLabel(TEdit *edit, TLabel *label)
{
    label->setBuddy(edit);
    QString name = label->Caption();
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    edit->setAccessibleName(name);
}
} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    BuildLayout();
    DoCreate();
}

void TForm1::BuildLayout()
{
    setObjectName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("Лестница"));
    SetColor(clMoneyGreen);
    const QFont formFont = PixelFont(QStringLiteral("MS Sans Serif"), 11);
    setFont(formFont);
    move(192, 107);
    SetOuterSize({680, 476});

    // Creation order is drawing order: the frames lie beneath the labels.
    Bevel1 = Place<TBevel>(this, "Bevel1", 8, 8, 193, 241);
    Label1 = FieldLabel(this, "Label1", 56, QStringLiteral("Длина лестницы "));
    Label2 = FieldLabel(this, "Label2", 88, QStringLiteral("Кол-во ступенек"));
    Label3 = FieldLabel(this, "Label3", 120, QStringLiteral("Угол наклона "));
    Label4 = FieldLabel(this, "Label4", 152, QStringLiteral("Шаг изм. угла"));
    Label5 = FieldLabel(this, "Label5", 184, QStringLiteral("Расст. между ступ. "));
    Label6 = FieldLabel(this, "Label6", 216, QStringLiteral("Номер ступеньки"));
    Label7 = PlaceLabel(this, "Label7", 48, 24, QStringLiteral("Исходные данные"));
    Label7->setFont(Bold(formFont));
    Bevel2 = Place<TBevel>(this, "Bevel2", 8, 336, 193, 97);

    Edit1 = PlaceEdit(this, "Edit1", 56, QStringLiteral("2"));
    Edit2 = PlaceEdit(this, "Edit2", 88, QStringLiteral("10"));
    Edit3 = PlaceEdit(this, "Edit3", 120, QStringLiteral("30"));
    Edit4 = PlaceEdit(this, "Edit4", 152, QStringLiteral("1"));
    Edit5 = PlaceEdit(this, "Edit5", 184, QString());
    Edit5->SetEnabled(false);
    Edit6 = PlaceEdit(this, "Edit6", 216, QStringLiteral("7"));
    NameAfterLabel(Edit1, Label1);
    NameAfterLabel(Edit2, Label2);
    NameAfterLabel(Edit3, Label3);
    NameAfterLabel(Edit4, Label4);
    NameAfterLabel(Edit5, Label5);
    NameAfterLabel(Edit6, Label6);

    Chart1 = Place<TChart>(this, "Chart1", 207, 8, 458, 425);
    Chart1->SetColor(clSkyBlue);
    Chart1->SavedName = tr("траектория");
    Chart1->SetTitle(QStringLiteral("Траектория падения Зорбанова"),
                     Bold(PixelFont(QStringLiteral("Arial"), 12)), Qt::black);
    Series1 = new TLineSeries();
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->SetSeriesColor(Qt::red);
    Chart1->AddSeries(Series1);
    Fall = new FallView(Chart1);

    Button1 = Place<TButton>(this, "Button1", 48, 368, 113, 41);
    Button1->SetCaption(QStringLiteral("Моделировать"));
    Button1->setFont(Bold(formFont));
    clicks_ = new QueuedClicks(Button1, Clock);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, Edit6);
    setTabOrder(Edit6, Button1);

    // Handlers are wired once the stored texts are in, as a loaded window would be.
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    Button1->OnClick = [this](QObject *sender) { Button1Click(sender); };
    Edit1->OnChange = [this](QObject *sender) { Edit1Change(sender); };
    Edit2->OnChange = [this](QObject *sender) { Edit2Change(sender); };
    Edit3->OnChange = [this](QObject *sender) { Edit3Change(sender); };
    Edit4->OnChange = [this](QObject *sender) { Edit4Change(sender); };
    Edit6->OnChange = [this](QObject *sender) { Edit6Change(sender); };
    Chart1->OnReadout = [this](QPointF point) { return LadderAt(point); };
    Chart1->SavedColumn = {"tilt", [this](const auto &each) { CurveTilts(each); }};

    realFall_ = std::make_unique<RealFallController>(*this, *Chart1, *Fall);
    RealFallAction = realFall_->ShowAction;
    FallWindowAction = realFall_->WindowAction;
}

void TForm1::FormCreate(QObject *)
{
    ReadParameters();
}

void TForm1::Button1Click(QObject *)
{
    Fall->Stop();
    // Impatient clicks on a long sweep would each sweep the same curve again once it is done;
    // a click after a change of the fields sweeps the new one.
    const QStringList inputs = InputTexts();
    if (clicks_->WasQueued() && inputs == clickedInputs_) {
        clicks_->Drop();
        return;
    }
    const QueuedClicks::Command command(*clicks_);
    clickedInputs_ = inputs;
    ReadParameters();
    // The read-in took the real fall of the last curve off the chart; the fall of its ladder
    // follows whether the sweep draws the curve or not.
    try {
        Simulate();
    } catch (...) {
        realFall_->Follow();
        throw;
    }
    realFall_->Follow();
}

QStringList TForm1::InputTexts() const
{
    return {Edit1->Text(), Edit2->Text(), Edit3->Text(), Edit4->Text(), Edit6->Text()};
}

void TForm1::ReadParameters()
{
    LadderLength = StrToFloat(Edit1->Text());
    StepCount = StepInteger(Edit2->Text());
    StartAngle = StrToFloat(Edit3->Text());
    AngleStep = StrToFloat(Edit4->Text());
    StepSpacing = model::StepSpacing(LadderLength, StepCount);
    Edit5->SetTextRethrowing(FloatToStr(StepSpacing));
    StepNumber = StepInteger(Edit6->Text());
    PointX = 0;
    PointY = 0;
    Chart1->Series(0)->Clear();
    Fall->ClearRun();
    realFall_->ReadIn(LadderLength, StartAngle, StepSpacing, StepNumber);
}

Extended DegToRad(Extended a)
{
    return model::DegToRad(a);
}

model::Ladder TForm1::TrackedLadder() const
{
    return {LadderLength, StepSpacing, StepNumber};
}

Extended TForm1::CalcX(Extended r)
{
    return TrackedLadder().StepAt(r).x;
}

Extended TForm1::CalcY(Extended r)
{
    return TrackedLadder().StepAt(r).y;
}

// The sweep's refusal comes out in words, like the read-in's failures.
void TForm1::Simulate()
try {
    const model::Sweep sweep{StartAngle, AngleStep};
    const int mostPoints = sweep.MostPoints();
    if (mostPoints == 0)
        return;
    const model::Ladder ladder = TrackedLadder();
    curveLadder_ = ladder;
    curveStepCount_ = StepCount;
    curveSweep_ = sweep;
    const bool descending = ladder.FreeLength() < 0;
    const TLineSeries::SweepRoom room = Series1->ReserveSweep(mostPoints, descending);
    std::vector<TLineSeries::SweepRoom::Survey> surveys(
        static_cast<size_t>((mostPoints + model::SweepChunkPoints - 1) / model::SweepChunkPoints));
    BusyCursor busy(Clock);
    const model::ChunkedOutcome outcome = model::RunInChunks(
        sweep, ladder, mostPoints, model::SweepCoresFor(mostPoints, SweepCores),
        [&room](int i, model::Point point) {
            room[i] = {ToDouble(point.x), ToDouble(point.y)};
        },
        [&room, &surveys](int first, int end) {
            surveys[static_cast<size_t>(first / model::SweepChunkPoints)] =
                room.Surveyed(first, end);
        },
        [&busy] { busy.Poll(); });
    Series1->AdoptSweep(outcome.stored, descending, surveys);
    if (outcome.lastHanded) {
        PointX = outcome.lastHanded->x;
        PointY = outcome.lastHanded->y;
    }
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    Fall->SetRun({ladder, StepCount, StepNumber, sweep, outcome.stored});
} catch (const model::Refused &refused) {
    throw ERefused(refused.Reason());
}

void TForm1::CurveTilts(const std::function<void(long double tilt)> &each) const
{
    // The series holds the sweep's first points: all of them, or those before an overflow.
    int index = 0;
    model::TiltsInAscendingX(
        curveLadder_, curveSweep_, Series1->Count(), [&](Extended tilt, double x) {
            if (x != Series1->XValue(index++))
                throw EError(QStringLiteral("The tilts do not match the curve"));
            each(tilt);
        });
}

TChartReadout TForm1::LadderAt(QPointF point) const
{
    const std::optional<Extended> tilt = curveLadder_.TiltAt({point.x(), point.y()});
    if (!tilt)
        return {};
    // Only drawn: a ladder too long for a double is left out by the chart, not reported.
    TChartReadout readout;
    readout.figure = ReadoutFigure(LadderFigureAt(curveLadder_, curveStepCount_, *tilt));
    readout.lines << QStringLiteral("наклон = ") + FloatToStr(TenDigits(model::RadToDeg(*tilt))) +
                         u'°';
    return readout;
}

void TForm1::CorrectRealSign(TEdit *edit)
{
    if (StrToFloat(edit->Text()) >= 0)
        return;
    edit->SetTextRethrowing(FloatToStr(-StrToFloat(edit->Text())));
}

void TForm1::Edit1Change(QObject *)
{
    CorrectRealSign(Edit1);
}

void TForm1::Edit3Change(QObject *)
{
    CorrectRealSign(Edit3);
}

void TForm1::Edit4Change(QObject *)
{
    CorrectRealSign(Edit4);
}

void TForm1::Edit2Change(QObject *)
{
    Edit2->SetTextRethrowing(IntToStr(std::abs(StepInteger(Edit2->Text()))));
}

void TForm1::Edit6Change(QObject *)
{
    const int32_t k = StepInteger(Edit6->Text());
    const int32_t n = StepInteger(Edit2->Text());
    if (k > n)
        Edit6->SetTextRethrowing(Edit2->Text());
    Edit6->SetTextRethrowing(IntToStr(std::abs(StepInteger(Edit6->Text()))));
}
