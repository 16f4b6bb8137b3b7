// The main window at the screen's pace: what it shows at every pause of a run
// is the last state written, and during a run the screen is repainted at most
// once per refresh. The canvas it saves after a run is the batch runner's.

#include "tests/main/form1fixture.h"

#include "engine/experiment.h"
#include "tests/support/temporaryfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Counts the paint events of a widget, and keeps the image of the surface as
// it was when the widget last painted it.
class PaintRecorder : public QObject
{
public:
    PaintRecorder(QWidget* widget, const ondix::DrawingSurface* surface = nullptr)
        : surface_(surface)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;
    QImage painted;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (surface_) painted = surface_->image();
        }
        return false;
    }

private:
    const ondix::DrawingSurface* surface_;
};

class Pace : public Form1Test
{
protected:
    // Every output box the engine wrote shows the last text written.
    QStringList boxesNotShowingTheirLastText() const
    {
        QStringList wrong;
        for (auto it = form->written.cbegin(); it != form->written.cend(); ++it)
            if (box(qPrintable(it.key()))->text() != it.value()) wrong << it.key();
        return wrong;
    }
};

TEST_F(Pace, AtEveryQuestionAndAtTheStopTheWindowShowsTheLastState)
{
    // Manual mode with a display every 1000 steps: the last display before
    // each question comes in the very step of the period's close.
    setText("Text10", QStringLiteral("1000"));
    PaintRecorder canvas(control("Picture1"), &form->canvas());
    PaintRecorder panel(control("picMain"), &form->reportPanel());
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    QList<QStringList> wrongBoxes;
    QList<bool> canvasShown;
    answerer.onBox = [&] {
        wrongBoxes << boxesNotShowingTheirLastText();
        canvasShown << (canvas.painted == form->canvas().image());
    };

    click(button("Command1"));

    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(wrongBoxes, QList<QStringList>({{}, {}}));
    EXPECT_EQ(canvasShown, QList<bool>({true, true}));
    // After No the report is printed, and shown with the rest as the run
    // returns, before the event loop runs again.
    EXPECT_TRUE(form->written.contains("Text13"));
    EXPECT_EQ(boxesNotShowingTheirLastText(), QStringList());
    EXPECT_EQ(canvas.painted, form->canvas().image());
    EXPECT_EQ(panel.painted, form->reportPanel().image());
}

TEST_F(Pace, AFailingFrameShowsTheOutputsOfItsDisplay)
{
    // The first display writes the six outputs, then its frame divides by a
    // scale of 0.
    setText("Text19", QStringLiteral("0"));
    setText("Text10", QStringLiteral("1"));
    ModalAnswerer answerer;
    QStringList wrongBoxes = {"not asked"};
    answerer.onBox = [&] { wrongBoxes = boxesNotShowingTheirLastText(); };

    click(button("Command1"));

    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Ошибка решения"));
    EXPECT_EQ(form->written.size(), 7); // Text20 at the setup, the six outputs
    EXPECT_EQ(wrongBoxes, QStringList());
}

TEST_F(Pace, RepaintsDuringARunStayWithinTheScreensRefresh)
{
    // The default Auto run with a display every 20 steps, stopped after
    // 150000 steps: 7500 frames and six output texts each.
    control<QCheckBox>("Check1")->setChecked(true);
    clickAtPump(150000, "Command2");
    PaintRecorder canvas(control("Picture1"), &form->canvas());
    PaintRecorder time(control("Text17"));
    const double refreshesPerSecond = form->screen()->refreshRate();
    ASSERT_GE(refreshesPerSecond, 1);

    QElapsedTimer clock;
    clock.start();
    click(button("Command1"));
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;

    // At most one repaint per refresh, and one more when the run has ended.
    const int most = int(seconds * refreshesPerSecond) + 2;
    EXPECT_LE(canvas.paints, most) << seconds << " s";
    EXPECT_LE(time.paints, most) << seconds << " s";
    // The screen followed the run while it went on.
    if (seconds > 10 / refreshesPerSecond) {
        EXPECT_GE(canvas.paints, 2);
        EXPECT_GE(time.paints, 2);
    }
    EXPECT_EQ(canvas.painted, form->canvas().image());
}

// With the pump's clock standing still, a click posted during a run waits for
// the next pump that runs the events: the one after the clock has moved on by
// the pump's interval, or the one after a display, whichever comes first.
TEST_F(Pace, TheWindowsEventsRunByTimeAndAtEveryDisplay)
{
    struct Case
    {
        const char* nc0;
        qint64 advanceNs;    // how far the clock moves on at pump 500
        long long clickPump; // the pump that runs the click; 0: none of the run's
    };
    // A click takes effect within a millisecond of the pump's clock.
    const qint64 interval = 1'000'000;
    const Case cases[] = {
        {"0", interval, 500},       // by time
        {"0", interval - 1, 0},     // not yet
        {"300", interval - 1, 300}, // at the display of step 300
    };
    for (const Case& c : cases) {
        openForm();
        setText("Text10", QString::fromLatin1(c.nc0));
        control<QCheckBox>("Check1")->setChecked(true);
        QAbstractButton* stop = button("Command2");
        long long clickPump = 0;
        form->onPump = [&] {
            if (form->pumps == 1) {
                form->frozenClock = 0;
            } else if (form->pumps == 10) {
                // Posted as a user's click is, without asking for a pump.
                QMetaObject::invokeMethod(
                    form.get(),
                    [&] {
                        if (form->runInProgress()) clickPump = form->pumps;
                        click(stop);
                    },
                    Qt::QueuedConnection);
            } else if (form->pumps == 500) {
                *form->frozenClock += c.advanceNs;
            } else if (form->pumps == 2000) {
                ondix::StopExperiment(form->state());
            }
        };

        click(button("Command1"));
        form->frozenClock.reset();
        QCoreApplication::processEvents();

        EXPECT_EQ(clickPump, c.clickPump) << c.nc0 << " " << c.advanceNs;
        // The run ended one step after the stop, by the click or at pump 2000.
        EXPECT_EQ(form->pumps, c.clickPump > 0 ? c.clickPump : 2000) << c.nc0;
    }
}

// Runs the real ondix-batch under the Russian locale.
int runBatch(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "ru_RU.UTF-8");
    env.insert("LC_ALL", "ru_RU.UTF-8");
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(ONDIX_BATCH_PROGRAM, args);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(Pace, TheCanvasSavedAfterTheDefaultAutoRunIsTheBatchRunnersByteForByte)
{
    const ondixtest::TemporaryCurrentFolder folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(runBatch({"--auto", "--canvas", "batch.bmp"}), 0);

    // Auto, Start, and at the end of the run the picture saved as Ondix7.bmp.
    click(control<QCheckBox>("Check1"));
    click(button("Command1"));
    ASSERT_EQ(form->state().k, ondix::lastPeriod);
    setText("Text21", QStringLiteral("7"));
    click(button("Command6"));

    const QByteArray window = fileBytes("Ondix7.bmp"), batch = fileBytes("batch.bmp");
    ASSERT_GT(batch.size(), 779 * 342);
    EXPECT_TRUE(window == batch);
}

} // namespace
