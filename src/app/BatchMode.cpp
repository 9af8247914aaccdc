// The batch mode: its options parsed and checked, the texts typed into an offscreen window, the
// click, and the files written together.
#include "app/BatchMode.h"

#include "app/FallCsv.h"
#include "app/InputFields.h"
#include "app/Unit1.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "platform/Language.h"
#include "platform/SafeFile.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartExport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {
// An image's side in pixels, scale included, stays within this.
constexpr int MaxImageSide = 8192;
constexpr int MaxScale = 8;

QtMessageHandler qtHandler = nullptr;

// The form is shown to the offscreen platform only, which warns that it cannot pass size hints
// on, and Qt warns of a session without a runtime folder: no news to whoever runs a script.
void DropOffscreenNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.startsWith(u"This plugin does not support") ||
                                 message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

struct FieldOption
{
    QCommandLineOption option;
    TEdit *TForm1::*field;
};

// A field of the window «Падение во времени».
struct FallFieldOption
{
    QCommandLineOption option;
    TEdit *TFallWindow::*field;
};

// The options of the window's fields, from their table, in its order.
std::vector<FieldOption> FieldOptions()
{
    std::vector<FieldOption> options;
    for (const InputField *field : TypedFields()) {
        if (field->option)
            options.push_back({{QLatin1String(field->option), OptionHelp(*field),
                                QCoreApplication::translate("Batch", "ТЕКСТ")},
                               field->edit});
    }
    return options;
}

QSize ParseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QSize size =
        match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < 1 || size.height() < 1)
        throw EError(
            QCoreApplication::translate("Batch", "--size: «%1» не размер ШИРИНАxВЫСОТА в пикселях")
                .arg(text));
    return size;
}

int ParseScale(const QString &text)
{
    bool ok = false;
    const int scale = text.toInt(&ok);
    if (!ok || scale < 1 || scale > MaxScale)
        throw EError(QCoreApplication::translate("Batch", "--scale: «%1» не целое от 1 до %2")
                         .arg(text)
                         .arg(MaxScale));
    return scale;
}

Background ParseBackground(const QString &text)
{
    if (text == u"white")
        return Background::White;
    if (text == u"screen")
        return Background::Screen;
    throw EError(
        QCoreApplication::translate("Batch", "--background: «%1» не white и не screen").arg(text));
}

