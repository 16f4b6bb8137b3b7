#include "drawing/scenefollow.h"
#include "engine/experiment.h"
#include "engine/scenarios.h"
#include "tests/batch/batchscript.h"
#include "tests/main/form1fixture.h"
#include "tests/setup/localeguard.h"
#include "ui/main/setupactions.h"
#include "ui/scene/scenecanvas.h"
#include "ui/scene/scenewindow.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

using ondix::SceneCanvas;
using ondix::SceneWindow;
using ondixtest::english;
using ondixtest::russian;
using ondixtest::UserLocale;

class SceneWindowTest : public Form1Test
{
protected:
    void SetUp() override
    {
        guiApp();
        QSettings().remove(QStringLiteral("scene"));
        Form1Test::SetUp();
        form->openScene();
        scene = form->sceneWindow();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scene));
    }

    SceneCanvas* canvas() const { return scene->canvas(); }
    // The canvas made that many pixels by sizing its window.
    void sizeCanvas(QSize pixels)
    {
        for (int i = 0; i < 3 && canvas()->size() != pixels; ++i) {
            scene->resize(scene->size() + pixels - canvas()->size());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(canvas()->size(), pixels);
    }
    QString status() const { return scene->statusBar()->currentMessage(); }

    SceneWindow* scene = nullptr;
    QTemporaryDir folder;
};

// The window's save after «Вписать» and the batch runner's --scene draw the
// same picture by the same code: the same pixels.
TEST_F(SceneWindowTest, TheSavedSceneIsTheBatchRunnersPicture)
{
    ASSERT_TRUE(folder.isValid());
    const QString batchFile = folder.filePath("batch.png");
    ondix::batch::test::ExperimentScript batch(
        {"--auto", "--periods", "4", "--set", "Text10=50", "--scene", batchFile});
    ASSERT_EQ(ondix::batch::runExperimentScript(batch.options(), batch.transcript(), nullptr), 0);

    setText("Text10", QStringLiteral("50"));
    control<QCheckBox>("Check1")->setChecked(true);
    ASSERT_TRUE(form->setPeriods(4));
    sizeCanvas(QSize(1280, 720));
    click(button("Command1"));
    ASSERT_EQ(form->state().lastClosed, 4);
    scene->findChild<QAction*>(QStringLiteral("sceneFit"))->trigger();
    const QString windowFile = folder.filePath("window.png");
    ASSERT_TRUE(scene->saveTo(windowFile));

    const QImage fromBatch(batchFile), fromWindow(windowFile);
    ASSERT_FALSE(fromBatch.isNull());
    EXPECT_EQ(fromBatch.size(), QSize(1280, 720));
    EXPECT_EQ(fromWindow.convertToFormat(fromBatch.format()), fromBatch);
    // And an SVG by its name.
    const QString svg = folder.filePath("window.svg");
    ASSERT_TRUE(scene->saveTo(svg));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
}

// The toolbar holds the main window's own commands, not copies of them.
TEST_F(SceneWindowTest, TheToolbarRunsTheMainWindowsCommands)
{
    QList<QAction*> bar;
    for (QToolBar* t : scene->findChildren<QToolBar*>())
        bar += t->actions();
    for (const char* name : {"actionStart", "actionStop", "actionContinue", "actionNextPeriod"})
        EXPECT_TRUE(bar.contains(form->findChild<QAction*>(QString::fromLatin1(name)))) << name;

    // «Следующий период» from the scene: to the first close, its report, no question.
    autoRunWithoutDisplay();
    control<QCheckBox>("Check1")->setChecked(false);
    form->findChild<QAction*>(QStringLiteral("actionNextPeriod"))->trigger();
    EXPECT_EQ(form->state().lastClosed, 1);
    EXPECT_EQ(form->state().k, 1);
    form->findChild<QAction*>(QStringLiteral("actionNextPeriod"))->trigger();
    EXPECT_EQ(form->state().lastClosed, 2);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Эксперимент остановлен: период 2");
}

