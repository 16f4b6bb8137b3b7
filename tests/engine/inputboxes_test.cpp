/*
 * Checks how input boxes, check boxes and output boxes map to their names, and how the input texts
 * reach the ExperimentState. ReadInputs asks the host for the text of one box after another and
 * stores the parsed values in the state's fields. The tests put texts into the host's inputs
 * beforehand, then compare both the order of the requests and the fields that were filled.
 */
#include "engine/experiment.h"
#include "engine/inputboxes.h"
#include "tests/support/scriptedhost.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

// Every control name and symbol names one box, and nothing else does: a near
// miss is no box, so that it cannot pass for an empty input.
TEST(InputBoxes, NamesAndSymbolsFindTheirBoxesAndNothingElseDoes)
{
    // Names and symbols share one set, so a symbol equal to another box's name is caught too;
    // inputBoxCalled accepts either and could not tell them apart.
    QSet<QString> seen;
    for (const InputBoxRow& row : inputBoxes) {
        const QString name = inputBoxName(row.box), symbol = inputBoxSymbol(row.box);
        EXPECT_FALSE(seen.contains(name)) << row.name;
        EXPECT_FALSE(seen.contains(symbol)) << row.symbol;
        seen << name << symbol;
        EXPECT_EQ(inputBoxNamed(name), row.box) << row.name;
        // inputBoxNamed knows control names only, while inputBoxCalled takes symbols as well.
        EXPECT_EQ(inputBoxNamed(symbol), std::nullopt) << row.symbol;
        EXPECT_EQ(inputBoxCalled(name), row.box) << row.name;
        EXPECT_EQ(inputBoxCalled(symbol), row.box) << row.symbol;
    }
    // Thirteen boxes with a name and a symbol each make 26 different strings.
    EXPECT_EQ(seen.size(), 26);
    // The match is exact, so a change of case or an added blank finds nothing. Text13 and Text20
    // do exist, but as output boxes.
    for (const char* typo : {"", "Text 1", "text1", "Text13", "Text20", "Text21", "Text0", "DT",
                             "x1n", "Scale", "Label68", "Check1", "dt "})
        EXPECT_EQ(inputBoxCalled(QString::fromUtf8(typo)), std::nullopt) << typo;

    for (CheckBox box : checkBoxes)
        EXPECT_EQ(checkBoxNamed(checkBoxName(box)), box);
    EXPECT_EQ(checkBoxName(CheckBox::Check2), "Check2");
    for (const char* typo : {"Check0", "Check4", "check1", "Text1", ""})
        EXPECT_EQ(checkBoxNamed(QString::fromUtf8(typo)), std::nullopt) << typo;
    QStringList outputs;
    for (OutputBox box : outputBoxes)
        outputs << outputBoxName(box);
    // Text19 is absent from this sequence because it is an input box.
    EXPECT_EQ(outputs,
              (QStringList{"Text13", "Text14", "Text15", "Text16", "Text17", "Text18", "Text20"}));
}

// The host that records which boxes the start reads, in order.
class ReadingHost : public ScriptedHost
{
public:
    using ScriptedHost::ScriptedHost;
    QList<InputBox> read;
    QString inputText(InputBox box) override
    {
        // Each request is logged before it is passed on, so a box read twice appears twice and
        // breaks the comparison with the expected order.
        read << box;
        return ScriptedHost::inputText(box);
    }
};

// A start reads the thirteen boxes in the window's order, each once, and each
// feeds its own field of the state; the window's defaults are its texts.
TEST(InputBoxes, EachBoxFeedsItsFieldInTheReadingOrder)
{
    const QList<InputBox> order = {
        InputBox::Text1,  InputBox::Text5,  InputBox::Text3, InputBox::Text7, InputBox::Text2,
        InputBox::Text6,  InputBox::Text4,  InputBox::Text8, InputBox::Text9, InputBox::Text19,
        InputBox::Text12, InputBox::Text11, InputBox::Text10};
    EXPECT_EQ(QList<InputBox>(inputReadingOrder.begin(), inputReadingOrder.end()), order);

    ExperimentState s = loadedState();
    ReadingHost host(s);
    // A text of its own in every box: 1,5 in Text1, 2,5 in Text2, ...
    const struct
    {
        InputBox box;
        // A pointer to member lets one loop check all the Real fields. Since every value differs,
        // two boxes feeding each other's fields would show up.
        Real ExperimentState::*field;
        const char* text;
        double value;
    } fields[] = {
        {InputBox::Text1, &ExperimentState::X1, "1,5", 1.5},
        {InputBox::Text2, &ExperimentState::X2, "2,5", 2.5},
        {InputBox::Text3, &ExperimentState::VX1, "3,5", 3.5},
        {InputBox::Text4, &ExperimentState::VX2, "4,5", 4.5},
        {InputBox::Text5, &ExperimentState::Y1, "5,5", 5.5},
        {InputBox::Text6, &ExperimentState::Y2, "6,5", 6.5},
        {InputBox::Text7, &ExperimentState::VY1, "7,5", 7.5},
        {InputBox::Text8, &ExperimentState::VY2, "8,5", 8.5},
        {InputBox::Text9, &ExperimentState::dt, "9,5", 9.5},
        {InputBox::Text11, &ExperimentState::v0, "11,5", 11.5},
        {InputBox::Text12, &ExperimentState::Vs, "12,5", 12.5},
        {InputBox::Text19, &ExperimentState::scale, "19,5", 19.5},
    };
    for (const auto& f : fields)
        host.inputs[f.box] = QString::fromUtf8(f.text);
    // Text10 is set apart because it feeds NC0, which is compared as a whole number and does not
    // fit the table of Real fields.
    host.inputs[InputBox::Text10] = "10";
    // Starts on a box other than the expected Text10, so the check below passes only if ReadInputs
    // updates it.
    InputBox last = InputBox::Text1;
    ReadInputs(s, host, last);
    EXPECT_EQ(host.read, order);
    EXPECT_EQ(last, InputBox::Text10);
    // The texts use a decimal comma, so 1,5 must arrive as 1.5.
    for (const auto& f : fields)
        EXPECT_EQ((s.*f.field).value(), f.value) << inputBox(f.box).name;
    EXPECT_EQ(s.NC0, 10);

    const QStringList defaults = {"86,60254", "0",    "6",  "10",  "50", "0", "0",
                                  "0",        "1E-3", "20", "0,2", "20", "5"};
    const InputTexts texts = defaultInputTexts();
    // Entry i of defaults belongs to row i of inputBoxes, so reordering that table means
    // reordering this list. The texts themselves are looked up by box, not by position.
    for (std::size_t i = 0; i < inputBoxCount; ++i)
        EXPECT_EQ(texts[inputBoxes[i].box], defaults[qsizetype(i)]) << inputBoxes[i].name;
}

} // namespace
