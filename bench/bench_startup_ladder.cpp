// The program's main block with a probe for its first painted frame.
#include "FirstPaint.h"
#include "app/Unit1.h"
#include "platform/TApplication.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    FirstPaint probe(Application->MainForm());
    return Application->Run();
}
