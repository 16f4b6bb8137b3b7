/*
 * Moves setups between files and the main window, through menu items, the recent list, built-in
 * scenarios and dropped files. Each way of opening a file ends in openPath, which refuses during a
 * run, reads the file and changes the window only if the reading succeeded. Saving goes the other
 * way: heldSetup gathers the host's boxes and adds the title, description and extensions kept
 * here. lastFile_ and lastScenario_ tell where the held setup came from, and setting one clears
 * the other. The recent files and the last folder live in QSettings and are read afresh at each
 * use.
 */
#include "ui/main/setupactions.h"

#include "engine/messages.h"
#include "ui/common/controls.h"
#include "ui/common/messagebox.h"
#include "ui/main/setuphost.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace ondix {

namespace {

// Kept with its dot for testing and completing names; the file dialog gets it without, through
// mid(1).
const QString suffix = QStringLiteral(".ondix");
// A changed key would leave the lists and folders already stored under the old one unread.
const QString recentKey = QStringLiteral("setups/recentFiles");
const QString folderKey = QStringLiteral("setups/lastFolder");

// The texts of the setup commands, in the installed language.
namespace texts {
QString fileFilter()
{
    return QCoreApplication::translate("ondix::SetupActions", "Установки Ondix (*.ondix)");
}
QString openTitle()
{
    return QCoreApplication::translate("ondix::SetupActions", "Открыть установку");
}
QString saveTitle()
{
    return QCoreApplication::translate("ondix::SetupActions", "Сохранить установку");
}
QString refusedDuringRun()
{
    return QCoreApplication::translate(
        "ondix::SetupActions",
        "Установку нельзя открыть во время эксперимента: он читает свои данные из "
        "полей. Остановите эксперимент и откройте установку снова.");
}
QString forgetQuestion()
{
    return QCoreApplication::translate("ondix::SetupActions",
                                       "Убрать ее из списка недавних установок?");
}
//: The name proposed for a setup file saved before any was opened, without its
//: suffix .ondix.
QString untitled()
{
    return QCoreApplication::translate("ondix::SetupActions", "установка");
}
QString opened(const QString& path)
{
    return QCoreApplication::translate("ondix::SetupActions", "Установка открыта: %1")
        .arg(QDir::toNativeSeparators(path));
}
QString saved(const QString& path)
{
    return QCoreApplication::translate("ondix::SetupActions", "Установка сохранена: %1")
        .arg(QDir::toNativeSeparators(path));
}
QString replaceQuestion(const QString& path)
{
    return QCoreApplication::translate("ondix::SetupActions",
                                       "Файл «%1» уже существует. Заменить его?")
        .arg(QDir::toNativeSeparators(path));
}
} // namespace texts

// A text shown as a menu item's caption as it stands: '&' marks no mnemonic.
QString literalCaption(QString text)
{
    // "A&B.ondix" becomes "A&&B.ondix", which the menu draws as "A&B.ondix".
    return text.replace(u'&', QStringLiteral("&&"));
}

bool hasSetupSuffix(const QString& path)
{
    return path.endsWith(suffix, Qt::CaseInsensitive);
}

} // namespace

// Returns an empty string when the dialog is dismissed, which callers take as a cancel.
QString chooseSetupFile(QWidget* parent, const SetupFileQuestion& question)
{
    const bool save = question.purpose == SetupFileQuestion::Save;
    QFileDialog dialog(parent, save ? texts::saveTitle() : texts::openTitle(), question.folder,
                       texts::fileFilter());
    dialog.setObjectName(QStringLiteral("setupFileDialog"));
    // Qt wants this option set before the dialog's other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets it, before the dialog asks about
    // replacing a file of that name.
    dialog.setDefaultSuffix(suffix.mid(1));
    if (save) dialog.selectFile(QDir(question.folder).filePath(question.proposedName));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

// The two strings go in as the first contents of the boxes and are written back only on OK, so
// after a cancel the caller still has its old texts.
bool describeSetup(QWidget* parent, QString& title, QString& description)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(
        QCoreApplication::translate("ondix::SetupActions", "Сохранить установку"));
    auto* titleBox = new QLineEdit(title, &dialog);
    titleBox->setObjectName(QStringLiteral("setupTitle"));
    auto* descriptionBox = new QPlainTextEdit(description, &dialog);
    descriptionBox->setObjectName(QStringLiteral("setupDescription"));
    // Tab moves on to the buttons instead of typing a tab into the text.
    descriptionBox->setTabChangesFocus(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QCoreApplication::translate("ondix::SetupActions", "&Название:"), titleBox);
    form->addRow(QCoreApplication::translate("ondix::SetupActions", "&Описание:"), descriptionBox);
    form->addRow(buttons);
    dialog.resize(520, 280);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Read while the dialog still exists, since it owns the boxes. A title of blanks only comes
    // back empty, which saveChosenFile turns into no title at all.
    title = titleBox->text().trimmed();
    description = descriptionBox->toPlainText().trimmed();
    return true;
}

