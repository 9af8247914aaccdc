// The ladder window: its controls laid out, its handlers handed on, the model's fields.
#include "app/Unit1.h"

#include "app/InputFields.h"
#include "platform/Colors.h"
#include "platform/FontFamilies.h"
#include "platform/Language.h"

#include <QShortcut>

TForm1 *Form1 = nullptr;

namespace {
// The least the chart gives up its room to on a small screen: its title and a few ticks.
const QSize SmallestChart(240, 180);
} // namespace

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    BuildLayout();
    DoCreate();
}

TForm1::~TForm1() = default;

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
    Bevel1 = Place<TBevel>("Bevel1", {8, 8, 193, 241});
    PlaceInputLabels(*this);
    Label7 = Place<TLabel>("Label7", {48, 24, 0, 0});
    Label7->SetCaption(QStringLiteral("Исходные данные"));
    Label7->setFont(Bold(formFont));
    Bevel2 = Place<TBevel>("Bevel2", {8, 336, 193, 97});
    PlaceInputFields(*this);

    Chart1 = Place<TChart>("Chart1", {207, 8, 458, 425});
    Chart1->SetColor(clSkyBlue);
    Chart1->SavedName = tr("траектория");
    Chart1->SetTitle(QStringLiteral("Траектория падения Зорбанова"),
                     Bold(PixelFont(QStringLiteral("Arial"), 12)), Qt::black);
    Series1 = new TLineSeries();
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->SetSeriesColor(Qt::red);
    Chart1->AddSeries(Series1);
    Fall = new FallView(Chart1);

    Button1 = Place<TButton>("Button1", {48, 368, 113, 41});
    Button1->SetCaption(QStringLiteral("Моделировать"));
    Button1->setFont(Bold(formFont));

    QWidget *previous = nullptr;
    for (const InputField *field : TypedFields()) {
        if (previous)
            setTabOrder(previous, this->*field->edit);
        previous = this->*field->edit;
    }
    setTabOrder(previous, Button1);
    // Made larger, the window gives the chart the room; Enter in a field simulates; F6 takes
    // the keyboard to the chart, whose player keys then work, outside the tab order.
    SetGrowing(Chart1, SmallestChart);
    SetDefaultButton(Button1);
    auto *toChart = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(toChart, &QShortcut::activated, Chart1, &TChart::TakeFocus);

    AddLanguageCommands(Chart1->Commands());
    RememberGeometryAs(QStringLiteral("geometry/main"));

    realFall_ = std::make_unique<RealFallController>(*this, *Chart1, *Fall);
    RealFallAction = realFall_->ShowAction;
    FallWindowAction = realFall_->WindowAction;
    sweep_ = std::make_unique<SweepController>(*Button1, *Chart1, *Series1, *Fall, *realFall_,
                                               SweepCores, Clock);

    // Handlers are wired once the stored texts are in, as a loaded window would be.
    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    Button1->OnClick = [this](QObject *sender) { Button1Click(sender); };
    for (const InputField *field : TypedFields()) {
        (this->*field->edit)->OnChange = [this, field](QObject *sender) {
            if (field->change)
                (this->*field->change)(sender);
            else
                CorrectInput(*this, *field);
        };
    }
    // A page's line under the chart: the run's parameters, and the real fall's conditions
    // where its path is shown.
    Chart1->PictureCaption = [this] {
        QStringList parts{Fall->RunText(), realFall_->ConditionsText()};
        parts.removeAll(QString());
        return parts.join(QStringLiteral("; "));
    };
}

void TForm1::FormCreate(QObject *)
{
    ReadParameters();
}

void TForm1::Button1Click(QObject *)
{
    sweep_->Click(
        TypedTexts(*this), [this] { ReadParameters(); }, [this] { Simulate(); });
}

void TForm1::ReadParameters()
{
    ReadInputs(*this);
    PointX = 0;
    PointY = 0;
    Chart1->Series(0)->Clear();
    sweep_->ReadIn(LadderLength, StartAngle, StepSpacing, StepCount, StepNumber);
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

void TForm1::Simulate()
{
    const SweepController::Outcome outcome = sweep_->Sweep(
        {StartAngle, AngleStep}, [this] { return TrackedLadder(); }, StepCount, StepNumber);
    if (outcome.last) {
        PointX = outcome.last->x;
        PointY = outcome.last->y;
    }
    if (outcome.error)
        std::rethrow_exception(outcome.error);
}

void TForm1::Edit1Change(QObject *)
{
    CorrectInput(*this, FieldOf(*this, Edit1));
}

void TForm1::Edit3Change(QObject *)
{
    CorrectInput(*this, FieldOf(*this, Edit3));
}

void TForm1::Edit4Change(QObject *)
{
    CorrectInput(*this, FieldOf(*this, Edit4));
}

void TForm1::Edit2Change(QObject *)
{
    CorrectInput(*this, FieldOf(*this, Edit2));
}

void TForm1::Edit6Change(QObject *)
{
    CorrectInput(*this, FieldOf(*this, Edit6));
}