class Batch
{
    Q_DECLARE_TR_FUNCTIONS(Batch)

public:
    Batch()
        : fields_(FieldOptions()),
          fallFields_{{{QStringLiteral("mu-wall"),
                        tr("С --fall: коэффициент трения о стену (по умолчанию 0)."), tr("ТЕКСТ")},
                       &TFallWindow::WallFrictionEdit},
                      {{QStringLiteral("mu-floor"),
                        tr("С --fall: коэффициент трения о пол (по умолчанию 0)."), tr("ТЕКСТ")},
                       &TFallWindow::FloorFrictionEdit},
                      {{QStringLiteral("gravity"),
                        tr("С --fall: ускорение свободного падения, м/с² (по "
                           "умолчанию 9.81)."),
                        tr("ТЕКСТ")},
                       &TFallWindow::GravityEdit},
                      {{QStringLiteral("mu-wall-static"),
                        tr("С --fall: коэффициент трения покоя о стену, не меньше --mu-wall (по "
                           "умолчанию равен ему)."),
                        tr("ТЕКСТ")},
                       &TFallWindow::WallStaticFrictionEdit},
                      {{QStringLiteral("mu-floor-static"),
                        tr("С --fall: коэффициент трения покоя о пол, не меньше --mu-floor (по "
                           "умолчанию равен ему)."),
                        tr("ТЕКСТ")},
                       &TFallWindow::FloorStaticFrictionEdit},
                      {{QStringLiteral("ladder-mass"),
                        tr("С --fall: масса лестницы, кг (по умолчанию 10)."), tr("ТЕКСТ")},
                       &TFallWindow::LadderMassEdit},
                      {{QStringLiteral("person-mass"),
                        tr("С --fall: масса человека на отслеживаемой ступеньке, кг (по "
                           "умолчанию 0)."),
                        tr("ТЕКСТ")},
                       &TFallWindow::PersonMassEdit}},
          fall_(QStringLiteral("fall"),
                tr("Реальное падение под тяжестью, с трением и отрывом от стены: "
                   "--save-data пишет его отсчёты, --save-image рисует его путь.")),
          saveData_(QStringLiteral("save-data"),
                    tr("Записать точки в CSV; с --fall — отсчёты падения."), tr("ФАЙЛ.csv")),
          saveEvents_(QStringLiteral("save-events"),
                      tr("С --fall: записать события падения в CSV."), tr("ФАЙЛ.csv")),
          saveStatics_(QStringLiteral("save-statics"),
                       tr("Записать в CSV, на какую ступеньку можно подняться: по строке на "
                          "ступеньку 0…N, нужный коэффициент трения покоя о пол и держит ли "
                          "он (1 или 0); рассчитывает и падение, как --fall."),
                       tr("ФАЙЛ.csv")),
          saveImage_(QStringLiteral("save-image"),
                     tr("Записать график в PNG, SVG или PDF, по расширению."), tr("ФАЙЛ")),
          size_(QStringLiteral("size"),
                tr("Размер графика в пикселях (по умолчанию как в окне, 458x425)."), tr("ШxВ")),
          scale_(QStringLiteral("scale"),
                 tr("Пикселей PNG на пиксель графика, от 1 до 8 (по умолчанию 1)."),
                 QStringLiteral("N")),
          background_(QStringLiteral("background"),
                      tr("Фон изображения: white — белая бумага, screen — как на экране (по "
                         "умолчанию screen для PNG и SVG, white для PDF)."),
                      QStringLiteral("white|screen")),
          lang_(QStringLiteral("lang"), tr("Язык: ru — русский (по умолчанию), en — английский."),
                QStringLiteral("ru|en"))
    {
        parser_.setApplicationDescription(
            tr("Траектория ступеньки падающей лестницы. С файлом для записи (--save-…) вводит "
               "тексты в поля, моделирует и записывает файлы, без окна; без него открывает окно "
               "с введёнными текстами. Числа пишутся с точкой."));
        for (const FieldOption &field : fields_)
            parser_.addOption(field.option);
        parser_.addOption(fall_);
        for (const FallFieldOption &field : fallFields_)
            parser_.addOption(field.option);
        for (const QCommandLineOption *option :
             {&saveData_, &saveEvents_, &saveStatics_, &saveImage_, &size_, &scale_, &background_,
              &lang_})
            parser_.addOption(*option);
    }

    // Whether the arguments ask for a file, the help or the version; read before the
    // application object has taken Qt's own options out, whose words are read as long options
    // here (`-reverse` is not `-v`) and otherwise left alone.
    bool AsksForBatch(const QStringList &arguments)
    {
        parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser_.parse(arguments);
        for (const QCommandLineOption *option :
             {&saveData_, &saveEvents_, &saveStatics_, &saveImage_, &help_, &version_}) {
            if (parser_.isSet(*option))
                return true;
        }
        // Which the long options' reading does not take for the help's short name.
        return parser_.isSet(HelpAll) || arguments.contains(QStringLiteral("-?"));
    }

    int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
    {
        if (!parser_.parse(arguments)) {
            err << parser_.errorText() << '\n';
            return 1;
        }
        if (parser_.isSet(help_) || parser_.isSet(HelpAll)) {
            out << parser_.helpText();
            return 0;
        }
        if (parser_.isSet(version_)) {
            out << QCoreApplication::applicationName() << ' '
                << QCoreApplication::applicationVersion() << '\n';
            return 0;
        }
        return Reported(err, [&] { Write(); });
    }

    // The options for the window: 0 when they can be taken, else the exit status, with the
    // message on `err`.
    int TakeForTheWindow(const QStringList &arguments, QTextStream &err)
    {
        if (!parser_.parse(arguments)) {
            err << parser_.errorText() << '\n';
            return 1;
        }
        return Reported(err, [&] {
            CheckInputs();
            CheckPictureOptions();
        });
    }

    // The picture's options want a picture to make.
    void CheckPictureOptions() const
    {
        if (parser_.isSet(saveImage_))
            return;
        for (const QCommandLineOption *option : {&size_, &scale_, &background_}) {
            if (parser_.isSet(*option))
                throw EError(tr("--%1: только с --save-image").arg(option->names().front()));
        }
    }

