#include "app/FallWindow.h"

#include "app/ModelTexts.h"
#include "core/NumberText.h"
#include "platform/Colors.h"
#include "platform/FontFamilies.h"
#include "platform/TBevel.h"
#include "views/FallColors.h"

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace {
// The first and the second curve of a graph; the events are black dots on both.
const QColor &FirstCurveColor = RealFallColor;
const QColor &SecondCurveColor = SecondFallCurveColor;
const QColor &EventColor = FallEventColor;

constexpr int GraphWidth = 380;
constexpr int GraphHeight = 212;
constexpr int GraphsLeft = 216;
constexpr int Gap = 8;

// What the window's fields set: the user mends these there, told by the error box.
bool IsCondition(model::RefusalKind kind)
{
    using model::RefusalKind;
    switch (kind) {
    case RefusalKind::WallFrictionNotFinite:
    case RefusalKind::WallFrictionNegative:
    case RefusalKind::FloorFrictionNotFinite:
    case RefusalKind::FloorFrictionNegative:
    case RefusalKind::GravityNotFinite:
    case RefusalKind::GravityNotPositive:
        return true;
    default:
        return false;
    }
}

QRect Cell(int column, int row)
{
    return {GraphsLeft + column * (GraphWidth + Gap), Gap + row * (GraphHeight + Gap), GraphWidth,
            GraphHeight};
}

// Five significant digits: enough to read, few enough to fit a cell.
QString Figure(double value)
{
    return FloatToStrDigits(value, 5);
}

// A coordinate within a nanometre a metre of the ladder from zero is the wall or the floor
// itself; its rounding error would read as a position.
QString Position(double value, Extended length)
{
    return Figure(std::fabs(value) < 1e-9 * length ? 0 : value);
}

double Time(const FallSample &row)
{
    return row.t;
}

template <class Control> Control *Place(QWidget *form, const char *name, const QRect &geometry)
{
    auto *control = new Control(form);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

TLabel *FieldLabel(QWidget *form, const char *name, int top, const QString &caption)
{
    auto *label = Place<TLabel>(form, name, {16, top, 0, 0});
    label->SetCaption(caption);
    label->SetColor(clYellow);
    return label;
}

TEdit *FieldEdit(QWidget *form, const char *name, int top, TLabel *label, Extended value)
{
    auto *edit = Place<TEdit>(form, name, {128, top, 64, 21});
    edit->setText(FloatToStr(value));
    label->setBuddy(edit);
    edit->setAccessibleName(label->Caption());
    return edit;
}

// A label of several lines, broken at the panel's width.
TLabel *TextLabel(QWidget *form, const char *name, int top, int height)
{
    auto *label = Place<TLabel>(form, name, {12, top, 0, 0});
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedSize(192, height);
    return label;
}
} // namespace

Extended WindowSampleInterval(Extended length, Extended gravity)
{
    constexpr Extended Millisecond = 0.001L;
    const Extended timeScale = std::sqrt(length / gravity);
    if (!(timeScale > 0) || !std::isfinite(timeScale))
        return Millisecond;
    return std::clamp(Millisecond, timeScale / 10000, timeScale / 100);
}

TFallWindow::TFallWindow(QWidget *parent) : TForm(parent)
{
    BuildLayout();
}

void TFallWindow::BuildLayout()
{
    setObjectName(QStringLiteral("FallWindow"));
    setWindowFlag(Qt::Window);
    SetCaption(QStringLiteral("Падение во времени"));
    SetColor(clMoneyGreen);
    const QFont formFont = PixelFont(QStringLiteral("MS Sans Serif"), 11);
    setFont(formFont);
    SetOuterSize({990, 700});

    Place<TBevel>("ConditionsBevel", {8, 8, 200, 180});
    auto *heading = Place<TLabel>("ConditionsHeading", {16, 18, 0, 0});
    heading->setFont(Bold(formFont));
    heading->SetCaption(QStringLiteral("Трение и тяжесть"));
    WallFrictionLabel = FieldLabel(this, "WallFrictionLabel", 48, QStringLiteral("μ о стену"));
    FloorFrictionLabel = FieldLabel(this, "FloorFrictionLabel", 80, QStringLiteral("μ о пол"));
    GravityLabel = FieldLabel(this, "GravityLabel", 112, QStringLiteral("g, м/с²"));
    const FallConditions start;
    WallFrictionEdit =
        FieldEdit(this, "WallFrictionEdit", 44, WallFrictionLabel, start.wallFriction);
    FloorFrictionEdit =
        FieldEdit(this, "FloorFrictionEdit", 76, FloorFrictionLabel, start.floorFriction);
    GravityEdit = FieldEdit(this, "GravityEdit", 108, GravityLabel, start.gravity);
    CalculateButton = Place<TButton>("CalculateButton", {48, 144, 113, 30});
    CalculateButton->SetCaption(QStringLiteral("Рассчитать"));
    CalculateButton->setFont(Bold(formFont));
    FallLabel = TextLabel(this, "FallLabel", 200, 96);
    EndLabel = TextLabel(this, "EndLabel", 304, 96);
    EndLabel->setFont(Bold(formFont));

    graphs_.push_back(MakeGraph("TiltChart", Cell(0, 0), QStringLiteral("Наклон от вертикали, °"),
                                {[](const FallSample &row) { return row.tilt; }}));
    graphs_.push_back(MakeGraph("HeightChart", Cell(1, 0),
                                QStringLiteral("Высота верха (синяя), x низа (зелёная), м"),
                                {[](const FallSample &row) { return row.topY; },
                                 [](const FallSample &row) { return row.footX; }}));
    graphs_.push_back(MakeGraph("SpeedChart", Cell(0, 1),
                                QStringLiteral("Скорость верха (синяя), низа (зелёная), м/с"),
                                {[](const FallSample &row) { return row.topSpeed; },
                                 [](const FallSample &row) { return row.footSpeed; }}));
    graphs_.push_back(MakeGraph("ForceChart", Cell(1, 1),
                                QStringLiteral("Сила стены (синяя), пола (зелёная), в весах"),
                                {[](const FallSample &row) { return row.wallForce; },
                                 [](const FallSample &row) { return row.floorForce; }}));
    graphs_.push_back(MakeGraph("EnergyChart", Cell(0, 2),
                                QStringLiteral("Энергия (синяя), работа трения (зелёная)"),
                                {[](const FallSample &row) { return row.energy; },
                                 [](const FallSample &row) { return row.frictionWork; }}));
    TiltChart = graphs_[0].chart;
    HeightChart = graphs_[1].chart;
    SpeedChart = graphs_[2].chart;
    ForceChart = graphs_[3].chart;
    EnergyChart = graphs_[4].chart;

    const QRect tableCell = Cell(1, 2);
    auto *tableHeading = Place<TLabel>("EventTableHeading", {tableCell.topLeft(), QSize()});
    tableHeading->SetCaption(QStringLiteral("События; x, y и v — верха лестницы"));
    tableHeading->setFont(Bold(formFont));
    EventTable = Place<QTableWidget>("EventTable", tableCell.adjusted(0, 18, 0, 0));
    EventTable->setColumnCount(6);
    EventTable->setHorizontalHeaderLabels({QStringLiteral("Событие"), QStringLiteral("t, с"),
                                           QStringLiteral("θ, °"), QStringLiteral("x, м"),
                                           QStringLiteral("y, м"), QStringLiteral("v, м/с")});
    EventTable->verticalHeader()->hide();
    EventTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A pixel smaller than the form's, so that six columns fit the cell.
    EventTable->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 10));
    EventTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    EventTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    EventTable->verticalHeader()->setDefaultSectionSize(EventTable->fontMetrics().height() + 4);

    setTabOrder(WallFrictionEdit, FloorFrictionEdit);
    setTabOrder(FloorFrictionEdit, GravityEdit);
    setTabOrder(GravityEdit, CalculateButton);
    CalculateButton->OnClick = [this](QObject *sender) { CalculateButtonClick(sender); };
}

