#include "app/BatchMode.h"

#include "app/FallCsv.h"
#include "app/Unit1.h"
#include "core/Errors.h"
#include "platform/SafeFile.h"
#include "platform/TApplication.h"
#include "platform/chart/ChartExport.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextStream>

#include <functional>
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

QSize ParseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QSize size =
        match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < 1 || size.height() < 1)
        throw EError(QStringLiteral("--size: «%1» не размер ШИРИНАxВЫСОТА в пикселях").arg(text));
    return size;
}

int ParseScale(const QString &text)
{
    bool ok = false;
    const int scale = text.toInt(&ok);
    if (!ok || scale < 1 || scale > MaxScale)
        throw EError(QStringLiteral("--scale: «%1» не целое от 1 до %2").arg(text).arg(MaxScale));
    return scale;
}

class Batch
{
public:
    Batch()
        : fields_{{{QStringLiteral("length"), QStringLiteral("Длина лестницы."),
                    QStringLiteral("ТЕКСТ")},
                   &TForm1::Edit1},
                  {{QStringLiteral("steps"), QStringLiteral("Количество ступенек."),
                    QStringLiteral("ТЕКСТ")},
                   &TForm1::Edit2},
                  {{QStringLiteral("tilt"), QStringLiteral("Начальный угол наклона, градусы."),
                    QStringLiteral("ТЕКСТ")},
                   &TForm1::Edit3},
                  {{QStringLiteral("tilt-step"), QStringLiteral("Шаг изменения угла, градусы."),
                    QStringLiteral("ТЕКСТ")},
                   &TForm1::Edit4},
                  {{QStringLiteral("step"), QStringLiteral("Номер ступеньки."),
                    QStringLiteral("ТЕКСТ")},
                   &TForm1::Edit6}},
          fallFields_{{{QStringLiteral("mu-wall"),
                        QStringLiteral("С --fall: коэффициент трения о стену (по умолчанию 0)."),
                        QStringLiteral("ТЕКСТ")},
                       &TFallWindow::WallFrictionEdit},
                      {{QStringLiteral("mu-floor"),
                        QStringLiteral("С --fall: коэффициент трения о пол (по умолчанию 0)."),
                        QStringLiteral("ТЕКСТ")},
                       &TFallWindow::FloorFrictionEdit},
                      {{QStringLiteral("gravity"),
                        QStringLiteral("С --fall: ускорение свободного падения, м/с² (по "
                                       "умолчанию 9.81)."),
                        QStringLiteral("ТЕКСТ")},
                       &TFallWindow::GravityEdit}},
          fall_(QStringLiteral("fall"),
                QStringLiteral("Реальное падение под тяжестью, с трением и отрывом от стены: "
                               "--save-data пишет его отсчёты, --save-image рисует его путь.")),
          saveData_(QStringLiteral("save-data"),
                    QStringLiteral("Записать точки в CSV; с --fall — отсчёты падения."),
                    QStringLiteral("ФАЙЛ.csv")),
          saveEvents_(QStringLiteral("save-events"),
                      QStringLiteral("С --fall: записать события падения в CSV."),
                      QStringLiteral("ФАЙЛ.csv")),
          saveImage_(QStringLiteral("save-image"),
                     QStringLiteral("Записать график в PNG, SVG или PDF, по расширению."),
                     QStringLiteral("ФАЙЛ")),
          size_(QStringLiteral("size"),
                QStringLiteral("Размер графика в пикселях (по умолчанию как в окне, 458x425)."),
                QStringLiteral("ШxВ")),
          scale_(QStringLiteral("scale"),
                 QStringLiteral("Пикселей PNG на пиксель графика, от 1 до 8 (по умолчанию 1)."),
                 QStringLiteral("N"))
    {
        parser_.setApplicationDescription(QStringLiteral(
            "Траектория ступеньки падающей лестницы. Без параметров открывает окно; с ними "
            "вводит тексты в поля, моделирует и записывает файлы. Числа пишутся с точкой."));
        for (const FieldOption &field : fields_)
            parser_.addOption(field.option);
        parser_.addOption(fall_);
        for (const FallFieldOption &field : fallFields_)
            parser_.addOption(field.option);
        for (const QCommandLineOption *option :
             {&saveData_, &saveEvents_, &saveImage_, &size_, &scale_})
            parser_.addOption(*option);
    }