    // The options taken into the shown window, as a user would type and click: a refusal is the
    // error box.
    void TypeIn(TForm1 &form) const
    {
        Application->Guard([&] {
            if (parser_.isSet(fall_))
                Simulate(form, false);
            else
                Type(form);
        });
    }

private:
    // The failure of `run` as the error box's text, and its exit status.
    static int Reported(QTextStream &err, const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EError &error) {
            err << TApplication::ErrorText(error.Message()) << '\n';
            return 1;
        } catch (const std::exception &error) {
            err << TApplication::ErrorText(QString::fromUtf8(error.what())) << '\n';
            return 1;
        }
        return 0;
    }

    // What the options' texts alone say against them.
    void CheckInputs() const
    {
        if (parser_.isSet(lang_) && !LanguageOfCode(parser_.value(lang_)))
            throw EError(tr("--lang: «%1» не ru и не en").arg(parser_.value(lang_)));
        if (!parser_.positionalArguments().isEmpty())
            throw EError(tr("Лишний аргумент «%1»").arg(parser_.positionalArguments().front()));
        if (!RunsFall()) {
            std::vector<const QCommandLineOption *> options{&saveEvents_};
            for (const FallFieldOption &field : fallFields_)
                options.push_back(&field.option);
            for (const QCommandLineOption *option : options) {
                if (parser_.isSet(*option))
                    throw EError(tr("--%1: только с --fall").arg(option->names().front()));
            }
        }
    }

    // The statics of the climb come from the fall's window, which --save-statics runs too.
    bool RunsFall() const { return parser_.isSet(fall_) || parser_.isSet(saveStatics_); }

    // The outputs asked for, in the order they are written; each name is checked before
    // anything is computed, and no two may lead to one file.
    std::vector<const QCommandLineOption *> Outputs() const
    {
        std::vector<const QCommandLineOption *> outputs;
        std::map<QString, const QCommandLineOption *> targets;
        for (const QCommandLineOption *option :
             {&saveData_, &saveEvents_, &saveStatics_, &saveImage_}) {
            if (!parser_.isSet(*option))
                continue;
            if (parser_.values(*option).size() > 1)
                throw EError(tr("--%1: не больше одного файла").arg(option->names().front()));
            const QString path = parser_.value(*option);
            if (path.isEmpty())
                throw EError(tr("--%1: пустое имя файла").arg(option->names().front()));
            SafeFile::CheckName(path);
            const auto [earlier, added] = targets.emplace(SafeFile::TargetKey(path), option);
            if (!added)
                throw EError(tr("--%1 и --%2 называют один файл «%3»")
                                 .arg(earlier->second->names().front(), option->names().front(),
                                      QDir::toNativeSeparators(path)));
            outputs.push_back(option);
        }
        return outputs;
    }

    // The texts into the window's fields, in their order, as a user fills them in; their
    // decimal point as the locale's separator, which the fields read.
    void Type(TForm1 &form) const
    {
        for (const FieldOption &field : fields_) {
            if (parser_.isSet(field.option))
                (form.*field.field)->SetTextRethrowing(Localized(parser_.value(field.option)));
        }
    }

    static QString Localized(QString text) { return text.replace(u'.', DecimalSeparator()); }

    // The texts typed and «Моделировать» clicked; with --fall the real fall under the options'
    // conditions beside the curve. A fall the model refuses fails the batch mode; the window says
    // why in its own place.
    TFallWindow *Simulate(TForm1 &form, bool refusalFails) const
    {
        Type(form);
        form.Button1Click(form.Button1);
        return RunsFall() ? &RunFall(form, refusalFails) : nullptr;
    }

    void Write()
    {
        CheckInputs();
        CheckPictureOptions();
        // Everything about the files is checked before the sweep, which may take seconds.
        const std::vector<const QCommandLineOption *> outputs = Outputs();
        const QString imagePath = parser_.value(saveImage_);
        const std::optional<ImageFormat> format =
            parser_.isSet(saveImage_) ? std::optional(ImageFormatOf(imagePath)) : std::nullopt;
        const std::optional<QSize> size =
            parser_.isSet(size_) ? std::optional(ParseSize(parser_.value(size_))) : std::nullopt;
        const int scale = parser_.isSet(scale_) ? ParseScale(parser_.value(scale_)) : 1;
        if (parser_.isSet(scale_) && format != ImageFormat::Png)
            throw EError(tr("--scale: только для изображения PNG"));
        const std::optional<Background> background =
            parser_.isSet(background_) ? std::optional(ParseBackground(parser_.value(background_)))
                                       : std::nullopt;

        TForm1 form;
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        TChart &chart = *form.Chart1;
        chart.ReduceForPicturesOnly();
        if (size)
            chart.resize(*size);
        if (chart.width() * scale > MaxImageSide || chart.height() * scale > MaxImageSide)
            throw EError(tr("Изображение больше %1 пикселей по стороне").arg(MaxImageSide));
        TFallWindow *fallWindow = Simulate(form, true);
        chart.Refresh();
        QApplication::processEvents();

        // Every file is complete before any takes its name.
        SafeFileSet files;
        for (const QCommandLineOption *output : outputs) {
            const QString path = parser_.value(*output);
            if (output == &saveData_) {
                files.Write(path, [&](QIODevice &device) {
                    if (parser_.isSet(fall_))
                        WriteFallSamplesCsv(fallWindow->Rows(), device);
                    else
                        WriteDataCsv(form.Series1->Points(), chart.SavedColumn, device);
                });
            } else if (output == &saveStatics_) {
                if (!fallWindow->ClimbShown())
                    throw EError(fallWindow->ClimbLabel->text());
                files.Write(path, [&](QIODevice &device) {
                    WriteClimbCsv(fallWindow->ClimbShown()->steps, device);
                });
            } else if (output == &saveEvents_) {
                files.Write(path, [&](QIODevice &device) {
                    WriteFallEventsCsv(fallWindow->Fall()->Events(), device);
                });
            } else {
                files.Write(path, [&](QIODevice &device) {
                    WriteImage(chart, *format, scale, device, background);
                });
            }
        }
        files.Commit();
    }

    // The real fall of the form's ladder under the options' conditions, typed into the fields
    // of its window and calculated, as a user does; the real path beside the curve.
    TFallWindow &RunFall(TForm1 &form, bool refusalFails) const
    {
        TFallWindow &window = form.FallWindow();
        for (const FallFieldOption &field : fallFields_) {
            if (parser_.isSet(field.option))
                (window.*field.field)->SetTextRethrowing(Localized(parser_.value(field.option)));
        }
        {
            // On without running the fall twice: the calculation shows it.
            const QSignalBlocker quiet(form.RealFallAction);
            form.RealFallAction->setChecked(true);
        }
        window.CalculateButtonClick(window.CalculateButton);
        // The window says in words why it shows no fall; without a window that is the failure.
        if (!window.Refusal().isEmpty() && refusalFails)
            throw EError(window.Refusal());
        return window;
    }

    // Which addHelpOption() makes too.
    static constexpr QLatin1StringView HelpAll{"help-all"};

    QCommandLineParser parser_;
    const QCommandLineOption help_ = parser_.addHelpOption();
    const QCommandLineOption version_ = parser_.addVersionOption();
    const std::vector<FieldOption> fields_;
    const FallFieldOption fallFields_[7];
    const QCommandLineOption fall_, saveData_, saveEvents_, saveStatics_, saveImage_, size_, scale_,
        background_, lang_;
};
} // namespace

