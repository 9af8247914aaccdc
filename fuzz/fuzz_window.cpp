// The input as a session of user actions on a fresh ladder window: a locale, then the actions,
// each followed by the checks that hold after any action.
#include "UserActions.h"
#include "core/NumberText.h"
#include "platform/TApplication.h"

#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {
// Longer inputs only add more of the same.
constexpr int MaxActions = 64;

QtMessageHandler qtHandler = nullptr;

// Offscreen, every window and every script without a shaping font warn once; thousands of
// windows would bury the fuzzer's own output.
void DropOffscreenNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg &&
        (message.startsWith(u"This plugin does not support propagateSizeHints") ||
         message.startsWith(u"OpenType support missing")))
        return;
    qtHandler(type, context, message);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qtHandler = qInstallMessageHandler(DropOffscreenNoise);
    // Qt keeps a reference to the arguments and would take libFuzzer's options for its own.
    static int argc = 1;
    static char name[] = "fuzz_window";
    static char *argv[] = {name, nullptr};
    // Stays reachable through Application until the process ends.
    new TApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ByteSource source(data, size);
    QLocale::setDefault(DecodeLocale(source));
    WindowSession window;
    for (int i = 0; i < MaxActions && !source.AtEnd(); ++i) {
        const QString broken = window.Perform(DecodeAction(source, DecimalSeparator()));
        if (!broken.isEmpty()) {
            std::fprintf(stderr, "%s\nin locale %s, after:\n%s\n", qPrintable(broken),
                         qPrintable(QLocale().name()), qPrintable(window.History()));
            std::abort();
        }
    }
    return 0;
}
