// The window «Падение во времени»: the conditions' panel, the five time graphs, the events'
// table and the person's climb, filled from a real fall's samples.
#include "app/FallWindow.h"

#include "app/ModelTexts.h"
#include "app/RememberedConditions.h"
#include "core/NumberText.h"
#include "platform/Colors.h"
#include "platform/FontFamilies.h"
#include "platform/TBevel.h"
#include "views/FallColors.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The first and the second curve of a graph; the events are black dots on both.
const QColor &FirstCurveColor = RealFallColor;
const QColor &SecondCurveColor = SecondFallCurveColor;
const QColor &EventColor = FallEventColor;

// The window's size at 1×, which a smaller screen's available area bounds.
const QSize OuterSize(990, 700);
// The 200-pixel bevel of the fields with 8 pixels on either side. The text labels and the scroll
// area take this width too.
constexpr int PanelWidth = 216;
constexpr int Gap = 8;
// The least a graph keeps when the window is made small: its axes and a few ticks.
const QSize SmallestGraph(150, 110);
constexpr int GraphMargin = 6;
// The event, the top's time, tilt, place and speed, then the person's place and speed.
constexpr int EventColumns = 9;

// What the window's fields set: the user mends these there, told by the error box.
bool IsCondition(model::RefusalKind kind)
{
    using model::RefusalKind;
    // CalculateButtonClick rethrows the kinds listed here and shows any other in the window. A new
    // kind that a field can cause must be added to the list, or the default will treat it as a
    // fall the model cannot follow.
    switch (kind) {
    case RefusalKind::WallFrictionNotFinite:
    case RefusalKind::WallFrictionNegative:
    case RefusalKind::FloorFrictionNotFinite:
    case RefusalKind::FloorFrictionNegative:
    case RefusalKind::GravityNotFinite:
    case RefusalKind::GravityNotPositive:
    case RefusalKind::WallStaticFrictionNotFinite:
    case RefusalKind::WallStaticBelowKinetic:
    case RefusalKind::FloorStaticFrictionNotFinite:
    case RefusalKind::FloorStaticBelowKinetic:
    case RefusalKind::LadderMassNotFinite:
    case RefusalKind::LadderMassNotPositive:
    case RefusalKind::PersonMassNotFinite:
    case RefusalKind::PersonMassNegative:
        return true;
    default:
        return false;
    }
}

// Five significant digits: enough to read, few enough to fit a cell.
QString Figure(double value)
{
    return FloatToStrDigits(value, 5);
}

// The x column of every time graph, a plain function so that it fits the FallColumn pointer.
double Time(const FallSample &row)
{
    return row.t;
}

