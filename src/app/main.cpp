#include "app/BatchMode.h"
#include "app/Unit1.h"
#include "platform/TApplication.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    const bool batch = IsBatchMode(argc, argv);
    if (batch)
        PrepareBatchMode();
    TApplication application(argc, argv);
    Application->Initialize();
    if (batch) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunBatch(QCoreApplication::arguments(), out, err);
    }
    Application->CreateForm(Form1);
    return Application->Run();
}
