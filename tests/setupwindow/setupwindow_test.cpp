// The main window's setup commands: opening and saving setup files through the
// window's boxes, the recent files, drops, the scenarios menu, and the refusal
// to open anything while a run reads the boxes.
#include "engine/scenarios.h"
#include "tests/main/form1fixture.h"
#include "tests/setup/localeguard.h"
#include "tests/support/oddfiles.h"
#include "tests/support/temporaryfolder.h"
#include "ui/main/setupactions.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

using ondix::Scenario;
using ondix::SetupActions;
using ondix::SetupFileQuestion;
using ondixtest::english;
using ondixtest::makeOddFile;
using ondixtest::OddKind;
using ondixtest::oddKindName;
using ondixtest::oddKinds;
using ondixtest::russian;
using ondixtest::UserLocale;

namespace {

const QString refusal =
    QStringLiteral("Установку нельзя открыть во время эксперимента: он читает свои данные из "
                   "полей. Остановите эксперимент и откройте установку снова.");

QByteArray setupBytes(const char* members)
{
    return QByteArray("{\"format\": \"ondix-setup\", \"version\": 1") +
           (*members ? QByteArray(", ") + members : QByteArray()) + "}";
}

} // namespace

class SetupWindowTest : public Form1Test
{
protected:
    void SetUp() override
    {
        // What an earlier test remembered is no part of this one.
        guiApp();
        QSettings().remove(QStringLiteral("setups"));
        Form1Test::SetUp();
        ASSERT_TRUE(folder.isValid());
        actions().setFileChooser([this](QWidget*, const SetupFileQuestion& question) {
            questions.append(question);
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
        describeAs(std::nullopt);
    }

    SetupActions& actions() const { return form->setupActions(); }
    // The answer to the title and description asked before a save: the
    // given ones, those shown as they are (nullopt), or a cancel (an empty
    // list).
    void describeAs(std::optional<QStringList> answer)
    {
        actions().setDescriber([this, answer](QWidget*, QString& title, QString& description) {
            described.append({title, description});
            if (!answer) return true;
            if (answer->isEmpty()) return false;
            title = answer->value(0), description = answer->value(1);
            return true;
        });
    }
    QList<QStringList> described;

    QString write(const QString& name, const QByteArray& bytes) const
    {
        return ondixtest::writeFile(folder, name, bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every control a setup could change, and the output boxes: name -> text
    // or checked state.
    QMap<QString, QString> controls() const
    {
        QMap<QString, QString> all;
        for (const QLineEdit* edit : form->clientArea()->findChildren<QLineEdit*>())
            all.insert(edit->objectName(), edit->text());
        for (const QAbstractButton* b : form->clientArea()->findChildren<QAbstractButton*>())
            if (b->isCheckable()) all.insert(b->objectName(), b->isChecked() ? "on" : "off");
        return all;
    }
    bool checked(const char* name) const { return control<QAbstractButton>(name)->isChecked(); }
    QString status() const { return form->statusBar()->currentMessage(); }

    // What a drag from a file manager carries: the files' addresses, and
    // perhaps their paths as text as well.
    static std::unique_ptr<QMimeData> files(const QList<QUrl>& urls, const QString& text = {})
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        if (!text.isEmpty()) data->setText(text);
        return data;
    }
    // Whether the widget takes a drag entering it; Qt delivers a drop only to
    // a widget that took the drag.
    static bool dragEnter(QWidget* target, const QMimeData* data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        return enter.isAccepted();
    }
    static bool drop(QWidget* target, const QMimeData* data)
    {
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // Runs the queued events: a drop opens its file after the drop.
    static void settle() { QCoreApplication::processEvents(); }

    QTemporaryDir folder;
    QStringList chosen; // what the file dialog answers, in turn; then Cancel
    QList<SetupFileQuestion> questions;
};

TEST_F(SetupWindowTest, OpeningAFileSetsWhatItHoldsAndLeavesTheRest)
{
    control<QCheckBox>("Check2")->setChecked(true);
    setText("Text2", QStringLiteral("typed"));
    setText("Text13", QStringLiteral("out"));
    const QMap<QString, QString> before = controls();

    const QString path = write(
        "part.ondix",
        setupBytes("\"inputs\": {\"Text1\": \"12.5\", \"Text9\": \"1E-3\", \"Text12\": \"340\","
                   " \"Text19\": \"5 м\"}, \"formula\": \"lorentz\","
                   " \"checks\": {\"Check1\": true, \"Check3\": true}, \"picture\": \"7\""));
    ModalAnswerer answerer;
    ASSERT_TRUE(actions().openFile(path));
    EXPECT_TRUE(answerer.boxes.isEmpty());

    QMap<QString, QString> expected = before;
    expected["Text1"] = "12,5"; // a point in the file, the Russian comma in the box
    expected["Text9"] = "1E-3";
    expected["Text12"] = "340";
    expected["Text19"] = "5 м"; // no number: as it stands
    expected["Text21"] = "7";
    expected["Option1"] = "off";
    expected["Option2"] = "off";
    expected["Option3"] = "on";
    expected["Check1"] = "on";
    expected["Check3"] = "on";
    expected["Check2"] = "off"; // excluded by Check3, as a click on Check3 does
    EXPECT_EQ(controls(), expected);
    EXPECT_EQ(status(), QStringLiteral("Установка открыта: ") + QDir::toNativeSeparators(path));
    // The start of a long text shows.
    EXPECT_EQ(box("Text1")->cursorPosition(), 0);
}

TEST_F(SetupWindowTest, EachFormulaChoosesItsOptionAndNoFormulaKeepsTheChoice)
{
    struct Case
    {
        const char* members;
        const char* before; // the option checked before opening
        const char* after;  // and after
    };
    const Case cases[] = {
        {"\"formula\": \"shockwave\"", "Option2", "Option1"},
        {"\"formula\": \"lorentz\"", "Option2", "Option3"},
        {"\"formula\": \"retarded\"", "Option1", "Option2"},
        {"", "Option3", "Option3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        control<QRadioButton>(c.before)->setChecked(true);
        QMap<QString, QString> expected = controls();
        ASSERT_TRUE(actions().openFile(write("f.ondix", setupBytes(c.members))));
        for (const char* option : {"Option1", "Option2", "Option3"})
            expected[option] = qstrcmp(option, c.after) == 0 ? "on" : "off";
        EXPECT_EQ(controls(), expected);
    }
}

TEST_F(SetupWindowTest, EveryBadFileGivesOneBoxNamingItAndChangesNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"not-json.ondix", "{\"format\": \"ondix-setup\", \"version\": 1,", "строка 1"},
        {"other-format.ondix", "{\"format\": \"csv\", \"version\": 1}", "формат \"csv\""},
        {"newer.ondix", "{\"format\": \"ondix-setup\", \"version\": 2}", "версия 2 новее"},
        {"mode.ondix", setupBytes("\"formula\": \"einstein\""), "неизвестный режим \"einstein\""},
        {"type.ondix", setupBytes("\"inputs\": {\"Text1\": 5}"), "\"Text1\""},
        {"check-type.ondix", setupBytes("\"checks\": {\"Check1\": \"yes\"}"), "\"Check1\""},
        {"output-box.ondix", setupBytes("\"inputs\": {\"Text13\": \"1\"}"), "\"Text13\""},
        {"both-checks.ondix", setupBytes("\"checks\": {\"Check2\": true, \"Check3\": true}"),
         "Check2"},
        {"later-fault.ondix",
         setupBytes("\"inputs\": {\"Text1\": \"1\"}, \"formula\": \"lorentz\", \"picture\": 3"),
         "\"picture\""},
    };
    // Whatever a good file sets, a bad one must not: these differ from it.
    setText("Text1", QStringLiteral("99"));
    control<QCheckBox>("Check1")->setChecked(true);
    const QStringList recentBefore = actions().recentFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromUtf8(c.name), c.bytes);
        const QMap<QString, QString> before = controls();
        const QString statusBefore = status();
        ModalAnswerer answerer;
        EXPECT_FALSE(actions().openFile(path));
        ASSERT_EQ(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
        EXPECT_EQ(answerer.boxes[0].buttons, QMessageBox::Ok);
        const QString text = answerer.boxes[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("«") + QDir::toNativeSeparators(path) + "»"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
        EXPECT_EQ(controls(), before);
        EXPECT_EQ(status(), statusBefore);
    }
    // A file that would not open is not one to open again.
    EXPECT_EQ(actions().recentFiles(), recentBefore);

    ModalAnswerer answerer;
    EXPECT_FALSE(actions().openFile(folder.filePath("missing.ondix")));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_TRUE(answerer.boxes[0].text.contains(QStringLiteral("нет такого файла")));
}

// A setup saved under one locale and opened under another shows the same
// values, each number in the locale of the opening; a text that is no number
// comes back as it was.
TEST_F(SetupWindowTest, SaveThenOpenRoundTripsUnderCrossedLocales)
{
    struct Side
    {
        const QLocale& locale;
        const char* x1;  // 86.60254 as the locale writes it
        const char* v0;  // 0.2
        const char* vx2; // -6.5
    };
    const Side ru{russian, "86,60254", "0,2", "-6,5"};
    const Side en{english, "86.60254", "0.2", "-6.5"};
    const std::pair<const Side*, const Side*> crossings[] = {
        {&ru, &en}, {&en, &ru}, {&ru, &ru}, {&en, &en}};
    int n = 0;
    for (const auto& [saving, opening] : crossings) {
        SCOPED_TRACE(saving->locale.name().toStdString() + " -> " +
                     opening->locale.name().toStdString());
        const QString path = folder.filePath(QStringLiteral("trip%1.ondix").arg(++n));
        {
            UserLocale locale(saving->locale);
            openForm();
            setText("Text1", QString::fromUtf8(saving->x1));
            setText("Text4", QString::fromUtf8(saving->vx2));
            setText("Text11", QString::fromUtf8(saving->v0));
            setText("Text2", QStringLiteral("abc"));     // no number
            setText("Text3", QStringLiteral("1 234,5")); // a group separator: no number
            setText("Text9", QStringLiteral("1E-3"));
            setText("Text19", QString());
            setText("Text21", QStringLiteral("12"));
            control<QRadioButton>("Option1")->setChecked(true);
            control<QCheckBox>("Check1")->setChecked(true);
            control<QCheckBox>("Check2")->setChecked(true);
            ModalAnswerer answerer;
            ASSERT_TRUE(actions().saveFile(path));
            EXPECT_TRUE(answerer.boxes.isEmpty());
        }
        const QByteArray file = read(path);
        EXPECT_TRUE(file.contains("\"Text1\": \"86.60254\"")) << file.toStdString();
        EXPECT_TRUE(file.contains("\"Text4\": \"-6.5\""));
        EXPECT_TRUE(file.contains("\"formula\": \"shockwave\""));

        UserLocale locale(opening->locale);
        openForm();
        ModalAnswerer answerer;
        ASSERT_TRUE(actions().openFile(path));
        EXPECT_EQ(box("Text1")->text(), QString::fromUtf8(opening->x1));
        EXPECT_EQ(box("Text4")->text(), QString::fromUtf8(opening->vx2));
        EXPECT_EQ(box("Text11")->text(), QString::fromUtf8(opening->v0));
        EXPECT_EQ(box("Text2")->text(), QStringLiteral("abc"));
        EXPECT_EQ(box("Text3")->text(), QStringLiteral("1 234,5"));
        EXPECT_EQ(box("Text9")->text(), QStringLiteral("1E-3"));
        EXPECT_EQ(box("Text19")->text(), QString());
        EXPECT_EQ(box("Text21")->text(), QStringLiteral("12"));
        // The defaults that were saved unchanged.
        EXPECT_EQ(box("Text10")->text(), QStringLiteral("20"));
        EXPECT_EQ(box("Text12")->text(), QStringLiteral("20"));
        EXPECT_TRUE(checked("Option1"));
        EXPECT_TRUE(checked("Check1"));
        EXPECT_TRUE(checked("Check2"));
        EXPECT_FALSE(checked("Check3"));
        EXPECT_TRUE(answerer.boxes.isEmpty());
    }
}

TEST_F(SetupWindowTest, SavingKeepsTheTitleOfTheSetupOpenedLast)
{
    const QString source =
        write("titled.ondix",
              setupBytes("\"title\": \"Урок 3\", \"description\": \"Для 9 класса\","
                         " \"x-editor\": {\"color\": \"red\"}, \"inputs\": {\"Text3\": \"7\"}"));
    ASSERT_TRUE(actions().openFile(source));
    setText("Text4", QStringLiteral("8"));
    const QString copy = folder.filePath("copy.ondix");
    ASSERT_TRUE(actions().saveFile(copy));
    const QByteArray bytes = read(copy);
    EXPECT_TRUE(bytes.contains("\"title\": \"Урок 3\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"description\": \"Для 9 класса\""));
    EXPECT_TRUE(bytes.contains("\"x-editor\""));
    EXPECT_TRUE(bytes.contains("\"Text3\": \"7\""));
    EXPECT_TRUE(bytes.contains("\"Text4\": \"8\""));
    EXPECT_EQ(status(), QStringLiteral("Установка сохранена: ") + QDir::toNativeSeparators(copy));

    // A file without them: the next save has none either.
    ASSERT_TRUE(actions().openFile(write("plain.ondix", setupBytes(""))));
    ASSERT_TRUE(actions().saveFile(copy));
    EXPECT_FALSE(read(copy).contains("\"title\""));
    EXPECT_FALSE(read(copy).contains("\"x-editor\""));

    // A scenario gives its own.
    const Scenario scenario = ondix::scenarios().value(1);
    ASSERT_TRUE(actions().openScenario(scenario));
    ASSERT_TRUE(actions().saveFile(copy));
    EXPECT_TRUE(read(copy).contains(("\"title\": \"" + scenario.title + "\"").toUtf8()));
}

// A file's periods ends the window's runs there and is saved again; a file
// without one runs to the last period.
TEST_F(SetupWindowTest, PeriodsOfAFileEndsTheRunsAndIsSavedAgain)
{
    ASSERT_TRUE(actions().openFile(
        write("p.ondix", setupBytes("\"periods\": 3, \"inputs\": {\"Text10\": \"0\"}, "
                                    "\"checks\": {\"Check1\": true}"))));
    EXPECT_EQ(form->periods(), 3);
    click(button("Command1"));
    EXPECT_EQ(form->state().lastClosed, 3);
    EXPECT_EQ(form->state().k, 3);

    const QString copy = folder.filePath("copy.ondix");
    ASSERT_TRUE(actions().saveFile(copy));
    EXPECT_TRUE(read(copy).contains("\"periods\": 3")) << read(copy).toStdString();

    ASSERT_TRUE(actions().openFile(write("plain.ondix", setupBytes(""))));
    EXPECT_EQ(form->periods(), std::nullopt);
    EXPECT_EQ(form->host().closingPeriod(), 99);
    EXPECT_FALSE(form->setPeriods(1));
    EXPECT_FALSE(form->setPeriods(100));
    EXPECT_EQ(form->periods(), std::nullopt);
}

// «Сохранить установку…» asks for the title and the description first,
// showing those of the setup opened last; they go into the file and the
// scene's panel. A cancel saves nothing.
TEST_F(SetupWindowTest, TheSaveAsksForTheTitleAndTheDescription)
{
    const Scenario fly = ondix::scenarios().value(8);
    ASSERT_TRUE(actions().openScenario(fly));
    const QString path = folder.filePath("mine.ondix");
    describeAs(QStringList{});
    chosen = {path};
    actions().saveChosenFile();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(questions.isEmpty()); // no file asked for
    ASSERT_EQ(described.size(), 1);
    EXPECT_EQ(described[0], (QStringList{fly.title, fly.description}));

    describeAs(QStringList{"Мой урок", "Две\nстроки"});
    actions().saveChosenFile();
    const QByteArray bytes = read(path);
    EXPECT_TRUE(bytes.contains("\"title\": \"Мой урок\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"description\": \"Две\\nстроки\"")) << bytes.toStdString();
    EXPECT_EQ(form->setupTitle(), "Мой урок");

    // Emptied, they are left out.
    describeAs(QStringList{"", ""});
    chosen = {path};
    actions().saveChosenFile();
    EXPECT_FALSE(read(path).contains("\"title\""));
}

TEST_F(SetupWindowTest, AFailedSaveGivesOneBoxAndKeepsTheOldFile)
{
    const QString nowhere = folder.filePath("no-such-folder/x.ondix");
    ModalAnswerer answerer;
    EXPECT_FALSE(actions().saveFile(nowhere));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
    EXPECT_TRUE(answerer.boxes[0].text.contains(QDir::toNativeSeparators(nowhere)));
    EXPECT_TRUE(answerer.boxes[0].text.contains(QStringLiteral("нет такой папки")));
    EXPECT_TRUE(actions().recentFiles().isEmpty());

    // Both exclusive boxes checked (from code: a click clears the other) would
    // give a file that does not open again: nothing is written.
    const QString kept = write("kept.ondix", "old");
    control<QCheckBox>("Check2")->setChecked(true);
    control<QCheckBox>("Check3")->setChecked(true);
    EXPECT_FALSE(actions().saveFile(kept));
    EXPECT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(read(kept), QByteArray("old"));
}

TEST_F(SetupWindowTest, TheDialogsStartInTheLastFolderAndSaveAddsTheSuffix)
{
    QDir(folder.path()).mkdir("lessons");
    const QString lessons = folder.filePath("lessons");
    const QString good = write("lessons/good.ondix", setupBytes("\"inputs\": {\"Text3\": \"4\"}"));

    // Ctrl+O asks for a file to open.
    chosen = {good};
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].purpose, SetupFileQuestion::Open);
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("4"));

