#pragma once

// The batch mode's entry: the options that make a run without a window, and the run itself.

#include "platform/Language.h"

#include <QStringList>

#include <optional>

class QTextStream;
class TForm1;

// The program without a window: options take the texts of the five input fields and name the
// files to write; the window's own form reads them in and sweeps, exactly as typing the texts
// and clicking «Моделировать» does. Numbers take a decimal point whatever the locale. The input
// options without a file to write open the window with their texts typed in.

// The language `--lang` asks for, read before the application object is made; nothing without
// one or for a code it does not know, which the options' reading then refuses.
std::optional<Language> LanguageAsked(int argc, char **argv);

// Whether the options ask for a file, the help or the version: then there is no window. Qt's own
// options (`-style fusion`, `-platform …`) and the input options alone open it as usual. Read
// before the application object is made.
bool IsBatchMode(int argc, char **argv);

// Before the application object is made: the batch mode needs no display.
void PrepareBatchMode();

// The arguments left once the application object has taken Qt's own; nullopt, with the message
// on `err`, when one has bytes that the file names' encoding cannot give back as they are.
std::optional<QStringList> ProgramArguments(int argc, char **argv, QTextStream &err);

// Runs the options (the program's name first). Help and version go to `out`; a failure's
// message, the error box's text, to `err`, and then no file is written or replaced. Returns the
// exit status: 0 on success, 1 on any failure.
int RunBatch(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The window just made, with the input options' texts typed into its fields once it shows; with
// --fall, «Моделировать» clicked and the real fall beside the curve. Nullopt when the window is
// to run; else the exit status of options that cannot be taken, their message on `err`.
std::optional<int> OpenWithOptions(const QStringList &arguments, TForm1 &form, QTextStream &err);
