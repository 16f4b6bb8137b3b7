#pragma once

#include "engine/scenarios.h"
#include "engine/setupfile.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace ondix {

class Form1;

// What a file dialog for setups is asked.
struct SetupFileQuestion
{
    enum Purpose { Open, Save };
    Purpose purpose = Open;
    QString folder;       // where the dialog starts
    QString proposedName; // for Save: the file name it proposes, in folder
};

// Asks the user for a setup file: its path, or an empty text when the user
// cancels. The program's own is chooseSetupFile; tests put in their own.
using SetupFileChooser = std::function<QString(QWidget* parent, const SetupFileQuestion&)>;

// Asks for a setup's title and description before it is saved, showing the
// ones it has; false when the user cancels. The program's own is
// describeSetup, a small dialog; tests put in their own.
using SetupDescriber = std::function<bool(QWidget* parent, QString& title, QString& description)>;
bool describeSetup(QWidget* parent, QString& title, QString& description);

// Qt's own file dialog (not the desktop's, so that it looks and behaves the
// same everywhere), showing "Установки Ondix (*.ondix)". A save asks before
// replacing an existing file.
QString chooseSetupFile(QWidget* parent, const SetupFileQuestion& question);

// The one local .ondix file a drag carries, else an empty text: several files,
// a file of another kind or a remote address are not setups to open.
QString droppedSetupFile(const QMimeData* data);

// The main window's setup commands: «Файл → Открыть установку…», «Сохранить
// установку…», «Недавние установки», «Эксперимент → Сценарии», a .ondix file
// dropped on the window. Made by the window, which owns it (its QObject
// parent) and outlives nothing of it.
//
// It reaches the window through the window's boxes as the engine reads them
// (inputText, formulaChoice, pictureText), applySetup, runInProgress and
// showStatus. Opening is refused while a run is in progress, since the run
// reads its inputs from the boxes as it goes; saving is not.
class SetupActions : public QObject
{
    Q_OBJECT

public:
    explicit SetupActions(Form1& window);

    // Opens a setup file into the boxes, all or nothing: a file that does not
    // read gives one message box naming the file and the problem, and no box
    // changes. A file opened goes to the top of the recent files. False when
    // nothing was opened.
    bool openFile(const QString& path);
    // Saves what the boxes hold, with the title and the description of the
    // setup or scenario opened last, if any. A failure gives one message box.
    // A file saved goes to the top of the recent files.
    bool saveFile(const QString& path);
    // Opens a scenario as a file would be, showing its description on the
    // status line.
    bool openScenario(const Scenario& scenario);

    // The commands of the menu items: a dialog, then openFile or saveFile. A
    // save first asks for the setup's title and description, and adds
    // ".ondix" to a name that lacks it.
    void openChosenFile();
    void saveChosenFile();

    // What the boxes hold now, as a file would store it, with the title,
    // description and other programs' members of the setup opened last.
    Setup heldSetup() const;

    // The recent setup files, most recent first, at most maxRecentFiles;
    // remembered between program starts (QSettings).
    QStringList recentFiles() const;
    static constexpr int maxRecentFiles = 8;

    void setFileChooser(SetupFileChooser chooser) { chooser_ = std::move(chooser); }
    void setDescriber(SetupDescriber describer) { describer_ = std::move(describer); }

    QAction* openAction() const { return open_; }
    QMenu* recentMenu() const { return recent_; }
    QMenu* scenarioMenu() const { return scenarioMenu_; }

protected:
    // Drops of a .ondix file on the window or on any of its controls.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFileItems();
    void buildScenarioMenu();
    void watchDrops(QWidget* widget);
    bool refusedDuringRun();
    // What a file that does not open gives: its message, or for a recent
    // file its message with the offer to take it off the list.
    enum class OnFailure { Tell, OfferToForget };
    bool openPath(const QString& path, OnFailure failure);
    void apply(const Setup& setup, const QString& status);
    void remember(const QString& path);
    void forget(const QString& path);
    void setRecentFiles(const QStringList& files);
    void fillRecentMenu();
    void rememberFolder(const QString& path);
    QString lastFolder() const;

    Form1& window_;
    SetupFileChooser chooser_ = &chooseSetupFile;
    SetupDescriber describer_ = &describeSetup;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QMenu* recent_ = nullptr;
    QAction* clearRecent_ = nullptr;
    QMenu* scenarioMenu_ = nullptr;

    // What the setup opened last brought besides the boxes, saved with them;
    // and where it came from, to propose its name again.
    std::optional<QString> title_, description_;
    QJsonObject extensions_;
    QString lastFile_;     // the file opened or saved last, if any
    QString lastScenario_; // the id of the scenario opened last, if after any file
};

} // namespace ondix