    // Ctrl+S proposes the file opened last, in its folder.
    chosen = {folder.filePath("lessons/second")};
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[1].purpose, SetupFileQuestion::Save);
    EXPECT_EQ(questions[1].folder, lessons);
    EXPECT_EQ(questions[1].proposedName, QStringLiteral("good.ondix"));
    // A name without the suffix gets it.
    EXPECT_TRUE(read(lessons + "/second.ondix").contains("\"Text3\": \"4\""));
    EXPECT_FALSE(QFile::exists(lessons + "/second"));

    // A new window starts in the folder used last; with nothing opened it
    // proposes a name of its own, and after a scenario the scenario's.
    openForm();
    actions().setFileChooser([this](QWidget*, const SetupFileQuestion& question) {
        questions.append(question);
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    });
    describeAs(std::nullopt);
    actions().openChosenFile();
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[2].folder, lessons);
    actions().saveChosenFile();
    ASSERT_EQ(questions.size(), 4);
    EXPECT_EQ(questions[3].folder, lessons);
    EXPECT_EQ(questions[3].proposedName, QStringLiteral("установка.ondix"));
    const Scenario fly = ondix::scenarios().value(8);
    actions().openScenario(fly);
    actions().saveChosenFile();
    EXPECT_EQ(questions.value(4).proposedName, fly.id + ".ondix");

    // Another suffix keeps its text and gets .ondix after it; a file of that
    // name is replaced only when the user says so.
    const QString existing = write("lessons/old.txt.ondix", "old");
    {
        ModalAnswerer no({QMessageBox::No});
        chosen = {lessons + "/old.txt"};
        actions().saveChosenFile();
        ASSERT_EQ(no.boxes.size(), 1);
        EXPECT_TRUE(no.boxes[0].text.contains(QDir::toNativeSeparators(existing)));
        EXPECT_EQ(read(existing), QByteArray("old"));
    }
    ModalAnswerer yes({QMessageBox::Yes});
    chosen = {lessons + "/old.txt"};
    actions().saveChosenFile();
    EXPECT_EQ(yes.boxes.size(), 1);
    EXPECT_TRUE(read(existing).startsWith("{"));
    EXPECT_FALSE(QFile::exists(lessons + "/old.txt"));
}