// Accepts exactly one local file with the setup suffix; two files at once, a web link or plain
// text give an empty string. Only the name is looked at, as this runs on every drag move; whether
// the file can be read shows at opening.
QString droppedSetupFile(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    return hasSetupSuffix(path) ? path : QString();
}

SetupActions::SetupActions(SetupHost& host, QWidget& window)
    : QObject(&window), host_(host), window_(window)
{
    setObjectName(QStringLiteral("setupActions"));
    buildFileItems();
    buildScenarioMenu();
    window_.setAcceptDrops(true);
    // Comes after the window's boxes have been made: the search for children finds only those that
    // exist at this moment.
    watchDrops(&window_);
}

void SetupActions::buildFileItems()
{
    open_ = makeAction(
        this, "actionOpenSetup", tr("&Открыть установку…"), QKeySequence(Qt::CTRL | Qt::Key_O),
        tr("Открыть файл установки (.ondix) в поля ввода (Ctrl+O)"), &SetupActions::openChosenFile);

    save_ = makeAction(
        this, "actionSaveSetup", tr("&Сохранить установку…"), QKeySequence(Qt::CTRL | Qt::Key_S),
        tr("Сохранить поля ввода в файл установки (Ctrl+S)"), &SetupActions::saveChosenFile);

    recent_ = new QMenu(tr("&Недавние установки"), &window_);
    recent_->setObjectName(QStringLiteral("menuRecentSetups"));
    recent_->setToolTipsVisible(true);
    clearRecent_ = new QAction(tr("О&чистить список"), this);
    clearRecent_->setObjectName(QStringLiteral("actionClearRecentSetups"));
    // Clearing stores an empty list, which also rebuilds the menu and disables it.
    connect(clearRecent_, &QAction::triggered, this, [this] { setRecentFiles({}); });
    // Needs both recent_ and clearRecent_, so it comes last.
    fillRecentMenu();
}

void SetupActions::buildScenarioMenu()
{
    scenarioMenu_ = new QMenu(tr("С&ценарии"), &window_);
    scenarioMenu_->setObjectName(QStringLiteral("menuScenarios"));
    scenarioMenu_->setToolTipsVisible(true);
    for (const Scenario& scenario : scenarios()) {
        QAction* item = scenarioMenu_->addAction(literalCaption(scenario.title));
        item->setObjectName(QStringLiteral("actionScenario:") + scenario.id);
        item->setData(scenario.id);
        item->setToolTip(scenario.description);
        item->setStatusTip(scenario.description);
        // The lambda holds its own copy of the scenario and does not depend on the loop's
        // reference.
        connect(item, &QAction::triggered, this, [this, scenario] { openScenario(scenario); });
    }
}

void SetupActions::watchDrops(QWidget* widget)
{
    // A box takes dropped text itself: it sees a setup file first here.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (child->acceptDrops()) child->installEventFilter(this);
}

// True means that the user has been told and the caller must stop without touching the boxes.
bool SetupActions::refusedDuringRun()
{
    if (!host_.running()) return false;
    showMessageBox(&window_, texts::refusedDuringRun(), messages::title());
    return true;
}

// Replaces the whole held setup, the extensions included, so nothing of the previous one gets into
// the next save. The status comes last, so that it is what stays on the line after the boxes have
// been filled.
void SetupActions::apply(const Setup& setup, const QString& status)
{
    host_.applySetup(setup);
    title_ = setup.title;
    description_ = setup.description;
    extensions_ = setup.extensions;
    host_.showStatus(status);
}

