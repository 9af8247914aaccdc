#pragma once

#include <QStringList>

class QTextStream;

// The program without a window: options take the texts of the five input fields and name the
// files to write; the window's own form reads them in and sweeps, exactly as typing the texts
// and clicking «Моделировать» does. Numbers take a decimal point whatever the locale.

// Whether the program was started with options: any argument at all.
bool IsBatchMode(int argc, char **argv);

// Before the application object is made: the batch mode needs no display.
void PrepareBatchMode();

// Runs the options (the program's name first). Help and version go to `out`; a failure's
// message, the error box's text, to `err`, and then no file is written. Returns the exit status:
// 0 on success, 1 on any failure.
int RunBatch(const QStringList &arguments, QTextStream &out, QTextStream &err);
