// The main block: the application object, the main form, the message loop; with options that
// ask for files, the batch mode instead.
#include "app/BatchMode.h"
#include "app/Unit1.h"
#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/TApplication.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
    const bool batch = IsBatchMode(argc, argv);
    if (batch)
        PrepareBatchMode();
    TApplication application(argc, argv);
    Application->Initialize();
    // The window remembers; the batch mode does as its options say, whatever a window was told.
    Settings::Enable(!batch);
    // Russian unless asked otherwise, whatever the system's locale: the window is Russian.
    UseLanguage(
        LanguageAsked(argc, argv).value_or(RememberedLanguage().value_or(Language::Russian)));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Qt's own options are gone from argv by now.
    const std::optional<QStringList> arguments = ProgramArguments(argc, argv, err);
    if (!arguments)
        return 1;
    if (batch)
        return RunBatch(*arguments, out, err);
    Application->CreateForm(Form1);
    if (const std::optional<int> status = OpenWithOptions(*arguments, *Form1, err))
        return *status;
    return Application->Run();
}