bool SetupActions::openFile(const QString& path)
{
    return openPath(path, OnFailure::Tell);
}

// Returns true only if the setup is now in the window. A refusal or a failed reading leaves the
// boxes, the held texts and lastFile_ as they were.
bool SetupActions::openPath(const QString& path, OnFailure failure)
{
    if (refusedDuringRun()) return false;
    // The recent list compares paths as text, so each file is entered in its absolute form:
    // "a.ondix" opened from /home/u is kept as /home/u/a.ondix.
    const QString file = QFileInfo(path).absoluteFilePath();
    const SetupReading reading = openSetupFile(file);
    if (!reading.setup) {
        // A file picked from the recent list may have been moved or deleted, so there the message
        // also offers to drop it from the list.
        if (failure == OnFailure::Tell)
            showMessageBox(&window_, reading.error, messages::title());
        else if (askYesNoBox(&window_,
                             reading.error + QStringLiteral("\n\n") + texts::forgetQuestion(),
                             messages::title()) == Reply::Yes)
            forget(file);
        return false;
    }
    apply(*reading.setup, texts::opened(file));
    lastFile_ = file;
    lastScenario_.clear();
    remember(file);
    return true;
}

bool SetupActions::openScenario(const Scenario& scenario)
{
    if (refusedDuringRun()) return false;
    // title_ and description_ are taken from the scenario's setup here; the call below changes
    // only what the window shows.
    apply(scenario.setup, scenario.description.isEmpty() ? scenario.title : scenario.description);
    // In the language of the program, as the menu shows it.
    host_.showSetupText(scenario.title, scenario.description);
    // Without this the next save would propose the file opened earlier. Now it proposes the
    // scenario's id as the name.
    lastFile_.clear();
    lastScenario_ = scenario.id;
    return true;
}

// Writes what the boxes hold at this moment, also during a run, since it only reads them. An empty
// error text means success; after a failure the last file and the recent list stay unchanged.
bool SetupActions::saveFile(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString error = saveSetupFile(file, heldSetup());
    if (!error.isEmpty()) {
        showMessageBox(&window_, error, messages::title());
        return false;
    }
    lastFile_ = file;
    lastScenario_.clear();
    remember(file);
    host_.showStatus(texts::saved(file));
    return true;
}

// The inputs are taken as typed, without checking that they are numbers.
Setup SetupActions::heldSetup() const
{
    Setup setup;
    for (const InputBoxRow& row : inputBoxes)
        setup.inputs.insert(row.box, host_.inputText(row.box));
    const FormulaChoice choice = host_.formula();
    setup.formula = choice.mode;
    for (CheckBox box : checkBoxes)
        setup.checks.insert(box, choice.checked(box));
    setup.picture = host_.pictureText();
    setup.title = title_;
    setup.description = description_;
    setup.periods = host_.periods();
    // Carried over from the setup last applied, so that saving it again keeps them.
    setup.extensions = extensions_;
    return setup;
}

void SetupActions::openChosenFile()
{
    // Before the dialog: what the user picks could not be opened anyway.
    if (refusedDuringRun()) return;
    // Starts beside the file last opened or saved, and falls back on the stored folder when there
    // is none.
    const QString folder = lastFile_.isEmpty() ? lastFolder() : QFileInfo(lastFile_).path();
    const QString path = chooser_(&window_, {SetupFileQuestion::Open, folder, {}});
    if (path.isEmpty()) return;
    // Kept even if the file then turns out to be unreadable.
    rememberFolder(path);
    openFile(path);
}

