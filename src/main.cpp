/*
 * Constructs the application object first, then creates Form1 and runs it.
 */
#include "Unit1.h"
#include "platform/TApplication.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return Application->Run();
}
