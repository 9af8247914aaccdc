// Loads the module of the outputs that need Qt Svg and Qt Print Support, once, when first asked.
#include "platform/chart/ChartOutput.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
QString &ModulePath()
{
    static QString path;
    return path;
}

// The entry of the module last loaded from ModulePath(), none until one has been.
ChartOutputEntry *&Entry()
{
    static ChartOutputEntry *entry = nullptr;
    return entry;
}
} // namespace

QString ChartOutputPath()
{
    if (ModulePath().isEmpty())
        return QCoreApplication::applicationDirPath() +
               QStringLiteral("/../lib/ladder/libladder_output.so");
    return ModulePath();
}

void SetChartOutputPath(const QString &path)
{
    ModulePath() = path;
    Entry() = nullptr;
}

const ChartOutput &LoadedChartOutput()
{
    if (!Entry()) {
        // A QLibrary leaves its library loaded when it goes: a module's code may be in use until
        // the program ends.
        QLibrary module(ChartOutputPath());
        Entry() = reinterpret_cast<ChartOutputEntry *>(module.resolve(ChartOutputEntryName));
        if (!Entry())
            throw EError(QCoreApplication::translate("ChartOutput", "SVG и печать недоступны: %1")
                             .arg(module.errorString()));
    }
    return *Entry()();
}