// «до периода»: empty or a whole number 2..99 in the user's locale; anything
// else is refused on the status line and the box shows what holds.
TEST_F(SceneWindowTest, ThePeriodsBoxTakesTwoToNinetyNine)
{
    QLineEdit* box = scene->periodsBox();
    struct Case
    {
        QString text;
        bool taken;
        std::optional<std::int32_t> periods;
    };
    const Case cases[] = {{"8", true, 8},    {"1", false, 8},          {"100", false, 8},
                          {"abc", false, 8}, {"2,5", false, 8},        {"99", true, 99},
                          {" 2 ", true, 2},  {"", true, std::nullopt}, {"-3", false, std::nullopt}};
    for (const Case& c : cases) {
        box->setText(c.text);
        EXPECT_EQ(scene->takePeriods(), c.taken) << c.text.toStdString();
        EXPECT_EQ(form->periods(), c.periods) << c.text.toStdString();
        EXPECT_EQ(box->text(), c.periods ? QString::number(*c.periods) : QString())
            << c.text.toStdString();
        if (!c.taken) {
            EXPECT_EQ(status(), "число периодов должно быть целым от 2 до 99")
                << c.text.toStdString();
        }
    }
    // Typed, a 0 is a digit of the box, not «Вписать» (whose key it is).
    scene->activateWindow();
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, "30");
    EXPECT_EQ(box->text(), "30");
    // The run ends at the close the box names.
    box->setText("3");
    ASSERT_TRUE(scene->takePeriods());
    autoRunWithoutDisplay();
    click(button("Command1"));
    EXPECT_EQ(form->state().lastClosed, 3);
}

// Dragging a marker writes the main window's boxes, in the user's locale;
// during a run the markers stay where they are.
TEST_F(SceneWindowTest, DraggingTheSourceWritesItsBoxes)
{
    for (const QLocale* locale : {&russian, &english}) {
        const UserLocale user(*locale);
        QTest::qWait(1);
        canvas()->fit();
        canvas()->repaint();
        const ondix::scene::Model m = canvas()->model();
        ASSERT_TRUE(canvas()->previewing());
        const QPoint from = canvas()->pixelAt(m.source).toPoint();
        const QPoint to = from + QPoint(60, -40);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), from + QPoint(30, -20));
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        const QPointF dropped = canvas()->planeAt(to);
        const double step =
            ondix::scene::positionStep(canvas()->view().width() / canvas()->width());
        const double x = QLocale().toDouble(box("Text2")->text());
        const double y = QLocale().toDouble(box("Text6")->text());
        EXPECT_LE(std::abs(x - dropped.x()), step) << box("Text2")->text().toStdString();
        EXPECT_LE(std::abs(y - dropped.y()), step) << box("Text6")->text().toStdString();
        // The scene shows the new start at once.
        EXPECT_NEAR(canvas()->model().source.x(), x, 1e-12);
        setText("Text2", QStringLiteral("0"));
        setText("Text6", QStringLiteral("0"));
    }

    // During a run: nothing is written, the status line says why.
    autoRunWithoutDisplay();
    canvas()->fit();
    const QString before = box("Text2")->text();
    atPump(10, [&] {
        const QPoint from = canvas()->pixelAt(canvas()->model().source).toPoint();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), from + QPoint(50, 0));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, from + QPoint(50, 0));
        ondix::StopExperiment(form->state());
    });
    click(button("Command1"));
    EXPECT_EQ(box("Text2")->text(), before);
    EXPECT_EQ(status(), "Во время эксперимента тела не перетаскиваются: остановите его");
}

// A box typed into during a run: the main window's status line says when
// the change applies.
TEST_F(SceneWindowTest, AnInputChangedDuringARunAppliesAtTheNextStart)
{
    autoRunWithoutDisplay();
    atPump(10, [&] {
        box("Text4")->setFocus();
        QTest::keyClick(box("Text4"), Qt::Key_5);
    });
    bool seen = false;
    atPump(20, [&] {
        seen = true;
        EXPECT_EQ(form->statusBar()->currentMessage(),
                  "Изменение вступит в силу при следующем запуске («Начать эксперимент», F5)");
        ondix::StopExperiment(form->state());
    });
    click(button("Command1"));
    EXPECT_TRUE(seen);
}

// Counts a widget's paint events.
class Paints : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// Frames drawn by a run reach the scene at the screen's pace: many changes,
// one repaint at the next showing, and none while nothing changes.
TEST_F(SceneWindowTest, ChangesAreShownOnceAtTheScreensPace)
{
    QTest::qWait(50);
    Paints paints;
    canvas()->installEventFilter(&paints);
    for (int i = 0; i < 100; ++i)
        canvas()->changed();
    QTest::qWait(200);
    EXPECT_EQ(paints.count, 1);
    QTest::qWait(200);
    EXPECT_EQ(paints.count, 1);
    canvas()->removeEventFilter(&paints);
}