TFallWindow::Graph TFallWindow::MakeGraph(const char *name, const QRect &place,
                                          const QString &title,
                                          std::initializer_list<FallColumn> columns)
{
    auto *chart = Place<TChart>(name, place);
    chart->SetColor(clSkyBlue);
    chart->SavedName = tr("траектория");
    chart->SetTitle(title, Bold(PixelFont(QStringLiteral("Arial"), 12)), Qt::black);
    Graph graph{chart, {}, new TPointSeries()};
    for (FallColumn column : columns) {
        auto *series = new TLineSeries();
        series->SetSeriesColor(graph.curves.empty() ? FirstCurveColor : SecondCurveColor);
        chart->AddSeries(series);
        graph.curves.push_back({series, column});
    }
    graph.events->SetSeriesColor(EventColor);
    chart->AddSeries(graph.events);
    return graph;
}

void TFallWindow::CalculateButtonClick(QObject *)
{
    const FallConditions conditions = ReadConditions();
    try {
        Run(conditions);
    } catch (const ERefused &refused) {
        if (IsCondition(refused.Reason().kind))
            throw;
        // Good conditions for a fall the model cannot follow.
        conditions_ = conditions;
        Refuse(refused);
    }
}

void TFallWindow::Rerun()
{
    try {
        Run(conditions_);
    } catch (const ERefused &refused) {
        Refuse(refused);
    }
}