// A control of the form's panel, named, at its place there.
template <class Control> Control *PlaceIn(QWidget *panel, const char *name, const QRect &geometry)
{
    // The panel is the control's parent and so its owner: Qt deletes it with the panel, and
    // callers keep plain pointers.
    auto *control = new Control(panel);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

TLabel *FieldLabel(QWidget *form, const char *name, int top, const QString &caption)
{
    auto *label = PlaceIn<TLabel>(form, name, {14, top, 0, 0});
    label->SetCaption(caption);
    label->SetColor(clYellow);
    return label;
}

TEdit *FieldEdit(QWidget *form, const char *name, int top, TLabel *label, Extended value)
{
    // The field ends at 130 + 62 = 192, inside the bevel's right edge at 208. The label must have
    // its caption by now, because the accessible name is copied from it once.
    auto *edit = PlaceIn<TEdit>(form, name, {130, top, 62, 21});
    edit->setText(FloatToStr(value));
    label->setBuddy(edit);
    edit->setAccessibleName(label->Caption());
    return edit;
}

// A friction field, in the column of its kind and the row of its contact.
TEdit *FrictionEdit(QWidget *form, const char *name, int left, int top, const QString &accessible)
{
    // The column at 66 gets 56 pixels and ends at 122, which leaves 8 before the next one at 130.
    // That one has the 62 pixels of the single fields below it.
    auto *edit = PlaceIn<TEdit>(form, name, {left, top, left < 100 ? 56 : 62, 21});
    edit->setAccessibleName(accessible);
    return edit;
}

// An empty static field: the kinetic coefficient.
std::optional<Extended> StaticFriction(const TEdit &edit)
{
    // Spaces alone count as empty. A typed 0 does not: it is a static coefficient of zero, not a
    // request to use the kinetic one.
    if (edit.Text().trimmed().isEmpty())
        return std::nullopt;
    return StrToFloat(edit.Text());
}

// A label of several lines, broken at the panel's width.
TLabel *TextLabel(QWidget *panel, const char *name)
{
    auto *label = new TLabel(panel);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(12, 0, 12, 0);
    label->setFixedWidth(PanelWidth);
    return label;
}

// The panel in an area of its own that scrolls where the window is too low for it, so that
// the graphs keep the window's height; it widens by its scroll bar while that shows.
QScrollArea *PanelScroller(QWidget *panel)
{
    auto *scroller = new QScrollArea(panel->parentWidget());
    scroller->setObjectName(QStringLiteral("ConditionsScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    // setWidget makes the area the panel's owner and turns the panel's background filling on, so
    // the filling is switched off only after this call. Done earlier, it would be undone here, and
    // the form's colour would not show through.
    scroller->setWidget(panel);
    scroller->viewport()->setAutoFillBackground(false);
    panel->setAutoFillBackground(false);
    scroller->setFixedWidth(PanelWidth);
    QScrollBar *bar = scroller->verticalScrollBar();
    // The range's upper end is above zero just when the panel is taller than the area. With a bar
    // 15 pixels wide the area then grows from 216 to 231, so the fields are not covered, and it
    // shrinks back when the bar goes.
    QObject::connect(bar, &QScrollBar::rangeChanged, scroller, [scroller, bar](int, int most) {
        scroller->setFixedWidth(PanelWidth + (most > 0 ? bar->sizeHint().width() : 0));
    });
    return scroller;
}

QTableWidgetItem *Cell(const QString &text, const QString &whole, bool number)
{
    // The new item has no owner until the caller hands it to the table with setItem. The tooltip
    // carries the whole text behind a shortened figure.
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(whole);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

Extended WindowSampleInterval(Extended length, Extended gravity)
{
    // One millisecond, held between a ten-thousandth and a hundredth of the time √(L/g), so that
    // short and long falls both get a sensible number of samples. For L = 5 and g = 9.8 the time
    // is about 0.714 s, the bounds are 0.0000714 and 0.00714 s, and the millisecond stands. For L
    // = 0.05 the time is 0.0714 s, and the interval drops to 0.000714 s.
    constexpr Extended Millisecond = 0.001L;
    const Extended timeScale = std::sqrt(length / gravity);
    // The negated comparison also catches NaN, which a ratio below zero gives; a zero gravity
    // under a positive length gives infinity. Clamping with such bounds would be meaningless, so
    // the plain millisecond is returned and the bad value itself is left for SimulateFall to
    // judge.
    if (!(timeScale > 0) || !std::isfinite(timeScale))
        return Millisecond;
    return std::clamp(Millisecond, timeScale / 10000, timeScale / 100);
}

TFallWindow::TFallWindow(QWidget *parent) : TForm(parent)
{
    BuildLayout();
}

// Called once, by the constructor. The order matters inside: labels come before the fields that
// become their buddies, the kinetic fields are filled before the static ones copy their texts, and
// the graphs exist before the grid takes them.
void TFallWindow::BuildLayout()
{
    setObjectName(QStringLiteral("FallWindow"));
    setWindowFlag(Qt::Window);
    RememberGeometryAs(QStringLiteral("geometry/fall"));
    SetCaption(tr("Падение во времени"));
    SetColor(clMoneyGreen);
    const QFont formFont = PixelFont(QStringLiteral("MS Sans Serif"), 11);
    setFont(formFont);

    // The fields keep their places in a panel on the left; the graphs and the table share the
    // rest of the window, whatever its size.
    auto *panel = new QWidget(Client());
    panel->setObjectName(QStringLiteral("ConditionsPanel"));
    auto *fields = new QWidget(panel);
    // The children sit at fixed pixel places, outside any layout, so the size must be fixed too: 8
    // + 252 + 8 = 268 holds the bevel and its margins.
    fields->setFixedSize(PanelWidth, 268);
    PlaceIn<TBevel>(fields, "ConditionsBevel", {8, 8, 200, 252});
    auto *heading = PlaceIn<TLabel>(fields, "ConditionsHeading", {16, 18, 0, 0});
    heading->setFont(Bold(formFont));
    heading->SetCaption(tr("Трение, тяжесть, массы"));
    StaticFrictionLabel = FieldLabel(fields, "StaticFrictionLabel", 40, tr("μ покоя"));
    // FieldLabel puts every label at the left edge, 14. The two column headings are then moved
    // over their columns of fields.
    StaticFrictionLabel->move(66, 40);
    KineticFrictionLabel = FieldLabel(fields, "KineticFrictionLabel", 40, tr("μ скольжения"));
    KineticFrictionLabel->move(126, 40);
    WallFrictionLabel = FieldLabel(fields, "WallFrictionLabel", 62, tr("о стену"));
    FloorFrictionLabel = FieldLabel(fields, "FloorFrictionLabel", 90, tr("о пол"));
    GravityLabel = FieldLabel(fields, "GravityLabel", 122, tr("g, м/с²"));
    LadderMassLabel = FieldLabel(fields, "LadderMassLabel", 150, tr("Масса лестницы, кг"));
    PersonMassLabel = FieldLabel(fields, "PersonMassLabel", 178, tr("Масса человека, кг"));
    // The fields start from the remembered conditions, and conditions_ takes the same values, so
    // Rerun can work before the button is ever clicked.
    const FallConditions start = RememberedConditions();
    conditions_ = start;
    WallStaticFrictionEdit =
        FrictionEdit(fields, "WallStaticFrictionEdit", 66, 58, tr("μ покоя о стену"));
    WallFrictionEdit =
        FrictionEdit(fields, "WallFrictionEdit", 130, 58, tr("μ скольжения о стену"));
    WallFrictionEdit->setText(FloatToStr(start.wallFriction));
    WallFrictionLabel->setBuddy(WallStaticFrictionEdit);
    FloorStaticFrictionEdit =
        FrictionEdit(fields, "FloorStaticFrictionEdit", 66, 86, tr("μ покоя о пол"));
    FloorFrictionEdit =
        FrictionEdit(fields, "FloorFrictionEdit", 130, 86, tr("μ скольжения о пол"));
    FloorFrictionEdit->setText(FloatToStr(start.floorFriction));
    FloorFrictionLabel->setBuddy(FloorStaticFrictionEdit);
    // An empty static field shows in grey the kinetic coefficient it stands for.
    for (const auto &pair : {std::pair(WallStaticFrictionEdit, WallFrictionEdit),
                             std::pair(FloorStaticFrictionEdit, FloorFrictionEdit)}) {
        // The pointers are copied out of the pair so that the handler below can capture them by
        // value; the pair itself ends with the loop. The first placeholder is set by hand, since
        // the kinetic text was put in before the handler existed.
        TEdit *still = pair.first, *sliding = pair.second;
        still->setToolTip(tr("Пусто: как коэффициент скольжения"));
        still->setPlaceholderText(sliding->Text());
        sliding->OnChange = [still, sliding](QObject *) {
            still->setPlaceholderText(sliding->Text());
        };
    }
    // An absent static coefficient leaves its field empty, and StaticFriction reads that back as
    // absent, so the distinction survives a round trip through the window.
    if (start.wallStaticFriction)
        WallStaticFrictionEdit->setText(FloatToStr(*start.wallStaticFriction));
    if (start.floorStaticFriction)
        FloorStaticFrictionEdit->setText(FloatToStr(*start.floorStaticFriction));
    GravityEdit = FieldEdit(fields, "GravityEdit", 118, GravityLabel, start.gravity);
    LadderMassEdit = FieldEdit(fields, "LadderMassEdit", 146, LadderMassLabel, start.ladderMass);
    PersonMassEdit = FieldEdit(fields, "PersonMassEdit", 174, PersonMassLabel, start.personMass);
    CalculateButton = PlaceIn<TButton>(fields, "CalculateButton", {48, 216, 113, 30});
    CalculateButton->SetCaption(tr("Рассчитать"));
    CalculateButton->setFont(Bold(formFont));
    FallLabel = TextLabel(panel, "FallLabel");
    EndLabel = TextLabel(panel, "EndLabel");
    EndLabel->setFont(Bold(formFont));
    ClimbLabel = TextLabel(panel, "ClimbLabel");
    // This comes before the column is filled, because ClimbChart is added to it below.
    BuildClimbChart(panel, PanelWidth - Gap, GraphMargin);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, Gap);
    panelColumn->setSpacing(Gap);
    panelColumn->addWidget(fields);
    panelColumn->addWidget(FallLabel);
    panelColumn->addWidget(EndLabel);
    panelColumn->addWidget(ClimbLabel);
    panelColumn->addWidget(ClimbChart, 0, Qt::AlignHCenter);
    // The stretch takes the spare height, which keeps the fields and texts together at the top.
    panelColumn->addStretch();

    // The column readers capture nothing, which is what lets them convert to FallColumn pointers.
    // Where a graph has two, their order must follow the title, because MakeGraph colours them by
    // position.
    graphs_.push_back(MakeGraph("TiltChart", tr("Наклон от вертикали"), tr("θ, °"),
                                {[](const FallSample &row) { return row.tilt; }}));
    graphs_.push_back(MakeGraph("HeightChart", tr("Высота верха (синяя), x низа (зелёная)"),
                                tr("м"),
                                {[](const FallSample &row) { return row.topY; },
                                 [](const FallSample &row) { return row.footX; }}));
    graphs_.push_back(MakeGraph("SpeedChart", tr("Скорость верха (синяя), низа (зелёная)"),
                                tr("м/с"),
                                {[](const FallSample &row) { return row.topSpeed; },
                                 [](const FallSample &row) { return row.footSpeed; }}));
    graphs_.push_back(MakeGraph("ForceChart", tr("Сила стены (синяя), пола (зелёная)"),
                                tr("в весах"),
                                {[](const FallSample &row) { return row.wallForce; },
                                 [](const FallSample &row) { return row.floorForce; }}));
    graphs_.push_back(MakeGraph("EnergyChart", tr("Энергия (синяя), трение (зелёная)"),
                                tr("доли E₀"),
                                {[](const FallSample &row) { return row.energy; },
                                 [](const FallSample &row) { return row.frictionWork; }}));
    // These members are taken by index, so inserting or reordering the graphs above means
    // renumbering here as well. The same order decides each graph's cell in the grid.
    TiltChart = graphs_[0].chart;
    HeightChart = graphs_[1].chart;
    SpeedChart = graphs_[2].chart;
    ForceChart = graphs_[3].chart;
    EnergyChart = graphs_[4].chart;

    auto *tableHeading = Place<TLabel>("EventTableHeading", {});
    tableHeading->SetCaption(tr("События; x, y и v — верха лестницы"));
    tableHeading->setFont(Bold(formFont));
    EventTable = Place<QTableWidget>("EventTable", {});
    EventTable->setMinimumSize(SmallestGraph);
    EventTable->setColumnCount(EventColumns);
    EventTable->setHorizontalHeaderLabels({tr("Событие"), tr("t, с"), tr("θ, °"), tr("x, м"),
                                           tr("y, м"), tr("v, м/с"), tr("x чел., м"),
                                           tr("y чел., м"), tr("v чел., м/с")});
    EventTable->verticalHeader()->hide();
    EventTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A pixel smaller than the form's, so that the columns fit the cell.
    EventTable->setFont(PixelFont(QStringLiteral("MS Sans Serif"), 10));
    // Every column as wide as its widest text, none cut short: a narrow window scrolls the table.
    EventTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    EventTable->horizontalHeader()->setStretchLastSection(true);
    EventTable->setTextElideMode(Qt::ElideNone);
    // The row height is measured from the table's own smaller font, so it has to come after that
    // font is set.
    EventTable->verticalHeader()->setDefaultSectionSize(EventTable->fontMetrics().height() + 4);

    auto *tableColumn = new QVBoxLayout();
    tableColumn->setSpacing(4);
    tableColumn->addWidget(tableHeading);
    tableColumn->addWidget(EventTable, 1);
    auto *grid = new QGridLayout();
    grid->setSpacing(Gap);
    // Equal shares, whatever each would rather have.
    for (int i = 0; i < 3; ++i)
        grid->setRowStretch(i, 1);
    for (int i = 0; i < 2; ++i)
        grid->setColumnStretch(i, 1);
    // With the size hints ignored, here and in MakeGraph, only the equal stretches and the minimum
    // sizes decide the cells. Otherwise a table with more text could take room from the graphs.
    EventTable->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Five graphs fill two columns row by row: index 3 goes to row 1, column 1, and index 4 to row
    // 2, column 0. That leaves row 2, column 1 for the table, so a sixth graph would need another
    // place.
    for (std::size_t i = 0; i < graphs_.size(); ++i)
        grid->addWidget(graphs_[i].chart, int(i) / 2, int(i) % 2);
    grid->addLayout(tableColumn, 2, 1);
    auto *window = new QHBoxLayout(Client());
    window->setContentsMargins(0, 0, Gap, 0);
    window->setSpacing(0);
    window->addWidget(PanelScroller(panel));
    auto *graphsColumn = new QVBoxLayout();
    graphsColumn->setContentsMargins(0, Gap, 0, Gap);
    graphsColumn->addLayout(grid);
    window->addLayout(graphsColumn, 1);
    SetOuterSize(OuterSize);

    // Focus goes along each friction row, static before kinetic, then down the single fields to
    // the button. The calls form a chain, so a new field has to be linked to both of its
    // neighbours.
    setTabOrder(WallStaticFrictionEdit, WallFrictionEdit);
    setTabOrder(WallFrictionEdit, FloorStaticFrictionEdit);
    setTabOrder(FloorStaticFrictionEdit, FloorFrictionEdit);
    setTabOrder(FloorFrictionEdit, GravityEdit);
    setTabOrder(GravityEdit, LadderMassEdit);
    setTabOrder(LadderMassEdit, PersonMassEdit);
    setTabOrder(PersonMassEdit, CalculateButton);
    CalculateButton->OnClick = [this](QObject *sender) { CalculateButtonClick(sender); };
    SetDefaultButton(CalculateButton);
}

TFallWindow::Graph TFallWindow::MakeGraph(const char *name, const QString &title,
                                          const QString &unit,
                                          std::initializer_list<FallColumn> columns)
{
    // Each graph gets one line for each column and a single events series shared by them. The
    // picture's caption is a function, not a stored text, so it reads FallLabel when asked and
    // follows later runs.
    auto *chart = Place<TChart>(name, {});
    chart->setMinimumSize(SmallestGraph);
    chart->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    chart->SetColor(clSkyBlue);
    chart->SavedName = tr("траектория");
    chart->SetTitle(title, Bold(PixelFont(QStringLiteral("Arial"), 12)), Qt::black);
    // A page of a graph says which fall it is, as the window's line does.
    chart->PictureCaption = [this] { return FallLabel->Caption(); };
    chart->SetAxisTitles(tr("t, с"), unit);
    // Small graphs keep their room for the plot.
    chart->SetMargins(GraphMargin);
    // The events series is made here but added to the chart after the curves.
    Graph graph{chart, {}, new TPointSeries()};
    for (FallColumn column : columns) {
        auto *series = new TLineSeries();
        // The list of curves is empty only for the first column. Every later one gets the second
        // colour, so a third curve would look like the second.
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
    // Reading stays outside the try: an exception over a field's text goes straight to the caller,
    // with the shown fall, conditions_ and the remembered conditions as they were.
    const FallConditions conditions = ReadConditions();
    try {
        Run(conditions);
    } catch (const ERefused &refused) {
        // A refusal the fields can mend goes on to the caller. Run changes nothing before the
        // simulation succeeds, so the previous fall stays on display, and the refused conditions
        // are neither kept nor remembered.
        if (IsCondition(refused.Reason().kind))
            throw;
        // Good conditions for a fall the model cannot follow.
        conditions_ = conditions;
        // Refuse builds its parameters from conditions_, so the assignment has to come first, or
        // the window would describe the previous conditions beside the new reason.
        Refuse(refused);
    }
    // Reached after a fall and also after a refusal shown in the window, but not after a rethrow.
    RememberConditions(conditions);
}

void TFallWindow::Rerun()
{
    // Works from the conditions last accepted, not from the fields, so a half-typed number does
    // not matter here. Unlike the button's click, it shows every refusal in the window, even one
    // about a condition.
    try {
        Run(conditions_);
    } catch (const ERefused &refused) {
        Refuse(refused);
    }
}

void TFallWindow::RerunIfStale()
{
    // The ladder is asked for afresh, so a change in it is noticed even when the conditions are
    // the same.
    const FallParameters now = Parameters(conditions_);
    const auto same = [](const FallParameters &a, const FallParameters &b) {
        // Exact equality is enough, because unchanged inputs give the same values again. The
        // static coefficients compare as optionals: an empty one differs from a typed 0.3 even
        // when the kinetic one is 0.3, and the fall is then run again. A field added to
        // FallParameters must be added here too, or a change in it would leave an old fall on
        // display.
        return a.length == b.length && a.startTilt == b.startTilt &&
               a.wallFriction == b.wallFriction && a.floorFriction == b.floorFriction &&
               a.gravity == b.gravity && a.stepDistance == b.stepDistance &&
               a.sampleInterval == b.sampleInterval &&
               a.wallStaticFriction == b.wallStaticFriction &&
               a.floorStaticFriction == b.floorStaticFriction && a.ladderMass == b.ladderMass &&
               a.personMass == b.personMass;
    };
    // shownFor_ is empty until something has been shown. A refusal fills it too, so a fall the
    // model refuses is not tried again until its parameters change.
    if (!shownFor_ || !same(*shownFor_, now))
        Rerun();
}

void TFallWindow::Refuse(const ERefused &refused)
{
    // ShowRefusal stores the text in refusal_, which the handler is then given, so the window is
    // already up to date when the handler runs.
    ShowRefusal(Parameters(conditions_), refused.Message());
    if (OnRefused)
        OnRefused(refusal_);
}

FallConditions TFallWindow::ReadConditions() const
{
    // The fields are read into a local value, so a failure halfway leaves no partly changed
    // conditions behind. With several bad texts, the first in this order is the one reported.
    FallConditions conditions;
    conditions.wallFriction = StrToFloat(WallFrictionEdit->Text());
    conditions.floorFriction = StrToFloat(FloorFrictionEdit->Text());
    conditions.gravity = StrToFloat(GravityEdit->Text());
    conditions.wallStaticFriction = StaticFriction(*WallStaticFrictionEdit);
    conditions.floorStaticFriction = StaticFriction(*FloorStaticFrictionEdit);
    conditions.ladderMass = StrToFloat(LadderMassEdit->Text());
    conditions.personMass = StrToFloat(PersonMassEdit->Text());
    return conditions;
}

FallParameters TFallWindow::Parameters(const FallConditions &conditions) const
{
    // Without a handler the default FallLadder stands in, so the function can be called before
    // OnLadder is set.
    const FallLadder ladder = OnLadder ? OnLadder() : FallLadder{};
    FallParameters parameters;
    parameters.length = ladder.length;
    parameters.startTilt = ladder.startTilt;
    parameters.stepDistance = ladder.stepDistance;
    parameters.wallFriction = conditions.wallFriction;
    parameters.floorFriction = conditions.floorFriction;
    parameters.gravity = conditions.gravity;
    parameters.wallStaticFriction = conditions.wallStaticFriction;
    parameters.floorStaticFriction = conditions.floorStaticFriction;
    parameters.ladderMass = conditions.ladderMass;
    parameters.personMass = conditions.personMass;
    // The interval follows both the ladder's length and these conditions' gravity, so changing
    // either can change the sampling as well as the motion.
    parameters.sampleInterval = WindowSampleInterval(ladder.length, conditions.gravity);
    return parameters;
}

void TFallWindow::Run(const FallConditions &conditions)
{
    // One set of parameters serves the simulation, the texts and shownFor_, so what is displayed
    // cannot differ from what was computed.
    const FallParameters parameters = Parameters(conditions);
    // Everything that can fail comes before the first change to the window.
    FallResult fall = InWords([&] { return SimulateFall(parameters); });
    // The rows are read while the result is still local, and their indices match the event.sample
    // values that PlotEvents uses. fall_ and rows_ must therefore be replaced together.
    std::vector<FallSample> rows = FallRows(fall);
    conditions_ = conditions;
    fall_ = std::move(fall);
    rows_ = std::move(rows);
    refusal_.clear();
    // Show reads fall_ and rows_ rather than taking them as arguments, so both must be in place by
    // now.
    Show(parameters);
    // The handler runs last and gets the members themselves, not copies. The next run or refusal
    // replaces their contents, so a handler that needs them longer has to copy them.
    if (OnFall)
        OnFall(*fall_, rows_);
}

void TFallWindow::ShowLadder(const FallParameters &parameters)
{
    // The arg overload that fills many markers at once takes at most nine strings, so the tenth
    // value needs a second call, which finds only %10 left. The static coefficients come from
    // functions of the parameters, not from the optional fields, so a number can be printed even
    // where the field is empty.
    FallLabel->setText(
        tr("L = %1 м, θ₀ = %2°, ступенька в %3 м от низа; μ о стену %4, μ о пол %5, g = %6 "
           "м/с²; μ покоя о стену %7, о пол %8; m = %9 кг, M = %10 кг")
            .arg(FloatToStr(parameters.length), FloatToStr(parameters.startTilt),
                 FloatToStr(parameters.stepDistance), FloatToStr(parameters.wallFriction),
                 FloatToStr(parameters.floorFriction), FloatToStr(parameters.gravity),
                 FloatToStr(WallStaticFriction(parameters)),
                 FloatToStr(FloorStaticFriction(parameters)), FloatToStr(parameters.ladderMass))
            .arg(FloatToStr(parameters.personMass)));
}

void TFallWindow::Show(const FallParameters &parameters)
{
    // fall_ must hold a result here; Run sets it just before the call.
    const FallResult &fall = *fall_;
    shownFor_ = parameters;
    ShowLadder(parameters);
    // The climb is drawn from the parameters alone, which is why ShowRefusal can draw it as well,
    // without a fall.
    ShowClimb(parameters);
    EndLabel->setText(ModelTexts::End(fall) + QLatin1Char('.'));
    // The events series is cleared once for the graph, before the loop over its curves, since each
    // curve adds its own dots to it. Four events on a graph of two curves give eight dots;
    // clearing it inside the inner loop would leave only the second curve's four.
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
    // The old fall and its rows go together, so nothing can read the previous result under the new
    // refusal.
    fall_.reset();
    rows_.clear();
    refusal_ = reason;
    // Noting the refused parameters keeps RerunIfStale from repeating the same attempt.
    shownFor_ = parameters;
    ShowLadder(parameters);
    ShowClimb(parameters);
    EndLabel->setText(tr("Падение не рассчитано: %1.").arg(reason));
    for (const Graph &graph : graphs_) {
        graph.events->Clear();
        for (const Curve &curve : graph.curves)
            curve.series->Clear();
    }
    // Removing the rows also deletes their items, which the table owns.
    EventTable->setRowCount(0);
}

void TFallWindow::ShowEvents(const FallResult &fall, Extended length)
{
    const std::vector<FallEvent> &events = fall.Events();
    // The rows must exist first, because QTableWidget ignores an item set outside its range. On a
    // later run setItem deletes the item it replaces, so the cells need no clearing.
    EventTable->setRowCount(static_cast<int>(events.size()));
    for (int row = 0; row < EventTable->rowCount(); ++row) {
        const FallEvent &event = events[row];
        // A coordinate within a nanometre a metre of the ladder from zero is the wall or the
        // floor itself; its rounding error would read as a position.
        const auto position = [length](double value) {
            // For a ladder of 5 m the limit is 5e-9 m: 3e-9 becomes 0, while 1e-8 stays as it is.
            // This also removes the minus sign of a tiny negative remainder. Only the four
            // coordinates pass through here; times, tilts and speeds are shown as computed.
            return std::fabs(value) < 1e-9 * length ? 0 : value;
        };
        // The order is that of the header labels after the first, and the eight values match
        // EventColumns less the name's column. A new column needs a label, a value here and a
        // higher EventColumns.
        const double values[] = {event.t,
                                 event.tilt,
                                 position(event.topX),
                                 position(event.topY),
                                 event.topSpeed,
                                 position(event.stepX),
                                 position(event.stepY),
                                 event.stepSpeed};
        // The name for the reader comes from ModelTexts; FallEventName gives the fixed names that
        // belong to the CSV format.
        const QString name = ModelTexts::Event(event.kind);
        EventTable->setItem(row, 0, Cell(name, name, false));
        for (int column = 1; column < EventColumns; ++column) {
            // Column 0 holds the name, so the numbers are shifted by one: column 1 shows
            // values[0], the time, and column 8 shows values[7], the person's speed. The cell has
            // five digits and its tooltip the full number, both after the rounding to zero.
            const double value = values[column - 1];
            EventTable->setItem(row, column, Cell(Figure(value), FloatToStr(value), true));
        }
    }
}