// Following, the scene keeps the bodies in view through a run that takes them
// far from where they started; not following, it keeps its view.
TEST_F(SceneWindowTest, TheFollowKeepsTheBodiesInViewThroughARun)
{
    canvas()->fit();
    canvas()->repaint();
    const QRectF start = canvas()->view();
    control<QCheckBox>("Check1")->setChecked(true);
    ASSERT_TRUE(form->setPeriods(9));
    atPump(20000, [&] { canvas()->repaint(); });
    click(button("Command1"));
    canvas()->repaint();
    const QRectF followed = canvas()->view();
    for (const QPointF& p : ondix::scene::followedPoints(canvas()->model()))
        EXPECT_TRUE(followed.contains(p)) << p.x() << ", " << p.y();
    EXPECT_FALSE(followed.contains(start));

    scene->findChild<QAction*>(QStringLiteral("sceneFollow"))->trigger();
    ASSERT_FALSE(canvas()->follows());
    click(button("Command1"));
    canvas()->repaint();
    EXPECT_EQ(canvas()->view(), followed);
}

// Panning turns the follow off; «Вписать» fits and follows again; the wheel
// zooms about the pointer.
TEST_F(SceneWindowTest, PanZoomAndFit)
{
    canvas()->fit();
    ASSERT_TRUE(canvas()->follows());
    const QRectF fitted = canvas()->view();
    const QPoint at(200, 150);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas(), at + QPoint(100, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at + QPoint(100, 0));
    EXPECT_FALSE(canvas()->follows());
    EXPECT_FALSE(scene->findChild<QAction*>(QStringLiteral("sceneFollow"))->isChecked());
    EXPECT_NEAR(canvas()->view().left(), fitted.left() - 100 * fitted.width() / canvas()->width(),
                1e-9);

    const QPointF under = canvas()->planeAt(at);
    QWheelEvent wheel(at, canvas()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas(), &wheel);
    EXPECT_NEAR(canvas()->view().width(), fitted.width() / 1.2, 1e-9);
    EXPECT_NEAR(canvas()->planeAt(at).x(), under.x(), 1e-9);

    QTest::keyClick(canvas(), Qt::Key_0);
    EXPECT_TRUE(canvas()->follows());
    EXPECT_NEAR(canvas()->view().width(), fitted.width(), 1e-9);
}

// A scenario's whole title and description stand in the scene's panel; its
// periods in the box.
TEST_F(SceneWindowTest, AScenarioShowsItsTitleAndDescriptionInThePanel)
{
    EXPECT_TRUE(scene->setupPanel()->isHidden());
    const ondix::Scenario s = ondix::scenarios().value(9);
    ASSERT_TRUE(form->setupActions().openScenario(s));
    EXPECT_EQ(scene->setupPanel()->text(), s.title + "\n" + s.description);
    EXPECT_FALSE(scene->setupPanel()->isHidden());
    ASSERT_TRUE(s.setup.periods);
    EXPECT_EQ(scene->periodsBox()->text(), QString::number(*s.setup.periods));
}

// The scene's accessible description follows what it shows, and it is
// remembered open when the program ends with it open.
TEST_F(SceneWindowTest, DescriptionAndOpenStateAreKept)
{
    canvas()->repaint();
    EXPECT_TRUE(canvas()->accessibleDescription().startsWith("Время 0,00 с, период 0."))
        << canvas()->accessibleDescription().toStdString();
    autoRunWithoutDisplay();
    setText("Text10", QStringLiteral("20"));
    ASSERT_TRUE(form->setPeriods(2));
    click(button("Command1"));
    canvas()->repaint();
    EXPECT_TRUE(canvas()->accessibleDescription().contains("период 2"))
        << canvas()->accessibleDescription().toStdString();

    // The scene opens at the first start, when nothing is remembered.
    QSettings().remove(SceneWindow::openKey());
    EXPECT_TRUE(form->sceneWantedAtStart());
    form->close();
    EXPECT_TRUE(QSettings().value(SceneWindow::openKey()).toBool());
    closeAll();
    openForm();
    EXPECT_TRUE(form->sceneWantedAtStart());
    form->openScene();
    form->sceneWindow()->close();
    EXPECT_FALSE(form->sceneWantedAtStart());
}
