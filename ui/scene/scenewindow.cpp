/*
 * Puts the scene's canvas, a text panel and two toolbars into one window and connects them to the
 * host. Notices of frames, periods, runs and inputs are passed on to the canvas, which decides
 * when to repaint. The toolbar reuses the host's own actions and speed menu, and the period box is
 * checked here before the host is asked to accept it. The window's geometry and the choice of
 * fronts are kept in QSettings.
 */
#include "ui/scene/scenewindow.h"

#include "engine/setupfile.h"
#include "ui/common/appicon.h"
#include "ui/results/savefiles.h"
#include "ui/scene/scenecanvas.h"
#include "ui/scene/scenehost.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ondix {

namespace {

const QString geometryKey = QStringLiteral("scene/geometry");
const QString allFrontsKey = QStringLiteral("scene/allFronts");

} // namespace

SceneWindow::SceneWindow(SceneHost& host, QWidget* parent) : QMainWindow(parent), host_(host)
{
    setObjectName(QStringLiteral("SceneWindow"));
    setWindowTitle(tr("Сцена Ondix1"));
    setWindowIcon(appIcon());
    // Closing only hides the window, so its canvas and its settings are still there when it is
    // shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panel_ = new QLabel(central);
    panel_->setObjectName(QStringLiteral("setupPanel"));
    panel_->setWordWrap(true);
    // Titles and descriptions are shown literally; a "<b>" in them stays as text and is not taken
    // for markup.
    panel_->setTextFormat(Qt::PlainText);
    panel_->setMargin(6);
    panel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    canvas_ = new SceneCanvas(host_, central);
    layout->addWidget(panel_);
    layout->addWidget(canvas_, 1);
    setCentralWidget(central);
    connect(canvas_, &SceneCanvas::note, this,
            [this](const QString& text) { statusBar()->showMessage(text, 6000); });

    // The order matters: the toolbar connects to canvas_, and setupApplied fills periods_, which
    // the toolbar creates.
    buildToolBar();
    setupApplied();

    // With nothing stored the byte array is empty, restoreGeometry returns false and the default
    // size applies.
    QSettings settings;
    // The first time as large as suits a lesson, and no larger than the screen.
    if (!restoreGeometry(settings.value(geometryKey).toByteArray())) {
        QSize size(960, 640);
        // Each side is limited separately: with 1000 by 600 available, the limit is 900 by 540,
        // and 960 by 640 becomes 900 by 540.
        if (const QScreen* s = screen()) size = size.boundedTo(s->availableSize() * 0.9);
        resize(size);
    }
    // The action is already connected, so checking it also sets the canvas's option. Unchecked is
    // the state it starts in and needs no signal.
    if (settings.value(allFrontsKey, false).toBool()) allFronts_->setChecked(true);
}

// Saves the geometry here too, for a window destroyed without having been closed. The child
// widgets are deleted later, by the base class, so periods_ is still valid in this body.
SceneWindow::~SceneWindow()
{
    // The box loses its focus as the widgets go, and says its editing is
    // finished: nothing of this window may take it then.
    disconnect(periods_, nullptr, this, nullptr);
    rememberPlace();
}