std::optional<Language> LanguageAsked(int argc, char **argv)
{
    std::optional<Language> language;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        if (argument == u"--")
            break;
        if (argument == u"--lang" && i + 1 < argc)
            language = LanguageOfCode(QFile::decodeName(argv[++i]));
        else if (argument.startsWith(u"--lang="))
            language = LanguageOfCode(QStringView(argument).sliced(7));
    }
    return language;
}

bool IsBatchMode(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return Batch().AsksForBatch(arguments);
}

std::optional<QStringList> ProgramArguments(int argc, char **argv, QTextStream &err)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        if (QFile::encodeName(argument) != QByteArrayView(argv[i])) {
            err << TApplication::ErrorText(QCoreApplication::translate(
                                               "Batch", "Аргумент «%1» не в кодировке имён файлов")
                                               .arg(argument))
                << '\n';
            return std::nullopt;
        }
        arguments << argument;
    }
    return arguments;
}

void PrepareBatchMode()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(DropOffscreenNoise);
}

std::optional<int> OpenWithOptions(const QStringList &arguments, TForm1 &form, QTextStream &err)
{
    if (arguments.size() < 2)
        return std::nullopt;
    auto batch = std::make_shared<Batch>();
    if (const int status = batch->TakeForTheWindow(arguments, err); status != 0)
        return status;
    // Typed once the window shows, so that a refusal's box stands over it.
    QTimer::singleShot(0, &form, [batch, &form] { batch->TypeIn(form); });
    return std::nullopt;
}

int RunBatch(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(LADDER_VERSION));
    // The fields read a decimal point, as scripts write numbers; the messages quote the texts
    // as given.
    const QLocale locale;
    QLocale::setDefault(QLocale::c());
    const int status = Batch().Run(arguments, out, err);
    QLocale::setDefault(locale);
    return status;
}
