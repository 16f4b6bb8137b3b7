#pragma once

#include "drawing/reportpanel.h"
#include "tests/support/guiapp.h"
#include "tests/support/modalanswerer.h"
#include "ui/about/form2.h"
#include "ui/calculator/form3.h"
#include "ui/main/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

using ondixtest::ModalAnswerer;

// What the tests record of a main window's host: its event pumps, with an
// action at a chosen pump, the prints on the report panel, the box names the
// engine asks for and the pump's clock.
struct Form1Records
{
    struct Print
    {
        ondix::ReportPart part;
        QString text;
    };
    QList<Print> prints;
    // Pumps since the window was made.
    long long pumps = 0;
    // Called at the start of every pump, before the pending events run.
    std::function<void()> onPump;
    // The names of the boxes the engine passed to inputText and setOutputText,
    // and how often it read the formula choice.
    QSet<QString> textBoxesAsked;
    int choicesRead = 0;
    // The last text the engine wrote into each output box.
    QHash<QString, QString> written;

    // The pump's clock stands still at this time (ns) while it is set.
    std::optional<qint64> frozenClock;

    // The prints the report panel places at y.
    int printsAt(double y) const
    {
        int n = 0;
        for (const Print& p : prints)
            n += ondix::reportPosition(p.part).y == y ? 1 : 0;
        return n;
    }
};

// The window's host on its controls, keeping the records as it goes.
class RecordingHost : public ondix::ControlsHost
{
public:
    RecordingHost(const Controls& controls, ondix::HostWindow& window, Form1Records& records)
        : ControlsHost(controls, window), r_(records)
    {
    }

    qint64 pumpClock() const override
    {
        return r_.frozenClock ? *r_.frozenClock : ControlsHost::pumpClock();
    }
    int pumpEvents() override
    {
        ++r_.pumps;
        if (r_.onPump) r_.onPump();
        return ControlsHost::pumpEvents();
    }
    QString inputText(ondix::InputBox box) override
    {
        r_.textBoxesAsked.insert(ondix::inputBoxName(box));
        return ControlsHost::inputText(box);
    }
    void setOutputText(ondix::OutputBox box, const QString& text) override
    {
        r_.textBoxesAsked.insert(ondix::outputBoxName(box));
        r_.written.insert(ondix::outputBoxName(box), text);
        ControlsHost::setOutputText(box, text);
    }
    ondix::FormulaChoice formulaChoice() override
    {
        ++r_.choicesRead;
        return ControlsHost::formulaChoice();
    }
    void printOnReport(const ondix::ReportPart& part, const QString& text) override
    {
        r_.prints.append({part, text});
        ControlsHost::printOnReport(part, text);
    }

private:
    Form1Records& r_;
};

// Form1 as the tests drive it, its host recording. The records come first, so
// that they are there when the window makes its host.
class TestForm1 : public Form1Records, public ondix::Form1
{
public:
    TestForm1()
        : Form1(nullptr,
                [records = static_cast<Form1Records*>(this)](
                    const ondix::ControlsHost::Controls& controls, ondix::HostWindow& window) {
                    return std::make_unique<RecordingHost>(controls, window, *records);
                })
    {
    }
};

class Form1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        openForm();
    }

    void TearDown() override { closeAll(); }

    // A fresh main window, shown on a screen with room for all of it (the
    // off-screen one is a little too low), with no actions at its pumps.
    void openForm()
    {
        actions_.clear();
        form = std::make_unique<TestForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->fitToScreen(wideScreen);
        form->onPump = [this] { onPump(); };
    }

    // The window goes, and with it the other windows it owns.
    void closeAll()
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class W = QWidget> W* control(const char* name) const
    {
        W* w = form->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QAbstractButton* button(const char* name) const { return control<QAbstractButton>(name); }
    void setText(const char* name, const QString& text) const { box(name)->setText(text); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    bool aboutOpen() const { return form->aboutWindow() != nullptr; }
    bool calculatorOpen() const { return form->calculatorWindow() != nullptr; }
    static void closeWindow(QWidget* w)
    {
        if (w) w->close();
    }

    // The action runs inside the pump with that number, as an event that the
    // pump delivers, the way a user's click during a run does.
    void atPump(long long n, std::function<void()> action) { actions_[n] = std::move(action); }
    void clickAtPump(long long n, const char* name)
    {
        QAbstractButton* b = button(name);
        atPump(n, [b] { click(b); });
    }

    // The defaults with Auto on and no display: a run that only a stop or a
    // closed window ends, many steps before the first period closes.
    void autoRunWithoutDisplay()
    {
        setText("Text10", QStringLiteral("0"));
        control<QCheckBox>("Check1")->setChecked(true);
    }

    // The available area of a 1920 x 1080 screen.
    static constexpr QRect wideScreen{0, 0, 1920, 1080};

    std::unique_ptr<TestForm1> form;

private:
    void onPump()
    {
        auto it = actions_.find(form->pumps);
        if (it == actions_.end()) return;
        QMetaObject::invokeMethod(form.get(), it->second, Qt::QueuedConnection);
        form->host().runEventsAtNextPump();
    }

    std::map<long long, std::function<void()>> actions_;
};
