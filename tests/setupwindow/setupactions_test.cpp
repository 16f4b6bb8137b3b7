// The setup commands over a host of their own, without the main window: what
// they read of the host, what they give it and when they refuse.
#include "engine/scenarios.h"
#include "tests/support/guiapp.h"
#include "tests/support/modalanswerer.h"
#include "ui/main/setupactions.h"
#include "ui/main/setuphost.h"

#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using ondix::FormulaMode;

using ondix::SetupActions;
using ondixtest::ModalAnswerer;

namespace {

// Holds the boxes as plain values and records what the commands ask of it.
class RecordingHost : public ondix::SetupHost
{
public:
    QMap<ondix::InputBox, QString> texts;
    QString picture;
    ondix::FormulaChoice choice;
    std::optional<std::int32_t> runPeriods;
    bool runs = false;

    QList<ondix::Setup> applied;
    QList<QStringList> setupTexts;
    QStringList statuses;

    QString inputText(ondix::InputBox box) const override
    {
        EXPECT_TRUE(texts.contains(box)) << ondix::inputBoxName(box).toStdString();
        return texts.value(box);
    }
    ondix::FormulaChoice formula() override { return choice; }
    QString pictureText() const override { return picture; }
    std::optional<std::int32_t> periods() const override { return runPeriods; }
    bool running() const override { return runs; }
    void applySetup(const ondix::Setup& setup) override { applied.append(setup); }
    void showSetupText(const QString& title, const QString& description) override
    {
        setupTexts.append({title, description});
    }
    void showStatus(const QString& text) override { statuses.append(text); }
};

class SetupActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove(QStringLiteral("setups"));
        ASSERT_TRUE(folder.isValid());
        // Every box with a text of its own, the checks alternating.
        int n = 0;
        for (const ondix::InputBoxRow& row : ondix::inputBoxes)
            host.texts.insert(row.box, QStringLiteral("%1,5").arg(++n));
        host.picture = QStringLiteral("4");
        host.choice = {FormulaMode::Lorentz, false, true, true};
        host.runPeriods = 7;
    }
    void TearDown() override { QSettings().remove(QStringLiteral("setups")); }

    // The setup the host holds, as a file would keep it.
    ondix::Setup hostSetup() const
    {
        ondix::Setup s;
        for (const ondix::InputBoxRow& row : ondix::inputBoxes)
            s.inputs.insert(row.box, host.texts.value(row.box));
        s.formula = FormulaMode::Lorentz;
        s.checks = {{ondix::CheckBox::Check1, true},
                    {ondix::CheckBox::Check2, false},
                    {ondix::CheckBox::Check3, true}};
        s.picture = QStringLiteral("4");
        s.periods = 7;
        return s;
    }
    static void expectSameBoxes(const ondix::Setup& actual, const ondix::Setup& expected)
    {
        EXPECT_EQ(actual.inputs, expected.inputs);
        EXPECT_EQ(actual.formula, expected.formula);
        EXPECT_EQ(actual.checks, expected.checks);
        EXPECT_EQ(actual.picture, expected.picture);
        EXPECT_EQ(actual.periods, expected.periods);
    }

    QApplication& app = guiApp(); // before the window
    QTemporaryDir folder;
    RecordingHost host;
    QWidget window;
    SetupActions actions{host, window};
};

TEST_F(SetupActionsTest, TheHeldSetupIsWhatTheHostsBoxesHold)
{
    const ondix::Setup held = actions.heldSetup();
    expectSameBoxes(held, hostSetup());
    EXPECT_EQ(held.title, std::nullopt);
    EXPECT_EQ(held.description, std::nullopt);
}

TEST_F(SetupActionsTest, ASavedFileOpensIntoTheHostWithItsStatusAndJoinsTheRecentFiles)
{
    const QString path = folder.filePath(QStringLiteral("a.ondix"));
    ASSERT_TRUE(actions.saveFile(path));
    EXPECT_EQ(host.statuses, QStringList({QStringLiteral("Установка сохранена: ") +
                                          QDir::toNativeSeparators(path)}));
    EXPECT_TRUE(host.applied.isEmpty());

    ASSERT_TRUE(actions.openFile(path));
    ASSERT_EQ(host.applied.size(), 1);
    expectSameBoxes(host.applied[0], hostSetup());
    EXPECT_EQ(host.statuses.value(1),
              QStringLiteral("Установка открыта: ") + QDir::toNativeSeparators(path));
    EXPECT_EQ(actions.recentFiles(), QStringList({path}));
}

