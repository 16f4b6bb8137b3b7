#include "drawing/scenetouch.h"
#include "tests/setup/localeguard.h"
#include "tests/support/scriptedhost.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ondix;
using namespace ondix::scene;
using namespace ondixtest;

namespace {

// Where Start puts what a handle drags at t = 0, by the engine itself: the
// bodies' starting points, and the arrows' tips one conditional period on.
struct EngineStart
{
    QPointF source, receiver, sourceTip, receiverTip;
};

EngineStart startedWith(const InputTexts& inputs)
{
    auto s = std::make_unique<ExperimentState>(loadedState());
    ScriptedHost host(*s);
    host.inputs = inputs;
    host.inputs[InputBox::Text10] = "0";
    host.stopAtPump(1);
    StartExperiment(*s, host);
    EXPECT_TRUE(host.messages.empty());
    const double Tc = s->Tc.value();
    EngineStart e;
    e.source = {s->Xn2(0).value(), s->Yn2(0).value()};
    e.receiver = {s->Xn1(0).value(), s->Yn1(0).value()};
    e.sourceTip = e.source + QPointF(s->VX2.value(), s->VY2.value()) * Tc;
    e.receiverTip = e.receiver + QPointF(s->VX1.value(), s->VY1.value()) * Tc;
    return e;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A drop writes the boxes that put the handle where it was dropped, as Start
// reads them, in either locale; the other body stays where it stood.
TEST(SceneTouch, ADropWritesTheBoxesThatPutTheBodyWhereItWasDropped)
{
    struct Case
    {
        Handle handle;
        QPointF at;
        double step;
    };
    const Case cases[] = {
        {Handle::Source, {12.34, -7.81}, 0.1},      {Handle::Source, {200, 80}, 1},
        {Handle::Receiver, {40.04, 65.55}, 0.1},    {Handle::Receiver, {-120, -30}, 1},
        {Handle::Receiver, {0.3, 0.2}, 0.01}, // beside the source
        {Handle::SourceVelocity, {30, 12}, 0.1},    {Handle::SourceVelocity, {-60, 0}, 1},
        {Handle::ReceiverVelocity, {100, 40}, 0.1}, {Handle::ReceiverVelocity, {50, 80}, 1},
    };
    for (const QLocale* locale : {&russian, &english}) {
        const UserLocale user(*locale);
        const InputTexts defaults = defaultInputTexts();
        const auto in = readStartInputs([&](InputBox box) { return defaults[box]; });
        ASSERT_TRUE(in);
        const EngineStart before = startedWith(defaults);
        for (const Case& c : cases) {
            const std::string what = locale->name().toStdString() + " handle " +
                                     std::to_string(int(c.handle)) + " at " +
                                     std::to_string(c.at.x()) + ", " + std::to_string(c.at.y());
            const std::optional<BoxTexts> texts = dragTexts(*in, c.handle, c.at, c.step);
            ASSERT_TRUE(texts) << what;
            InputTexts inputs = defaults;
            for (const auto& [box, text] : *texts) {
                // What the user might have typed: the locale's own separator.
                EXPECT_FALSE(text.contains(locale->decimalPoint() == u"," ? u'.' : u','))
                    << what << " " << text.toStdString();
                inputs[box] = text;
            }
            const EngineStart after = startedWith(inputs);
            // Rounding to the step moves the receiver's boxes by half a step
            // at most, and its start by that and what its speed adds.
            const double tolerance = c.step * 1.5;
            switch (c.handle) {
            case Handle::Source:
                EXPECT_LE(distance(after.source, c.at), c.step) << what;
                EXPECT_LE(distance(after.receiver, before.receiver), tolerance) << what;
                break;
            case Handle::Receiver:
                EXPECT_LE(distance(after.receiver, c.at), tolerance) << what;
                EXPECT_EQ(after.source, before.source) << what;
                break;
            case Handle::SourceVelocity:
                EXPECT_LE(distance(after.sourceTip, c.at), tolerance) << what;
                EXPECT_EQ(after.source, before.source) << what;
                EXPECT_EQ(after.receiver, before.receiver) << what;
                break;
            case Handle::ReceiverVelocity:
                EXPECT_LE(distance(after.receiverTip, c.at), 3 * tolerance) << what;
                EXPECT_LE(distance(after.receiver, before.receiver), tolerance) << what;
                EXPECT_EQ(after.source, before.source) << what;
                break;
            }
            // What Start reads is what withTexts says it reads.
            const StartPlaces places = startPlaces(withTexts(*in, *texts));
            EXPECT_LE(distance(places.receiver, after.receiver), 1e-9) << what;
            EXPECT_EQ(places.source, after.source) << what;
        }
    }
}

// A receiver ten times as fast as the signal, coming at the source: of the
// two periods that place it, the drop takes the shorter, and Start puts it
// where it was dropped.
TEST(SceneTouch, AReceiverFasterThanTheSignalLandsWhereItWasDropped)
{
    InputTexts inputs = defaultInputTexts();
    inputs[InputBox::Text2] = "0", inputs[InputBox::Text6] = "0";
    inputs[InputBox::Text3] = "-200", inputs[InputBox::Text7] = "0";
    inputs[InputBox::Text4] = "0", inputs[InputBox::Text8] = "0";
    const auto in = readStartInputs([&](InputBox box) { return inputs[box]; });
    ASSERT_TRUE(in);
    const QPointF at(100, 0);
    const std::optional<BoxTexts> texts = dragTexts(*in, Handle::Receiver, at, 0.01);
    ASSERT_TRUE(texts);
    for (const auto& [box, text] : *texts)
        inputs[box] = text;
    // |100 - 200 Tc| = 20 Tc: Tc = 100/220 (X1n = 9,09) or 100/180 (X1n = -11,11);
    // the shorter one is the first front's arrival.
    EXPECT_NEAR(readNumber(inputs[InputBox::Text1]).value(), 100 - 200 * (100 / 220.0), 0.01);
    EXPECT_LE(distance(startedWith(inputs).receiver, at), 0.05);
}

// A conditional period shorter than a second (the receiver 8 m from the
// source) still lets the source's arrow be dragged, to the very place.
TEST(SceneTouch, TheSourceArrowFollowsADropUnderAShortConditionalPeriod)
{
    InputTexts inputs = defaultInputTexts();
    inputs[InputBox::Text1] = "8", inputs[InputBox::Text5] = "0", inputs[InputBox::Text3] = "0",
    inputs[InputBox::Text7] = "0";
    const auto in = readStartInputs([&](InputBox box) { return inputs[box]; });
    ASSERT_TRUE(in);
    ASSERT_LT(startPlaces(*in).Tc, 1);
    const QPointF at(5, 2);
    const std::optional<BoxTexts> texts = dragTexts(*in, Handle::SourceVelocity, at, 0.1);
    ASSERT_TRUE(texts);
    for (const auto& [box, text] : *texts)
        inputs[box] = text;
    EXPECT_LE(distance(startedWith(inputs).sourceTip, at), 0.15);
}

// The preview stands where Start puts the bodies at t = 0, bit for bit.
TEST(SceneTouch, StartPlacesAreTheEnginesOwn)
{
    InputTexts inputs = defaultInputTexts();
    for (const auto& [box, text] : {std::pair{InputBox::Text3, "-7,3"},
                                    {InputBox::Text7, "2,25"},
                                    {InputBox::Text2, "13,5"},
                                    {InputBox::Text6, "-4"}}) {
        inputs[box] = text;
        const auto in = readStartInputs([&](InputBox b) { return inputs[b]; });
        ASSERT_TRUE(in);
        const StartPlaces p = startPlaces(*in);
        const EngineStart e = startedWith(inputs);
        EXPECT_EQ(p.receiver, e.receiver) << inputBox(box).name;
        EXPECT_EQ(p.source, e.source) << inputBox(box).name;
    }
    inputs[InputBox::Text4] = "abc";
    EXPECT_FALSE(readStartInputs([&](InputBox b) { return inputs[b]; }));
}

TEST(SceneTouch, NothingIsWrittenWhereNoInputsCouldPutTheReceiver)
{
    StartInputs in;
    // Receding from the source faster than the signal: no front reaches it.
    in.X1n = 100, in.VX1 = 30, in.Vs = 20;
    EXPECT_FALSE(dragTexts(in, Handle::Receiver, {50, 0}, 1));
    // Coming towards it faster than the signal: two meetings solve it, and
    // the boxes hold the first, the nearer place.
    const std::optional<BoxTexts> fast = dragTexts(in, Handle::Receiver, {-50, 0}, 0.001);
    ASSERT_TRUE(fast);
    const StartPlaces placed = startPlaces(withTexts(in, *fast));
    EXPECT_NEAR(placed.receiver.x(), -50, 0.01);
    // |-50 + 30 T| = 20 T: T = 1 s (20 m before the source) or 5 s (100 m past it).
    EXPECT_NEAR(placed.Tc, 1, 0.001);
    // The tip of the receiver's arrow dropped on the source: no period.
    in.VX1 = 5;
    EXPECT_FALSE(dragTexts(in, Handle::ReceiverVelocity, {0, 0}, 1));
    in.VX1 = 0, in.X1n = 0; // both bodies at one point: no conditional period
    EXPECT_FALSE(dragTexts(in, Handle::SourceVelocity, {10, 0}, 1));
}

TEST(SceneTouch, PositionStepsArePowersOfTenOfAFewPixels)
{
    EXPECT_DOUBLE_EQ(positionStep(0.03), 0.1);
    EXPECT_DOUBLE_EQ(positionStep(0.2), 1);
    EXPECT_DOUBLE_EQ(positionStep(0.5), 10);
    EXPECT_DOUBLE_EQ(positionStep(0.001), 0.01);
}

} // namespace