void TFallWindow::Refuse(const ERefused &refused)
{
    ShowRefusal(Parameters(conditions_), refused.Message());
    if (OnRefused)
        OnRefused(refusal_);
}

FallConditions TFallWindow::ReadConditions() const
{
    FallConditions conditions;
    conditions.wallFriction = StrToFloat(WallFrictionEdit->Text());
    conditions.floorFriction = StrToFloat(FloorFrictionEdit->Text());
    conditions.gravity = StrToFloat(GravityEdit->Text());
    return conditions;
}

FallParameters TFallWindow::Parameters(const FallConditions &conditions) const
{
    const FallLadder ladder = OnLadder ? OnLadder() : FallLadder{};
    FallParameters parameters;
    parameters.length = ladder.length;
    parameters.startTilt = ladder.startTilt;
    parameters.stepDistance = ladder.stepDistance;
    parameters.wallFriction = conditions.wallFriction;
    parameters.floorFriction = conditions.floorFriction;
    parameters.gravity = conditions.gravity;
    parameters.sampleInterval = WindowSampleInterval(ladder.length, conditions.gravity);
    return parameters;
}

void TFallWindow::Run(const FallConditions &conditions)
{
    const FallParameters parameters = Parameters(conditions);
    // Everything that can fail comes before the first change to the window.
    FallResult fall = InWords([&] { return SimulateFall(parameters); });
    std::vector<FallSample> rows = FallRows(fall);
    conditions_ = conditions;
    fall_ = std::move(fall);
    rows_ = std::move(rows);
    refusal_.clear();
    Show(parameters);
    if (OnFall)
        OnFall(*fall_, rows_);
}

void TFallWindow::ShowLadder(const FallParameters &parameters)
{
    FallLabel->setText(
        QStringLiteral("L = %1 м, θ₀ = %2°, ступенька в %3 м от низа; μ о стену "
                       "%4, μ о пол %5, g = %6 м/с²")
            .arg(FloatToStr(parameters.length), FloatToStr(parameters.startTilt),
                 FloatToStr(parameters.stepDistance), FloatToStr(parameters.wallFriction),
                 FloatToStr(parameters.floorFriction), FloatToStr(parameters.gravity)));
}

void TFallWindow::Show(const FallParameters &parameters)
{
    const FallResult &fall = *fall_;
    ShowLadder(parameters);
    EndLabel->setText(ModelTexts::End(fall) + QLatin1Char('.'));
    for (const Graph &graph : graphs_) {
        graph.events->Clear();
        for (const Curve &curve : graph.curves) {
            curve.series->Clear();
            PlotRows(*curve.series, rows_, Time, curve.column);
            PlotEvents(*graph.events, fall, rows_, Time, curve.column);
        }
    }
    ShowEvents(fall, parameters.length);
}

void TFallWindow::ShowRefusal(const FallParameters &parameters, const QString &reason)
{
    fall_.reset();
    rows_.clear();
    refusal_ = reason;
    ShowLadder(parameters);
    EndLabel->setText(tr("Падение не рассчитано: %1.").arg(reason));
    for (const Graph &graph : graphs_) {
        graph.events->Clear();
        for (const Curve &curve : graph.curves)
            curve.series->Clear();
    }
    EventTable->setRowCount(0);
}

void TFallWindow::ShowEvents(const FallResult &fall, Extended length)
{
    const std::vector<FallEvent> &events = fall.Events();
    EventTable->setRowCount(static_cast<int>(events.size()));
    for (int row = 0; row < EventTable->rowCount(); ++row) {
        const FallEvent &event = events[row];
        const QString cells[] = {ModelTexts::Event(event.kind),
                                 Figure(event.t),
                                 Figure(event.tilt),
                                 Position(event.topX, length),
                                 Position(event.topY, length),
                                 Figure(event.topSpeed)};
        for (int column = 0; column < 6; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            EventTable->setItem(row, column, item);
        }
    }
}