void SceneWindow::buildToolBar()
{
    QToolBar* bar = addToolBar(tr("Сцена"));
    bar->setObjectName(QStringLiteral("sceneToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const SceneHost::Command c :
         {SceneHost::Command::Start, SceneHost::Command::Stop, SceneHost::Command::Continue,
          SceneHost::Command::NextPeriod})
        bar->addAction(host_.command(c));

    auto* speed = new QToolButton(bar);
    speed->setObjectName(QStringLiteral("sceneSpeed"));
    speed->setText(tr("Скорость"));
    // The button does not take ownership of the menu, which stays with the host.
    speed->setMenu(host_.speedMenu());
    speed->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(speed);

    bar->addSeparator();
    auto* label = new QLabel(tr("до периода "), bar);
    bar->addWidget(label);
    periods_ = new QLineEdit(bar);
    periods_->setObjectName(QStringLiteral("scenePeriods"));
    periods_->setAccessibleName(tr("до периода"));
    periods_->setToolTip(tr("Период, на закрытии которого эксперимент кончается с отчетом: "
                            "от 2 до 99; пусто — до 99"));
    // Room for three digits, one more than the largest value needs, plus 16 pixels for the frame
    // and margins.
    periods_->setFixedWidth(periods_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    label->setBuddy(periods_);
    bar->addWidget(periods_);
    // This comes on Enter and also when the box loses focus, so a value takes effect without
    // Enter.
    connect(periods_, &QLineEdit::editingFinished, this, [this] { takePeriods(); });

    // The view's commands on a row of their own.
    addToolBarBreak();
    bar = addToolBar(tr("Вид"));
    bar->setObjectName(QStringLiteral("sceneViewBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    follow_ = bar->addAction(tr("Следить"));
    follow_->setObjectName(QStringLiteral("sceneFollow"));
    follow_->setCheckable(true);
    follow_->setChecked(true);
    follow_->setToolTip(tr("Держать оба тела и точку излучения в виду"));
    // The two connections keep the action and the canvas in step whichever changes first. The
    // circle ends because both ignore a value they already have.
    connect(follow_, &QAction::toggled, canvas_, &SceneCanvas::setFollow);
    connect(canvas_, &SceneCanvas::followChanged, follow_, &QAction::setChecked);

    QAction* fit = bar->addAction(tr("Вписать"));
    fit->setObjectName(QStringLiteral("sceneFit"));
    // A plain 0 does not get in the way of typing 20 in the period box: a focused line edit claims
    // digit keys before shortcuts see them.
    fit->setShortcut(QKeySequence(Qt::Key_0));
    fit->setToolTip(tr("Показать оба тела и точку излучения и следить за ними (0)"));
    connect(fit, &QAction::triggered, canvas_, &SceneCanvas::fit);

    allFronts_ = bar->addAction(tr("Все фронты передатчика"));
    allFronts_->setObjectName(QStringLiteral("sceneAllFronts"));
    allFronts_->setCheckable(true);
    allFronts_->setToolTip(tr("Рисовать и фронты, излученные между условными периодами"));
    // The same handler runs for a click and for the value restored at start, so the canvas and the
    // stored setting cannot differ after a change.
    connect(allFronts_, &QAction::toggled, this, [this](bool on) {
        canvas_->setOptions({on});
        QSettings().setValue(allFrontsKey, on);
    });

    bar->addSeparator();
    QAction* save = bar->addAction(tr("Сохранить сцену как…"));
    save->setObjectName(QStringLiteral("sceneSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { saveAs(); });
}

void SceneWindow::frameDrawn()
{
    canvas_->changed();
}

void SceneWindow::periodClosed()
{
    canvas_->periodClosed();
}

void SceneWindow::runStarted()
{
    canvas_->runStarted();
}

void SceneWindow::runEnded()
{
    // The state at the end of a run is painted at once, without waiting for the paced update.
    canvas_->showNow();
}

void SceneWindow::inputsChanged()
{
    canvas_->inputsChanged();
}

void SceneWindow::setupApplied()
{
    const QString title = host_.setupTitle(), description = host_.setupDescription();
    QString text = title;
    if (!description.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + description;
    panel_->setText(text);
    panel_->setVisible(!text.isEmpty());
    panel_->setAccessibleName(title);
    showPeriods();
    // A setup brings new start values, so the canvas goes back to previewing them unless a run is
    // going.
    canvas_->inputsChanged();
}

void SceneWindow::showPeriods()
{
    const std::optional<std::int32_t> p = host_.periods();
    // setText does not emit editingFinished, so filling the box here cannot call takePeriods
    // again.
    periods_->setText(p ? QLocale().toString(*p) : QString());
}

// Passes the typed value to the host and returns whether it was accepted. An empty box means no
// limit of its own and is sent as nullopt. For "abc" toInt clears ok, so the host is not asked at
// all, the refusal appears in the status line and the box returns to the host's current value.
bool SceneWindow::takePeriods()
{
    const QString text = periods_->text().trimmed();
    std::optional<std::int32_t> periods;
    bool ok = text.isEmpty();
    if (!ok) {
        const int n = QLocale().toInt(text, &ok);
        ok = ok && isPeriodsValue(n);
        if (ok) periods = n;
    }
    if (!ok || !host_.setPeriods(periods)) {
        statusBar()->showMessage(periodsRefusal(), 6000);
        showPeriods();
        return false;
    }
    // The box is refilled from the host after success as well, which drops spaces around the
    // number.
    showPeriods();
    return true;
}

bool SceneWindow::saveAs()
{
    const auto choice = askSaveFile(this, tr("Сохранить сцену"), tr("Ondix-сцена"),
                                    {{QStringLiteral("PNG (*.png)"), QStringLiteral("png")},
                                     {QStringLiteral("SVG (*.svg)"), QStringLiteral("svg")}});
    // The kind chosen is not passed on: saveTo tells the format from the file's name, which
    // carries the suffix the dialog proposed or the one typed.
    return choice && saveTo(choice->path);
}

bool SceneWindow::saveTo(const QString& path)
{
    const bool svg = scene::isSvgName(path);
    // The model, view, size and options are taken once, before writing, so the file shows what the
    // canvas would draw at this moment, at the canvas's current size.
    const scene::Model m = canvas_->model();
    const QRectF view = canvas_->view();
    const QSize size = canvas_->size();
    const scene::Options options = canvas_->options();
    return saveWithMessage(this, path, [&](QIODevice& device) {
        return scene::writeScene(device, svg, size, m, view, options);
    });
}

void SceneWindow::closeEvent(QCloseEvent* event)
{
    rememberPlace();
    // Closed by the user; the main window, closing all, says otherwise.
    QSettings().setValue(openKey(), false);
    event->accept();
}

void SceneWindow::rememberPlace()
{
    QSettings().setValue(geometryKey, saveGeometry());
}

} // namespace ondix