// The program's own chooser: Qt's dialog with the setups' filter, in the
// folder it is given, proposing the name it is given.
TEST_F(SetupWindowTest, TheFileDialogIsQtsOwnWithTheSetupFilter)
{
    const QString good = write("good.ondix", setupBytes("\"inputs\": {\"Text7\": \"3\"}"));
    struct Seen
    {
        QString folder, name;
        QStringList filters;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        bool native = true;
    };
    // Looks at the dialog once it is up, then types the name and accepts.
    auto answer = [](Seen& seen, const QString& typed) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &seen, typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer->stop();
            timer->deleteLater();
            seen.folder = dialog->directory().absolutePath();
            seen.filters = dialog->nameFilters();
            seen.mode = dialog->acceptMode();
            seen.native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            const QStringList selected = dialog->selectedFiles();
            seen.name = selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName();
            auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nameBox) nameBox->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        timer->start(5);
    };
    Seen open;
    answer(open, good);
    EXPECT_EQ(ondix::chooseSetupFile(form.get(), {SetupFileQuestion::Open, folder.path(), {}}),
              good);
    EXPECT_EQ(open.folder, folder.path());
    EXPECT_EQ(open.filters, QStringList{QStringLiteral("Установки Ondix (*.ondix)")});
    EXPECT_EQ(open.mode, QFileDialog::AcceptOpen);
    EXPECT_FALSE(open.native);

    Seen save;
    answer(save, QStringLiteral("lesson"));
    EXPECT_EQ(ondix::chooseSetupFile(form.get(), {SetupFileQuestion::Save, folder.path(),
                                                  QStringLiteral("receiver-recedes.ondix")}),
              folder.filePath("lesson.ondix"));
    EXPECT_EQ(save.folder, folder.path());
    EXPECT_EQ(save.name, QStringLiteral("receiver-recedes.ondix"));
    EXPECT_EQ(save.mode, QFileDialog::AcceptSave);
}