TEST_F(SetupActionsTest, WhileTheHostRunsNothingOpensButASaveDoes)
{
    const QString path = folder.filePath(QStringLiteral("b.ondix"));
    ASSERT_TRUE(actions.saveFile(path));
    host.runs = true;
    ModalAnswerer answerer;
    EXPECT_FALSE(actions.openFile(path));
    EXPECT_FALSE(actions.openScenario(ondix::scenarios().value(0)));
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_TRUE(answerer.boxes[0].text.startsWith(QStringLiteral("Установку нельзя открыть")));
    EXPECT_TRUE(host.applied.isEmpty());
    EXPECT_TRUE(host.setupTexts.isEmpty());
    EXPECT_TRUE(actions.saveFile(path));
}

TEST_F(SetupActionsTest, AScenarioGivesTheHostItsSetupThenItsTitleAndDescription)
{
    const ondix::Scenario scenario = ondix::scenarios().value(0);
    ASSERT_FALSE(scenario.description.isEmpty());
    ASSERT_TRUE(actions.openScenario(scenario));
    ASSERT_EQ(host.applied.size(), 1);
    EXPECT_EQ(host.applied[0].inputs, scenario.setup.inputs);
    EXPECT_EQ(host.setupTexts, QList<QStringList>({{scenario.title, scenario.description}}));
    EXPECT_EQ(host.statuses, QStringList({scenario.description}));
    // A scenario is no file.
    EXPECT_TRUE(actions.recentFiles().isEmpty());
}

// A box would take a dragged file's path as text, and show where it would go:
// a setup file dragged over it is the commands' drag, and the box's cursor
// stays where it was.
TEST(SetupActionsDrops, ASetupFileDraggedOverABoxIsNotTheBoxs)
{
    guiApp();
    RecordingHost host;
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("123456789"), &window);
    box->resize(200, 24);
    SetupActions actions(host, window);
    auto dragOver = [box](const QMimeData& data) {
        box->setCursorPosition(0);
        QDragEnterEvent enter(QPoint(190, 5), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        return enter.isAccepted();
    };
    QMimeData setup;
    const QString path = QDir::temp().filePath(QStringLiteral("dragged.ondix"));
    setup.setUrls({QUrl::fromLocalFile(path)});
    setup.setText(path);
    EXPECT_TRUE(dragOver(setup));
    EXPECT_EQ(box->cursorPosition(), 0);
    // Plain text is the box's: its cursor follows the drag.
    QMimeData text;
    text.setText(QStringLiteral("42"));
    EXPECT_TRUE(dragOver(text));
    EXPECT_EQ(box->cursorPosition(), 9);
}

} // namespace

namespace {

// The dialog that asks for a setup's title and description before a save: OK
// gives back its texts trimmed, Cancel gives false and leaves the texts as
// they were.
TEST(DescribeSetup, OkGivesTheTextsTrimmedAndCancelLeavesThem)
{
    guiApp();
    for (const bool ok : {true, false}) {
        QString title = QStringLiteral("прежнее"), description = QStringLiteral("прежнее описание");
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&answer, ok] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            answer.stop();
            dialog->findChild<QLineEdit*>(QStringLiteral("setupTitle"))
                ->setText(QStringLiteral("  Встречное движение "));
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("setupDescription"))
                ->setPlainText(QStringLiteral("\n оба тела сближаются \n"));
            ok ? dialog->accept() : dialog->reject();
        });
        answer.start(10);
        EXPECT_EQ(ondix::describeSetup(nullptr, title, description), ok);
        EXPECT_EQ(title, ok ? u"Встречное движение" : u"прежнее");
        EXPECT_EQ(description, ok ? u"оба тела сближаются" : u"прежнее описание");
    }
}

} // namespace
