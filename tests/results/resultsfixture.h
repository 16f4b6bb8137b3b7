#pragma once

#include "engine/experiment.h"
#include "engine/inputboxes.h"
#include "tests/batch/batchscript.h"
#include "tests/results/answerer.h"
#include "tests/support/guiapp.h"
#include "ui/main/form1.h"
#include "ui/results/resultswindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ondixtest {

// The main window as a batch script drives it: Stop is clicked in the pump
// after step N of each run, as --stop-after N does (the window promises no
// idle pumps, so each step is followed by one pump); a hook runs after each
// close of a period, once the window has heard of it.
struct ScriptedRuns
{
    long long pumpsInRun = 0, stopAfter = 0;
    std::function<void()> afterClose;
};

class ScriptedHost : public ondix::ControlsHost
{
public:
    ScriptedHost(const Controls& controls, ondix::HostWindow& window, ScriptedRuns& runs)
        : ControlsHost(controls, window), runs_(runs)
    {
    }

    int pumpEvents() override
    {
        if (++runs_.pumpsInRun == runs_.stopAfter) ondix::StopExperiment(state());
        return ControlsHost::pumpEvents();
    }
    void periodClosed() override
    {
        ControlsHost::periodClosed();
        if (runs_.afterClose) runs_.afterClose();
    }

private:
    ScriptedRuns& runs_;
};

// The script comes first, so that it is there when the window makes its host.
class ScriptedForm1 : public ScriptedRuns, public ondix::Form1
{
public:
    ScriptedForm1()
        : Form1(nullptr,
                [runs = static_cast<ScriptedRuns*>(this)](
                    const ondix::ControlsHost::Controls& controls, ondix::HostWindow& window) {
                    return std::make_unique<ScriptedHost>(controls, window, *runs);
                })
    {
    }
};

// The "| " lines of a transcript's report prints: those of the legend of the
// last start, then those of the last report (from its first band on).
inline QStringList reportLinesOf(const QStringList& transcript)
{
    QStringList lines;
    auto take = [&](qsizetype from, auto ownPrint) {
        for (qsizetype k = from; k >= 0 && k < transcript.size(); ++k) {
            const QString& l = transcript[k];
            if (l.startsWith("| "))
                lines << l.mid(2);
            else if (!(l.startsWith("print ") && ownPrint(l)))
                return;
        }
    };
    const qsizetype legend = transcript.lastIndexOf("print 0 599,9");
    const qsizetype report = transcript.lastIndexOf("print 0 591");
    take(legend, [](const QString& l) { return l == "print 0 599,9" || l == "print 0 599,3"; });
    if (report > legend) take(report, [](const QString& l) { return l != "print 0 599,9"; });
    return lines;
}

// A main window with the results window beside it, the program's settings in
// a folder of their own, and a folder for the files the tests save.
class ResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        ASSERT_TRUE(settingsFolder_.isValid() && files.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        newForm();
    }

    // A main window of its own, as at the program's start.
    void newForm()
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form = std::make_unique<ScriptedForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ondix::ResultsWindow* openResults()
    {
        form->openResults();
        ondix::ResultsWindow* w = form->resultsWindow();
        EXPECT_NE(w, nullptr);
        if (w) activate(w);
        return w;
    }

    // Keys go to the window that is active; a message box of a run leaves the
    // main window active.
    static void activate(QWidget* w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    template <class W> W* control(const char* name) const
    {
        W* w = form->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The boxes, buttons and replies of a batch command line, played on the
    // window: each action is a click on its button.
    void play(const QStringList& args)
    {
        const ondix::batch::CommandLine line = ondix::batch::parseCommandLine(args);
        ASSERT_EQ(line.kind, ondix::batch::CommandLine::Kind::Experiment)
            << line.error.toStdString();
        const ondix::batch::ExperimentOptions& o = line.experiment;
        // The defaults under the --set texts, as the runner has them.
        const ondix::InputTexts defaults = ondix::defaultInputTexts();
        for (const ondix::InputBoxRow& row : ondix::inputBoxes)
            control<QLineEdit>(row.name)->setText(defaults[row.box]);
        for (const auto& [box, text] : o.texts)
            control<QLineEdit>(ondix::inputBox(box).name)->setText(text);
        const char* option = o.formula.mode == ondix::FormulaMode::ShockWave  ? "Option1"
                             : o.formula.mode == ondix::FormulaMode::Retarded ? "Option2"
                                                                              : "Option3";
        control<QRadioButton>(option)->setChecked(true);
        control<QCheckBox>("Check1")->setChecked(o.formula.check1);
        control<QCheckBox>("Check2")->setChecked(o.formula.check2);
        control<QCheckBox>("Check3")->setChecked(o.formula.check3);
        answerer.replies = o.answers;
        form->stopAfter = o.stopAfter;
        for (ondix::batch::RunAction action : o.actions) {
            form->pumpsInRun = 0;
            const char* button = action == ondix::batch::RunAction::Start      ? "Command1"
                                 : action == ondix::batch::RunAction::Continue ? "Command3"
                                                                               : "Command4";
            control<QPushButton>(button)->click();
        }
        // What the window was sent after the last run has arrived.
        QCoreApplication::processEvents();
    }

    QString filePath(const QString& name) const { return files.filePath(name); }

    std::unique_ptr<ScriptedForm1> form;
    Answerer answerer;
    QTemporaryDir files;

private:
    QTemporaryDir settingsFolder_;
};

} // namespace ondixtest