    int Run(const QStringList &arguments, QTextStream &out, QTextStream &err)
    {
        if (!parser_.parse(arguments)) {
            err << parser_.errorText() << '\n';
            return 1;
        }
        if (parser_.isSet(help_)) {
            out << parser_.helpText();
            return 0;
        }
        if (parser_.isSet(version_)) {
            out << QCoreApplication::applicationName() << ' '
                << QCoreApplication::applicationVersion() << '\n';
            return 0;
        }
        try {
            Write();
        } catch (const EError &error) {
            err << TApplication::ErrorText(error.Message()) << '\n';
            return 1;
        } catch (const std::exception &error) {
            err << TApplication::ErrorText(QString::fromUtf8(error.what())) << '\n';
            return 1;
        }
        return 0;
    }

private:
    void Write()
    {
        if (!parser_.positionalArguments().isEmpty())
            throw EError(
                QStringLiteral("Лишний аргумент «%1»").arg(parser_.positionalArguments().front()));
        // Everything about the files is checked before the sweep, which may take seconds.
        const QString imagePath = parser_.value(saveImage_);
        const std::optional<ImageFormat> format =
            imagePath.isEmpty() ? std::nullopt : std::optional(ImageFormatOf(imagePath));
        const std::optional<QSize> size =
            parser_.isSet(size_) ? std::optional(ParseSize(parser_.value(size_))) : std::nullopt;
        const int scale = parser_.isSet(scale_) ? ParseScale(parser_.value(scale_)) : 1;
        if (parser_.isSet(scale_) && format != ImageFormat::Png)
            throw EError(QStringLiteral("--scale: только для изображения PNG"));
        const bool fall = parser_.isSet(fall_);
        if (!fall) {
            for (const QCommandLineOption *option : {&fallFields_[0].option, &fallFields_[1].option,
                                                     &fallFields_[2].option, &saveEvents_}) {
                if (parser_.isSet(*option))
                    throw EError(
                        QStringLiteral("--%1: только с --fall").arg(option->names().front()));
            }
        }

        TForm1 form;
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        TChart &chart = *form.Chart1;
        if (size)
            chart.resize(*size);
        if (chart.width() * scale > MaxImageSide || chart.height() * scale > MaxImageSide)
            throw EError(
                QStringLiteral("Изображение больше %1 пикселей по стороне").arg(MaxImageSide));
        // In the order of the window's fields, as a user fills them in.
        for (const FieldOption &field : fields_) {
            if (parser_.isSet(field.option))
                (form.*field.field)->SetTextRethrowing(parser_.value(field.option));
        }
        form.Button1Click(form.Button1);
        TFallWindow *fallWindow = fall ? &RunFall(form) : nullptr;
        chart.Refresh();
        QApplication::processEvents();

        // Every file is complete before any takes its name.
        std::vector<std::unique_ptr<SafeFile>> files;
        const auto write = [&](const QString &path,
                               const std::function<void(QIODevice & device)> &writer) {
            files.push_back(std::make_unique<SafeFile>(path));
            files.back()->Write(writer);
        };
        if (parser_.isSet(saveData_)) {
            write(parser_.value(saveData_), [&](QIODevice &device) {
                if (fallWindow)
                    WriteFallSamplesCsv(fallWindow->Rows(), device);
                else
                    WriteDataCsv(form.Series1->Points(), chart.SavedColumn, device);
            });
        }
        if (parser_.isSet(saveEvents_)) {
            write(parser_.value(saveEvents_), [&](QIODevice &device) {
                WriteFallEventsCsv(fallWindow->Fall()->Events(), device);
            });
        }
        if (format)
            write(imagePath, [&](QIODevice &device) { WriteImage(chart, *format, scale, device); });
        for (const std::unique_ptr<SafeFile> &file : files)
            file->Commit();
    }

    // The real fall of the form's ladder under the options' conditions, typed into the fields
    // of its window and calculated, as a user does; the real path beside the curve.
    TFallWindow &RunFall(TForm1 &form)
    {
        TFallWindow &window = form.FallWindow();
        for (const FallFieldOption &field : fallFields_) {
            if (parser_.isSet(field.option))
                (window.*field.field)->SetTextRethrowing(parser_.value(field.option));
        }
        {
            // On without running the fall twice: the calculation shows it.
            const QSignalBlocker quiet(form.RealFallAction);
            form.RealFallAction->setChecked(true);
        }
        window.CalculateButtonClick(window.CalculateButton);
        return window;
    }

    QCommandLineParser parser_;
    const QCommandLineOption help_ = parser_.addHelpOption();
    const QCommandLineOption version_ = parser_.addVersionOption();
    const FieldOption fields_[5];
    const FallFieldOption fallFields_[3];
    const QCommandLineOption fall_, saveData_, saveEvents_, saveImage_, size_, scale_;
};
} // namespace

bool IsBatchMode(int argc, char **)
{
    return argc > 1;
}

void PrepareBatchMode()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(DropOffscreenNoise);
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
