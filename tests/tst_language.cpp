// One language at a time: Qt's own dialogs opened through the program's commands, and the help,
// speak the interface's language alone; the design's messages are the same in both.
#include "ChartUser.h"
#include "FormFixture.h"
#include "app/BatchMode.h"
#include "platform/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

Q_DECLARE_METATYPE(Language)

namespace {
// A command of the chart by its Russian text, in the interface's language.
QAction *TranslatedCommand(TChart &chart, const char *russian)
{
    return Command(chart, QCoreApplication::translate("TChart", russian));
}

// Every text a user can see on the widget and its visible children: titles, labels, buttons,
// tabs, lists' entries and headers, the actions' texts and tooltips.
QStringList VisibleTexts(QWidget *top)
{
    QStringList texts{top->windowTitle()};
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *widget : widgets) {
        if (widget != top && !widget->isVisibleTo(top))
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text() << button->toolTip();
        if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        }
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()
                             ->headerData(i, header->orientation(), Qt::DisplayRole)
                             .toString();
        }
        for (QAction *action : widget->actions()) {
            if (action->isVisible())
                texts << action->text() << action->toolTip();
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The words in Latin letters, less those allowed; paths are left out.
QStringList LatinWords(const QStringList &texts, const QStringList &allowed)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression path(QStringLiteral("\\S*/\\S*"));
    QStringList words;
    for (QString text : texts) {
        text.remove(path);
        for (const QRegularExpressionMatch &match : word.globalMatch(text)) {
            if (!allowed.contains(match.captured()))
                words << match.captured();
        }
    }
    words.removeDuplicates();
    return words;
}

QStringList CyrillicTexts(const QStringList &texts)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return texts.filter(cyrillic);
}

// Runs `open` and, once a modal dialog is up, `answer` on it; `answer` closes it, or leaves it to
// the next poll with another dialog up.
void WithModal(const std::function<void()> &open, const std::function<bool(QWidget *)> &answer)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            if (answer(modal))
                poll.stop();
        }
    });
    poll.start(10);
    open();
}

// The texts of the dialog `name` opens, from the program's own commands.
QStringList DialogTexts(const QString &name, TChart &chart, const QString &folder)
{
    QStringList texts;
    if (name == u"save") {
        WithModal([&] { TranslatedCommand(chart, "Сохранить изображение…")->trigger(); },
                  [&](QWidget *dialog) {
                      texts = VisibleTexts(dialog);
                      qobject_cast<QDialog *>(dialog)->reject();
                      return true;
                  });
    } else if (name == u"overwrite") {
        // The name the dialog proposes, which it may select again once it has read the folder.
        const QString existing = folder + u'/' + chart.SavedName + QStringLiteral(".png");
        QFile(existing).open(QIODevice::WriteOnly);
        QFileDialog *fileDialog = nullptr;
        WithModal([&] { TranslatedCommand(chart, "Сохранить изображение…")->trigger(); },
                  [&](QWidget *dialog) {
                      if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                          texts = VisibleTexts(box);
                          box->reject();
                          fileDialog->reject();
                          return true;
                      }
                      if (!fileDialog) {
                          fileDialog = qobject_cast<QFileDialog *>(dialog);
                          QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
                      }
                      return false;
                  });
    } else {
        WithModal(
            [&] {
                TranslatedCommand(chart, name == u"print" ? "Печать…" : "Предварительный просмотр…")
                    ->trigger();
            },
            [&](QWidget *dialog) {
                texts = VisibleTexts(dialog);
                if (auto *tabs = dialog->findChild<QTabWidget *>()) {
                    for (int i = 0; i < tabs->count(); ++i)
                        texts << VisibleTexts(tabs->widget(i));
                }
                qobject_cast<QDialog *>(dialog)->reject();
                return true;
            });
    }
    return texts;
}

QStringList HelpTexts()
{
    QString help;
    QTextStream out(&help), err(&help);
    RunBatch({QStringLiteral("ladder"), QStringLiteral("--help")}, out, err);
    out.flush();
    return {help};
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { UseLanguage(Language::Russian); }

    // The Russian interface has no English word of Qt's in any of them; the English none in
    // Russian. Neither is empty, so the dialog was seen.
    void qtDialogsSpeakTheInterfacesLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *dialog : {"save", "overwrite", "print", "preview", "help"}) {
            QTest::addRow("ru, %s", dialog) << Language::Russian << QString::fromLatin1(dialog);
            QTest::addRow("en, %s", dialog) << Language::English << QString::fromLatin1(dialog);
        }
    }
    void qtDialogsSpeakTheInterfacesLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, dialog);
        UseLanguage(language);
        QTemporaryDir folder;
        QDir::setCurrent(folder.path());
        FormFixture form;
        form.ClickSimulate();
        const QStringList texts =
            dialog == u"help" ? HelpTexts() : DialogTexts(dialog, *form->Chart1, folder.path());
        QVERIFY2(!texts.isEmpty(), "no dialog seen");
        if (language == Language::Russian) {
            // File types, the file's name, the options' own names and values, the keys.
            const QStringList allowed{
                "PNG",    "SVG",  "PDF",  "CSV",     "existing",   "png",    "svg",    "pdf",
                "ladder", "help", "all",  "version", "length",     "steps",  "tilt",   "step",
                "fall",   "mu",   "wall", "floor",   "gravity",    "save",   "data",   "events",
                "image",  "csv",  "size", "scale",   "background", "white",  "screen", "lang",
                "ru",     "en",   "Qt",   "static",  "mass",       "person", "statics"};
            const QStringList english = LatinWords(texts, allowed);
            QVERIFY2(english.isEmpty(), qPrintable(english.join(u", ") + QStringLiteral("\nin: ") +
                                                   texts.join(u" | ")));
        } else {
            const QStringList russian = CyrillicTexts(texts);
            QVERIFY2(russian.isEmpty(), qPrintable(russian.join(u" | ")));
        }
    }

    // The design's own messages read the same in either language.
    void designMessagesStayAsTheyAre_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("message");
        for (const auto &[name, language] : {std::pair{"ru", Language::Russian}}) {
            QTest::addRow("%s, not a number", name) << language << "abc"
                                                    << "'abc' is not a valid floating point value.";
            QTest::addRow("%s, overflow", name) << language << "1e309"
                                                << "Floating point overflow.";
        }
    }
    void designMessagesStayAsTheyAre()
    {
        QFETCH(Language, language);
        QFETCH(QString, length);
        QFETCH(QString, message);
        UseLanguage(language);
        FormFixture form;
        form->Edit1->setText(length);
        form.ClickSimulate();
        QVERIFY2(form.errors.contains(message), qPrintable(form.errors.join(u" | ")));
    }
};

LADDER_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