// Asks for the texts first and for the file second. A cancel in the first dialog changes nothing;
// a cancel in the second writes no file, but the new title and description stay held and shown.
void SetupActions::saveChosenFile()
{
    QString title = title_.value_or(QString()), description = description_.value_or(QString());
    if (!describer_(&window_, title, description)) return;
    // Empty, they are left out of the file.
    title_ = title.isEmpty() ? std::nullopt : std::optional(title);
    description_ = description.isEmpty() ? std::nullopt : std::optional(description);
    host_.showSetupText(title, description);
    SetupFileQuestion question{SetupFileQuestion::Save, lastFolder(), {}};
    if (!lastFile_.isEmpty()) {
        question.folder = QFileInfo(lastFile_).path();
        question.proposedName = QFileInfo(lastFile_).fileName();
    } else {
        // After a scenario with the id "abc" the name proposed is "abc.ondix"; with neither file
        // nor scenario it is the translated word for a setup.
        question.proposedName =
            (lastScenario_.isEmpty() ? texts::untitled() : lastScenario_) + suffix;
    }
    QString path = chooser_(&window_, question);
    if (path.isEmpty()) return;
    // The dialog adds its default suffix only to names without one, so "run.txt" arrives as typed
    // and becomes "run.txt.ondix" here.
    if (!hasSetupSuffix(path)) {
        // The dialog asked about the name as typed, not about this one.
        path += suffix;
        if (QFileInfo::exists(path) &&
            askYesNoBox(&window_, texts::replaceQuestion(path), messages::title()) != Reply::Yes)
            return;
    }
    rememberFolder(path);
    saveFile(path);
}

// Cleans the stored list before cutting it, so that blanks and repeats do not use up places among
// the maxRecentFiles entries.
QStringList SetupActions::recentFiles() const
{
    QStringList files = QSettings().value(recentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, maxRecentFiles);
}

void SetupActions::setRecentFiles(const QStringList& files)
{
    QSettings().setValue(recentKey, files.mid(0, maxRecentFiles));
    fillRecentMenu();
}

// Moves the path to the front: with A, B, C stored, remembering C gives C, A, B. A new path in a
// full list pushes out the last one.
void SetupActions::remember(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    setRecentFiles(files);
}

void SetupActions::forget(const QString& path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    setRecentFiles(files);
}

void SetupActions::fillRecentMenu()
{
    // The item chosen may be the one that changed the list: the old items go
    // once its signal has returned.
    for (QAction* item : recent_->actions()) {
        // The old separator goes the same way as the file items; clearRecent_ is only taken out,
        // to be added again at the end.
        recent_->removeAction(item);
        if (item != clearRecent_) item->deleteLater();
    }
    const QStringList files = recentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        const QString shown = QDir::toNativeSeparators(path);
        // The number becomes the mnemonic: the first file is "&1 name". The name is put in by the
        // last arg(), so a "%1" within it is not taken for a place marker.
        QAction* item = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(literalCaption(QFileInfo(path).fileName())),
            recent_);
        item->setData(path);
        item->setToolTip(shown);
        item->setStatusTip(shown);
        connect(item, &QAction::triggered, this,
                [this, path] { openPath(path, OnFailure::OfferToForget); });
        recent_->addAction(item);
    }
    recent_->addSeparator();
    recent_->addAction(clearRecent_);
    // The submenu cannot be opened while there are no files, so its clearing item is out of reach
    // then too.
    recent_->menuAction()->setEnabled(!files.isEmpty());
}

// A stored folder that has since been deleted is passed over for the documents folder, and that
// for the home folder if it is missing.
QString SetupActions::lastFolder() const
{
    const QString folder = QSettings().value(folderKey).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetupActions::rememberFolder(const QString& path)
{
    QSettings().setValue(folderKey, QFileInfo(path).absolutePath());
}

// Sees the events of the window and of its drop-taking children before they do. Returning true
// keeps an event from them; anything that is not a single setup file goes on as usual, so text can
// still be dropped into a box.
bool SetupActions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent is a QDragMoveEvent.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedSetupFile(drag->mimeData()).isEmpty()) break;
        // Both entering and moving are accepted here, as a box under the pointer could otherwise
        // turn the file down.
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = droppedSetupFile(drop->mimeData());
        if (path.isEmpty()) break;
        drop->acceptProposedAction();
        // Opened once the drop is over: the program it came from waits for
        // the answer, and a message box must not keep it waiting.
        QMetaObject::invokeMethod(
            this, [this, path] { openFile(path); }, Qt::QueuedConnection);
        // Keeps the box from inserting the file's address as text. Whether a run is going is
        // checked later, in openPath, when the queued call is carried out.
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ondix
