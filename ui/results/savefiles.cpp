/*
 * Runs the save dialogs and file writing behind the report, table and picture saves. A save first
 * gets a path and a kind from askSaveFile, then hands saveWithMessage a writer that puts the bytes
 * on an open device. Cancelling ends the save silently with false, while a failed write shows a
 * message box before it returns false. The saves share one remembered folder, kept in QSettings.
 */
#include "ui/results/savefiles.h"

#include "engine/experimentstate.h"
#include "engine/messages.h"
#include "engine/printedreport.h"
#include "engine/records.h"
#include "engine/safefile.h"
#include "ui/common/messagebox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QSettings>

namespace ondix {

namespace {

const QString lastFolderKey = QStringLiteral("files/lastFolder");

// The remembered folder may have been deleted or sit on a drive now detached, so it is used only
// while it is still a directory; otherwise the current directory stands in.
QString lastFolder()
{
    const QString folder = QSettings().value(lastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

// The name in the dialog with the suffix of the kind just chosen.
void proposeSuffix(QFileDialog& dialog, const QString& suffix)
{
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    // Only what follows the last dot is replaced: "a.b.png" has the complete base name "a.b" and
    // becomes "a.b.bmp".
    dialog.selectFile(info.completeBaseName() + u'.' + suffix);
}

// A name proposed for a save: the base, today's date and the suffix, as
// "Ondix-отчет-2026-12-22.txt".
QString proposedFileName(const QString& base, const QString& suffix)
{
    return base + u'-' + QDate::currentDate().toString(Qt::ISODate) + u'.' + suffix;
}

} // namespace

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
    // The lambda holds references to the locals here, which stay alive because exec() below does
    // not return until the dialog is closed. The default suffix changes together with the proposed
    // name, so a name typed later without a suffix gets that of the new kind.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const QString suffix = kinds.value(int(filters.indexOf(filter))).suffix;
        dialog.setDefaultSuffix(suffix);
        proposeSuffix(dialog, suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    SaveChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // indexOf gives -1 for a filter that is not in the list; qMax turns that into the first kind,
    // so the index always fits a non-empty `kinds`.
    choice.kind = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
    // Stored as soon as the dialog is accepted, before anything is written, so the folder is
    // remembered even when the write then fails.
    QSettings().setValue(lastFolderKey, QFileInfo(choice.path).absolutePath());
    return choice;
}

bool saveWithMessage(QWidget* parent, const QString& path,
                     const std::function<bool(QIODevice&)>& write)
{
    const SaveResult saved = saveFile(path, write);
    if (saved) return true;
    showMessageBox(parent,
                   //: %1: the file's path, %2: the system's reason.
                   QCoreApplication::translate("ondix::SaveFiles", "Файл не сохранен: %1\n%2")
                       .arg(QDir::toNativeSeparators(path), saved.reason()),
                   messages::title());
    return false;
}

namespace {

std::function<bool(QIODevice&)> bytes(const QByteArray& data)
{
    // The capture by value keeps the bytes alive after the caller's temporary is gone. A short
    // write or -1 differs from the size and counts as a failure.
    return [data](QIODevice& device) { return device.write(data) == data.size(); };
}

} // namespace

bool saveReportAs(QWidget* parent, const PrintedReport& report)
{
    const auto choice =
        askSaveFile(parent, QCoreApplication::translate("ondix::SaveFiles", "Сохранить отчет"),
                    QCoreApplication::translate("ondix::SaveFiles", "Ondix-отчет"),
                    {{QCoreApplication::translate("ondix::SaveFiles", "Текст (*.txt)"),
                      QStringLiteral("txt")}});
    return choice && saveWithMessage(parent, choice->path, bytes(report.utf8Text()));
}

bool saveTablesAs(QWidget* parent, const PeriodTables& tables)
{
    const auto choice = askSaveFile(
        parent, QCoreApplication::translate("ondix::SaveFiles", "Сохранить таблицы CSV"),
        QCoreApplication::translate("ondix::SaveFiles", "Ondix-таблицы"),
        {{QStringLiteral("CSV (*.csv)"), QStringLiteral("csv")}});
    return choice && saveWithMessage(parent, choice->path, bytes(tablesCsv(tables)));
}

bool saveCanvasAs(QWidget* parent, const QImage& canvas)
{
    const auto choice =
        askSaveFile(parent, QCoreApplication::translate("ondix::SaveFiles", "Сохранить картинку"),
                    QCoreApplication::translate("ondix::SaveFiles", "Ondix-рисунок"),
                    {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                     {QStringLiteral("BMP (*.bmp)"), QStringLiteral("bmp")}});
    if (!choice) return false;
    // The kind is an index into the list given above: 0 is PNG, 1 is BMP. Reordering that list
    // means changing this test too.
    const char* format = choice->kind == 1 ? "BMP" : "PNG";
    return saveWithMessage(parent, choice->path,
                           [&](QIODevice& device) { return canvas.save(&device, format); });
}

} // namespace ondix
