#include "savefiles.h"

#include "experimenthost.h"
#include "messagebox.h"
#include "printedreport.h"
#include "records.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <csignal>

namespace ondix {

namespace {

const QString lastFolderKey = QStringLiteral("files/lastFolder");

QString lastFolder()
{
    const QString folder = ProgramSettings().value(lastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

// The name in the dialog with the suffix of the kind just chosen.
void proposeSuffix(QFileDialog& dialog, const QString& suffix)
{
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    dialog.selectFile(info.completeBaseName() + u'.' + suffix);
}

} // namespace

QString proposedFileName(const QString& base, const QString& suffix)
{
    return base + u'-' + QDate::currentDate().toString(Qt::ISODate) + u'.' + suffix;
}

std::optional<SaveChoice> askSaveFile(QWidget* parent, const QString& caption, const QString& base,
                                      const QList<FileKind>& kinds)
{
    QStringList filters;
    for (const FileKind& kind : kinds)
        filters << kind.filter;
    QFileDialog dialog(parent, caption, lastFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(0));
    dialog.setDefaultSuffix(kinds.value(0).suffix);
    dialog.selectFile(proposedFileName(base, kinds.value(0).suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString suffix = kinds.value(int(filters.indexOf(filter))).suffix;
        dialog.setDefaultSuffix(suffix);
        proposeSuffix(dialog, suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    SaveChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    choice.kind = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
    ProgramSettings().setValue(lastFolderKey, QFileInfo(choice.path).absolutePath());
    return choice;
}

namespace {

// A write beyond the file size limit must fail as a write does, not end the
// program by its signal.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored() { previous_ = std::signal(SIGXFSZ, SIG_IGN); }
    ~FileSizeSignalIgnored() { std::signal(SIGXFSZ, previous_); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    void (*previous_)(int) = SIG_DFL;
};

} // namespace

QString writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // The contents are made in memory first: a writer that fails leaves no
    // trace on the disk.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !write(buffer))
        return QStringLiteral("содержимое файла не получено");
    buffer.close();

    QSaveFile file(path);
    // Never straight into the target: a failure must leave the old file whole.
    file.setDirectWriteFallback(false);
    // Unbuffered, so that a short write shows here: a buffered one would be
    // flushed by commit, which misses it and puts a cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    const FileSizeSignalIgnored sizeLimitIsAnError;
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

bool saveWithMessage(QWidget* parent, const QString& path,
                     const std::function<bool(QIODevice&)>& write)
{
    const QString reason = writeFileSafely(path, write);
    if (reason.isEmpty()) return true;
    showMessageBox(parent,
                   QStringLiteral("Файл не сохранен: ") + QDir::toNativeSeparators(path) +
                       QStringLiteral("\n") + reason,
                   messages::title);
    return false;
}

namespace {

std::function<bool(QIODevice&)> bytes(const QByteArray& data)
{
    return [data](QIODevice& device) { return device.write(data) == data.size(); };
}

} // namespace

bool saveReportAs(QWidget* parent, const PrintedReport& report)
{
    const auto choice =
        askSaveFile(parent, QStringLiteral("Сохранить отчет"), QStringLiteral("Ondix-отчет"),
                    {{QStringLiteral("Текст (*.txt)"), QStringLiteral("txt")}});
    return choice && saveWithMessage(parent, choice->path, bytes(report.utf8Text()));
}

bool saveTablesAs(QWidget* parent, const PeriodTables& tables)
{
    const auto choice = askSaveFile(parent, QStringLiteral("Сохранить таблицы CSV"),
                                    QStringLiteral("Ondix-таблицы"),
                                    {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}});
    return choice && saveWithMessage(parent, choice->path, bytes(tablesCsv(tables)));
}

bool saveCanvasAs(QWidget* parent, const QImage& canvas)
{
    const auto choice =
        askSaveFile(parent, QStringLiteral("Сохранить картинку"), QStringLiteral("Ondix-рисунок"),
                    {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                     {QStringLiteral("BMP (*.bmp)"), QStringLiteral("bmp")}});
    if (!choice) return false;
    const char* format = choice->kind == 1 ? "BMP" : "PNG";
    return saveWithMessage(parent, choice->path,
                           [&](QIODevice& device) { return canvas.save(&device, format); });
}

} // namespace ondix