TEST_F(SetupWindowTest, TheRecentListKeepsTheLastEightMostRecentFirst)
{
    QStringList paths;
    for (int i = 1; i <= 10; ++i)
        paths.append(write(QStringLiteral("s%1.ondix").arg(i),
                           setupBytes(qPrintable(QStringLiteral("\"picture\": \"%1\"").arg(i)))));
    QMenu* recent = actions().recentMenu();
    EXPECT_FALSE(recent->menuAction()->isEnabled()); // nothing yet
    for (const QString& path : paths)
        ASSERT_TRUE(actions().openFile(path));
    const QStringList lastEight = {paths[9], paths[8], paths[7], paths[6],
                                   paths[5], paths[4], paths[3], paths[2]};
    EXPECT_EQ(actions().recentFiles(), lastEight);

    // Opening one again, or saving one, brings it to the top.
    ASSERT_TRUE(actions().openFile(paths[5]));
    ASSERT_TRUE(actions().saveFile(paths[0]));
    EXPECT_EQ(actions().recentFiles(), (QStringList{paths[0], paths[5], paths[9], paths[8],
                                                    paths[7], paths[6], paths[4], paths[3]}));

    // The menu shows them in that order, numbered, with their paths in the
    // tooltips, and a new window of the program remembers them.
    openForm();
    recent = actions().recentMenu();
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    QList<QAction*> items = recent->actions();
    ASSERT_EQ(items.size(), 10); // eight, a separator, «Очистить список»
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 s1.ondix"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 s6.ondix"));
    EXPECT_EQ(items[7]->text(), QStringLiteral("&8 s4.ondix"));
    EXPECT_EQ(items[1]->toolTip(), QDir::toNativeSeparators(paths[5]));
    EXPECT_TRUE(items[8]->isSeparator());
    EXPECT_EQ(items[9]->text(), QStringLiteral("О&чистить список"));

    // Choosing one opens it.
    items[1]->trigger();
    EXPECT_EQ(box("Text21")->text(), QStringLiteral("6"));
    EXPECT_EQ(actions().recentFiles().value(0), paths[5]);

    // «Очистить список» empties it.
    recent->actions().last()->trigger();
    EXPECT_TRUE(actions().recentFiles().isEmpty());
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    EXPECT_EQ(recent->actions().size(), 2);
}

