#pragma once

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "guiapp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// Form1 that also records what the engine prints on the report panel.
class RecordingForm1 : public ondix::Form1
{
public:
    struct Print
    {
        double x, y;
        QString text;
    };
    QList<Print> prints;

    void printOnReport(double x, double y, const QString& text) override
    {
        prints.append({x, y, text});
        Form1::printOnReport(x, y, text);
    }
    int printsAt(double y) const
    {
        int n = 0;
        for (const Print& p : prints)
            n += p.y == y ? 1 : 0;
        return n;
    }
};

// Answers the program's modal boxes as they come up, in order, and records each
// box's title and text. A box beyond the given answers is recorded and closed
// with its escape button, so that a wrong run cannot hang the test.
class ModalAnswerer : public QObject
{
public:
    struct Box
    {
        QString title, text;
    };

    explicit ModalAnswerer(QList<QMessageBox::StandardButton> answers = {})
        : answers_(std::move(answers))
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
        timer_.start(1);
    }

    QList<Box> boxes;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        boxes.append({box->windowTitle(), box->text()});
        QAbstractButton* button = nullptr;
        if (!answers_.isEmpty()) button = box->button(answers_.takeFirst());
        if (!button) button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
        button->click();
    }

    QList<QMessageBox::StandardButton> answers_;
    QTimer timer_;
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

    // A fresh main window, shown, with no actions at its pumps.
    void openForm()
    {
        actions_.clear();
        form = std::make_unique<RecordingForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->setPumpHook([this] { onPump(); });
    }

    void closeAll()
    {
        ondix::closeAbout();
        ondix::closeCalculator();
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

    std::unique_ptr<RecordingForm1> form;

private:
    void onPump()
    {
        auto it = actions_.find(form->pumpCount());
        if (it == actions_.end()) return;
        QMetaObject::invokeMethod(form.get(), it->second, Qt::QueuedConnection);
    }

    std::map<long long, std::function<void()>> actions_;
};
