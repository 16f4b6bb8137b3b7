#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;
class QImage;
class QWidget;

namespace ondix {

class PrintedReport;
struct PeriodTables;

// A kind of file a save can write: its filter in the dialog ("PNG (*.png)")
// and its suffix ("png").
struct FileKind
{
    QString filter;
    QString suffix;
};

// Where the user chose to save, and which of the kinds offered.
struct SaveChoice
{
    QString path;
    int kind = 0;
};

// Asks where to save in Qt's own file dialog (not the desktop's, so that it is
// the same everywhere and tests can answer it). It opens in the folder of the
// last save and proposes `base` with today's date; choosing another kind
// changes the proposed suffix. The chosen folder is remembered. nullopt when
// the user cancels.
std::optional<SaveChoice> askSaveFile(QWidget* parent, const QString& caption, const QString& base,
                                      const QList<FileKind>& kinds);

// The file written through the program's one writer (saveFile: whole or not
// at all, an existing file kept as it was when the save fails), and after a
// failure the message box "Ondix1" that says why.
bool saveWithMessage(QWidget* parent, const QString& path,
                     const std::function<bool(QIODevice&)>& write);

// The saves of the File menu and of the results window: each asks for the
// file, writes it, says why when it could not. True when a file was written.
// The report as UTF-8 text with LF line ends, its lines as printed.
bool saveReportAs(QWidget* parent, const PrintedReport& report);
// The per-period tables as CSV, the same bytes as the batch runner's --tables.
bool saveTablesAs(QWidget* parent, const PeriodTables& tables);
// The canvas as PNG or BMP, by the kind chosen.
bool saveCanvasAs(QWidget* parent, const QImage& canvas);

} // namespace ondix