TEST_F(SetupWindowTest, ARecentFileThatNoLongerOpensCanBeTakenOffTheList)
{
    const QString kept = write("kept.ondix", setupBytes(""));
    const QString gone = write("gone.ondix", setupBytes(""));
    ASSERT_TRUE(actions().openFile(gone));
    ASSERT_TRUE(actions().openFile(kept));
    ASSERT_TRUE(QFile::remove(gone));
    auto item = [this](const QString& path) -> QAction* {
        for (QAction* a : actions().recentMenu()->actions())
            if (a->data().toString() == path) return a;
        return nullptr;
    };
    const QMap<QString, QString> before = controls();

    // No: the message, and it stays.
    {
        ModalAnswerer answerer({QMessageBox::No});
        ASSERT_NE(item(gone), nullptr);
        item(gone)->trigger();
        ASSERT_EQ(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
        EXPECT_EQ(answerer.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_TRUE(answerer.boxes[0].text.contains(QDir::toNativeSeparators(gone)));
        EXPECT_TRUE(answerer.boxes[0].text.contains(QStringLiteral("нет такого файла")));
        EXPECT_TRUE(answerer.boxes[0].text.contains(
            QStringLiteral("Убрать ее из списка недавних установок?")));
        EXPECT_EQ(actions().recentFiles(), (QStringList{kept, gone}));
    }
    // Yes: it goes, the other stays.
    {
        ModalAnswerer answerer({QMessageBox::Yes});
        item(gone)->trigger();
        ASSERT_EQ(answerer.boxes.size(), 1);
        EXPECT_EQ(actions().recentFiles(), QStringList{kept});
        EXPECT_EQ(item(gone), nullptr);
    }
    EXPECT_EQ(controls(), before);
}

TEST_F(SetupWindowTest, FilesOfTheWrongKindFromTheRecentListOrADropAreRefusedPromptly)
{
    const QMap<QString, QString> before = controls();
    for (const OddKind kind : oddKinds) {
        SCOPED_TRACE(oddKindName(kind));
        const QString odd = folder.filePath(QString("odd%1.ondix").arg(int(kind)));
        if (!makeOddFile(odd, kind)) {
            ASSERT_EQ(kind, OddKind::Device);
            continue;
        }
        // Put on the list by another copy of the program, say.
        QSettings().setValue(QStringLiteral("setups/recentFiles"), QStringList{odd});
        emit form->menu(QStringLiteral("Файл"))->aboutToShow();
        ASSERT_EQ(actions().recentMenu()->actions().value(0)->data().toString(), odd);
        {
            ModalAnswerer answerer({QMessageBox::No});
            actions().recentMenu()->actions().value(0)->trigger();
            ASSERT_EQ(answerer.boxes.size(), 1);
            EXPECT_TRUE(answerer.boxes[0].text.contains(QDir::toNativeSeparators(odd)));
        }
        {
            ModalAnswerer answerer;
            const auto dropped = files({QUrl::fromLocalFile(odd)});
            ASSERT_TRUE(dragEnter(form.get(), dropped.get()));
            EXPECT_TRUE(drop(form.get(), dropped.get()));
            settle();
            ASSERT_EQ(answerer.boxes.size(), 1);
            EXPECT_TRUE(answerer.boxes[0].text.startsWith("Не удалось открыть установку «" +
                                                          QDir::toNativeSeparators(odd) + "»: "));
        }
        EXPECT_EQ(controls(), before);
    }
}

TEST_F(SetupWindowTest, OpeningIsRefusedDuringARunAndSavingIsNot)
{
    const QString good = write("good.ondix", setupBytes("\"inputs\": {\"Text1\": \"1\"}"));
    const QString saved = folder.filePath("during.ondix");
    autoRunWithoutDisplay();
    const QMap<QString, QString> before = controls();
    const Scenario scenario = ondix::scenarios().value(2);
    bool dialogAsked = false;
    actions().setFileChooser([&](QWidget*, const SetupFileQuestion&) {
        dialogAsked = true;
        return good;
    });
    QSet<QString> refusedWhileRunning; // the ways that ran with the run on the stack
    auto during = [&](const char* way, std::function<void()> attempt) {
        return [&, way, attempt] {
            if (form->runInProgress()) refusedWhileRunning.insert(QString::fromUtf8(way));
            attempt();
        };
    };
    atPump(10, during("dialog", [&] { actions().openAction()->trigger(); }));
    atPump(11, during("file", [&] { actions().openFile(good); }));
    atPump(12,
           during("scenario", [&] { actions().scenarioMenu()->actions().value(2)->trigger(); }));
    atPump(13, during("drop", [&] {
               const auto data = files({QUrl::fromLocalFile(good)});
               if (dragEnter(form.get(), data.get())) drop(form.get(), data.get());
           }));
    atPump(14, during("save", [&] { actions().saveFile(saved); }));
    clickAtPump(30, "Command2");
    ModalAnswerer answerer;
    click(button("Command1"));
    EXPECT_EQ(refusedWhileRunning, (QSet<QString>{"dialog", "file", "scenario", "drop", "save"}));
    ASSERT_EQ(answerer.boxes.size(), 4)
        << (answerer.boxes.size() > 4 ? answerer.boxes[4].text.toStdString() : std::string());
    for (const ModalAnswerer::Box& b : answerer.boxes) {
        EXPECT_EQ(b.title, QStringLiteral("Ondix1"));
        EXPECT_EQ(b.text, refusal);
    }
    EXPECT_FALSE(dialogAsked);
    settle();
    EXPECT_EQ(answerer.boxes.size(), 4);
    EXPECT_EQ(controls().value("Text1"), before.value("Text1"));
    EXPECT_EQ(controls().value("Check1"), before.value("Check1"));
    // The run's own boxes are outputs; every input is as it was.
    for (const ondix::InputBoxRow& row : ondix::inputBoxes)
        EXPECT_EQ(box(row.name)->text(), before.value(row.name)) << row.name;
    EXPECT_TRUE(read(saved).contains("\"Text10\": \"0\""));

    // After the run, the same file opens.
    EXPECT_FALSE(form->runInProgress());
    EXPECT_TRUE(actions().openFile(good));
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("1"));
}

TEST_F(SetupWindowTest, ADroppedSetupFileOpensAndOtherDropsAreRefused)
{
    const QString good = write("dropped.ondix", setupBytes("\"inputs\": {\"Text5\": \"-3.5\"}"));
    const QString other = write("notes.txt", "text");
    const QString second = write("second.ondix", setupBytes(""));
    struct Case
    {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
    };
    const Case cases[] = {
        {"a setup file", {QUrl::fromLocalFile(good)}, true},
        {"its suffix in capitals", {QUrl::fromLocalFile(folder.filePath("UPPER.ONDIX"))}, true},
        {"a text file", {QUrl::fromLocalFile(other)}, false},
        {"a name that only ends in ondix", {QUrl::fromLocalFile(folder.filePath("xondix"))}, false},
        {"two setup files", {QUrl::fromLocalFile(good), QUrl::fromLocalFile(second)}, false},
        {"a remote file", {QUrl(QStringLiteral("https://example.org/x.ondix"))}, false},
        {"no file", {}, false},
    };
    EXPECT_TRUE(form->acceptDrops());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dragEnter(form.get(), files(c.urls).get()), c.accepted);
    }

    // A drag that was refused is not dropped; a drop that does not carry what
    // the drag did, should it come, opens nothing either.
    const QMap<QString, QString> before = controls();
    ModalAnswerer answerer;
    const auto text = files({QUrl::fromLocalFile(other)});
    EXPECT_FALSE(dragEnter(form.get(), text.get()));
    EXPECT_FALSE(drop(form.get(), text.get()));
    ASSERT_TRUE(dragEnter(form.get(), files({QUrl::fromLocalFile(good)}).get()));
    EXPECT_FALSE(drop(form.get(), text.get()));
    settle();
    EXPECT_EQ(controls(), before);
    EXPECT_TRUE(answerer.boxes.isEmpty());

    // The setup file opens once the drop is over.
    const auto setup = files({QUrl::fromLocalFile(good)});
    ASSERT_TRUE(dragEnter(form.get(), setup.get()));
    EXPECT_TRUE(drop(form.get(), setup.get()));
    EXPECT_EQ(box("Text5")->text(), before.value("Text5"));
    settle();
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("-3,5"));
    EXPECT_EQ(actions().recentFiles().value(0), good);

    // Over an input box, which would take the path as text, it opens too.
    const QString onBox = write("on-box.ondix", setupBytes("\"inputs\": {\"Text1\": \"77\"}"));
    const auto withText = files({QUrl::fromLocalFile(onBox)}, onBox);
    ASSERT_TRUE(dragEnter(box("Text1"), withText.get()));
    EXPECT_TRUE(drop(box("Text1"), withText.get()));
    settle();
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("77"));
    // Plain text still goes into a box.
    auto plain = std::make_unique<QMimeData>();
    plain->setText(QStringLiteral("42"));
    box("Text2")->clear();
    EXPECT_TRUE(dragEnter(box("Text2"), plain.get()));

    // A dropped file that does not open gives its message.
    const auto missing = files({QUrl::fromLocalFile(folder.filePath("UPPER.ONDIX"))});
    ASSERT_TRUE(dragEnter(form.get(), missing.get()));
    EXPECT_TRUE(drop(form.get(), missing.get()));
    settle();
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_TRUE(answerer.boxes[0].text.contains(QStringLiteral("UPPER.ONDIX")));
}

