#pragma once

// The outputs that need Qt Svg and Qt Print Support, in a module of their own that is loaded when
// first asked for: linked into the program, the two libraries were loaded and relocated at every
// start-up, which showed no SVG and printed nothing.

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QWidget;

// What the module does; it knows nothing of charts: the caller paints.
class ChartOutput
{
public:
    using Paint = std::function<void(QPainter &painter)>;
    using PrintPages = std::function<void(QPagedPaintDevice &printer)>;

    virtual ~ChartOutput() = default;

    // An SVG picture of `size` pixels at `dotsPerInch`, titled, drawn by `paint` into `device`.
    virtual void WriteSvg(QIODevice &device, QSize size, int dotsPerInch, const QString &title,
                          const Paint &paint) const = 0;
    // The print dialog over `parent`, with a tab `pageTitle` whose box is `screenLook`'s text and
    // state and sets it; `print` prints once the dialog is accepted.
    virtual void Print(QWidget *parent, QAction &screenLook, const QString &pageTitle,
                       const PrintPages &print) const = 0;
    // The print preview over `parent` at `geometry`, the whole page in view, drawn by `print`.
    virtual void Preview(QWidget *parent, const QRect &geometry, const PrintPages &print) const = 0;
};

// The module's entry point, by the name the loader looks up.
using ChartOutputEntry = const ChartOutput *();
inline constexpr char ChartOutputEntryName[] = "LadderChartOutput";

// The module, loaded on the first call from beside the program (`../lib/ladder` from its
// folder); throws EError saying why when it cannot be loaded.
const ChartOutput &LoadedChartOutput();

// Where the module is looked for; tests point it elsewhere.
QString ChartOutputPath();
void SetChartOutputPath(const QString &path);