TEST_F(SetupWindowTest, TheScenariosMenuListsEveryScenarioAndChoosingOneAppliesIt)
{
    const QList<Scenario> all = ondix::scenarios();
    ASSERT_EQ(all.size(), 11);
    QMenu* menu = actions().scenarioMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("С&ценарии"));
    EXPECT_TRUE(form->menu(QStringLiteral("Эксперимент"))->actions().contains(menu->menuAction()));
    EXPECT_TRUE(menu->toolTipsVisible());
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Scenario& s = all[i];
        SCOPED_TRACE(s.id.toStdString());
        EXPECT_EQ(items[i]->text(), QString(s.title).replace("&", "&&"));
        EXPECT_FALSE(s.description.isEmpty());
        EXPECT_EQ(items[i]->toolTip(), s.description);
        EXPECT_EQ(items[i]->statusTip(), s.description);
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Scenario& s = all[i];
        SCOPED_TRACE(s.id.toStdString());

        // Every box the scenario holds shows its value; the status line, its
        // description.
        openForm();
        ModalAnswerer answerer;
        actions().scenarioMenu()->actions()[i]->trigger();
        EXPECT_TRUE(answerer.boxes.isEmpty());
        for (auto it = s.setup.inputs.cbegin(); it != s.setup.inputs.cend(); ++it)
            EXPECT_EQ(box(ondix::inputBox(it.key()).name)->text(), it.value())
                << ondix::inputBox(it.key()).name;
        for (auto it = s.setup.checks.cbegin(); it != s.setup.checks.cend(); ++it)
            EXPECT_EQ(checked(qPrintable(ondix::checkBoxName(it.key()))), it.value())
                << ondix::checkBoxName(it.key()).toStdString();
        EXPECT_EQ(form->formulaChoice().mode,
                  s.setup.formula.value_or(ondix::FormulaMode::Retarded));
        EXPECT_EQ(status(), s.description);
        // A scenario is no file: it does not join the recent ones.
        EXPECT_TRUE(actions().recentFiles().isEmpty());
    }

    // One by its figures, as its file gives them: the receiver approaches a
    // source at rest at 5 m/s, in Auto, by the retarded formula.
    openForm();
    form->findChild<QAction*>(QStringLiteral("actionScenario:receiver-approaches"))->trigger();
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("120"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("-5"));
    EXPECT_EQ(box("Text11")->text(), QStringLiteral("0,2"));
    EXPECT_EQ(box("Text9")->text(), QStringLiteral("1E-3"));
    EXPECT_TRUE(checked("Check1"));
    EXPECT_TRUE(checked("Option2"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Источник стоит, приемник идет к нему")));
}

// The status line keeps the description after the menu that chose it closes.
TEST_F(SetupWindowTest, TheDescriptionStaysOnTheStatusLineAfterTheMenuCloses)
{
    QMenu* experiment = form->menu(QStringLiteral("Эксперимент"));
    QMenu* menu = actions().scenarioMenu();
    const Scenario scenario = ondix::scenarios().value(3);
    form->menuBar()->setActiveAction(experiment->menuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(experiment));
    experiment->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QAction* item = menu->actions()[3];
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!experiment->isVisible());
    QTest::qWait(50);
    EXPECT_EQ(status(), scenario.description);
}

TEST_F(SetupWindowTest, EveryItemOfTheMenusHasAMnemonicOfItsOwn)
{
    ASSERT_TRUE(actions().openFile(write("a.ondix", setupBytes(""))));
    ASSERT_TRUE(actions().openFile(write("b.ondix", setupBytes(""))));
    for (QMenu* menu : {form->menu(QStringLiteral("Файл")),
                        form->menu(QStringLiteral("Эксперимент")), actions().recentMenu()}) {
        SCOPED_TRACE(menu->title().toStdString());
        QSet<QChar> keys;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            const QString text = item->text();
            const qsizetype at = text.indexOf(u'&');
            ASSERT_GE(at, 0) << text.toStdString();
            const QChar key = text.at(at + 1).toUpper();
            EXPECT_FALSE(keys.contains(key)) << text.toStdString();
            keys.insert(key);
        }
    }
}
